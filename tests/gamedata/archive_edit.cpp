/*
 * Changes members of an archive by rebuilding it from its entries. edit_archive reads the file and
 * hands the bytes to edited, which calls itself once per nesting level; each level returns a new
 * archive that its parent stores in place of the old one. The file is written only after the whole
 * rebuild has succeeded. read_member goes down the same path without changing anything.
 */
#include "tests/gamedata/archive_edit.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "assets/mix.h"
#include "assets/mix_id.h"
#include "tests/fixtures/mix_writer.h"

namespace qv7gamedata {

namespace {

std::vector<uint8_t> read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The archive's bytes with the edit applied at depth `level` of the nesting path.
std::vector<uint8_t> edited(std::vector<uint8_t> bytes, const ArchiveEdit& edit, size_t level) {
  const qv7assets::MixFile mix = qv7assets::MixFile::open_bytes(std::move(bytes));
  const bool here = level == edit.nested.size();
  std::vector<uint32_t> gone;
  if (here) {
    for (const std::string& n : edit.drop) gone.push_back(qv7assets::mix_id(n));
    // Replaced members are left out of the copy too, otherwise the old and new data would share
    // one id.
    for (const auto& [n, b] : edit.put) gone.push_back(qv7assets::mix_id(n));
  }
  std::vector<qv7fixtures::MixMember> members;
  for (const qv7assets::MixEntry& e : mix.entries()) {
    if (std::find(gone.begin(), gone.end(), e.id) != gone.end()) continue;
    std::vector<uint8_t> data = mix.read(e);
    // With nested {a, b}, level 0 rebuilds a, level 1 rebuilds b, and level 2 applies the edit.
    if (!here && e.id == qv7assets::mix_id(edit.nested[level]))
      data = edited(std::move(data), edit, level + 1);
    // Entries carry an id and no name, so the copy passes the id on directly.
    members.emplace_back("", std::move(data), e.id);
  }
  if (here)
    for (const auto& [n, b] : edit.put) members.emplace_back(n, b);
  return qv7fixtures::write_mix(members);
}

}  // namespace

void edit_archive(const ArchiveEdit& edit) {
  qv7fixtures::write_file(edit.file, edited(read_whole(edit.file), edit, 0));
}

std::vector<uint8_t> read_member(const std::string& file, const std::vector<std::string>& nested,
                                 const std::string& name) {
  qv7assets::MixFile mix = qv7assets::MixFile::open_bytes(read_whole(file));
  for (const std::string& n : nested) mix = mix.open_nested(n);
  const qv7assets::MixEntry* e = mix.find(name);
  if (e == nullptr) throw std::runtime_error(name + " not in " + file);
  return mix.read(*e);
}

}  // namespace qv7gamedata
