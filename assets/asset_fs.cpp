#include "assets/asset_fs.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <exception>
#include <optional>

#include "assets/asset_log.h"
#include "assets/file_ci.h"

namespace qv7assets {

namespace {

// Numbered patch archives: the highest number is searched first, so a later patch wins.
void add_patch_range(std::vector<std::string>& names, std::string_view stem) {
  char buf[32];
  for (int n = 99; n >= 1; --n) {
    std::snprintf(buf, sizeof buf, "%.*s%02d.mix", static_cast<int>(stem.size()), stem.data(), n);
    names.emplace_back(buf);
  }
}

std::string stem(std::string_view file) { return std::string(file.substr(0, file.rfind('.'))); }

}  // namespace

// The search order follows the game's own: the string-table archives, then the expansion's
// archives ahead of the base game's, each patch ahead of the archive it patches, and the
// theater's archives last.
std::vector<std::string> asset_archive_names(const TheaterChain& chain) {
  std::vector<std::string> names = {"langmd.mix", "language.mix"};
  add_patch_range(names, "expandmd");
  names.emplace_back(kExpansionMainArchive);
  add_patch_range(names, "expand");
  for (const char* n : {"qv7.mix", "cachemd.mix", "cache.mix", "localmd.mix", "local.mix",
                        "tarrmd.mix", "tarrock.mix", "cameomd.mix", "cameo.mix"})
    names.emplace_back(n);
  names.push_back("iso" + std::string(chain.extension) + "md.mix");
  names.push_back(stem(chain.theater_mix) + "md.mix");
  names.emplace_back(chain.iso_mix);
  names.emplace_back(chain.theater_mix);
  names.emplace_back("generic.mix");
  return names;
}

AssetFS::AssetFS(const std::string& game_dir, const TheaterChain& chain) {
  const std::vector<std::string> names = asset_archive_names(chain);
  std::vector<std::optional<MixFile>> opened(names.size());
  std::vector<bool> failed(names.size(), false);
  auto note_failure = [&](size_t i, const std::exception& ex) {
    failed[i] = true;
    asset_warn("[assets] " + names[i] + " skipped: " + ex.what());
  };

  for (size_t i = 0; i < names.size(); ++i) {
    std::string path = find_file_ci(game_dir, names[i]);
    if (path.empty()) continue;
    try {
      opened[i] = MixFile::open_path(path);
    } catch (const std::exception& ex) {
      note_failure(i, ex);
    }
  }
  // A nested archive may sit in an archive searched after it (a patch inside the main
  // archive), so parents are looked for among all opened ones until nothing more resolves.
  for (bool progress = true; progress;) {
    progress = false;
    for (size_t i = 0; i < names.size(); ++i) {
      if (opened[i] || failed[i]) continue;
      const uint32_t id = mix_id(names[i]);
      for (size_t p = 0; p < names.size(); ++p) {
        const MixEntry* e = opened[p] ? opened[p]->find(id) : nullptr;
        if (!e) continue;
        try {
          opened[i] = opened[p]->open_nested(*e);
        } catch (const std::exception& ex) {
          note_failure(i, ex);
        }
        progress = true;
        break;
      }
    }
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (opened[i]) add(names[i], std::move(*opened[i]));
}

void AssetFS::add(std::string name, MixFile archive) {
  if (!has_expansion_ && name == kExpansionMainArchive) {
    has_expansion_ = true;
    expansion_pos_ = archives_.size();
  }
  archives_.push_back({std::move(name), std::move(archive)});
  index_archive(static_cast<uint32_t>(archives_.size() - 1));
}

AssetFS::Slot& AssetFS::slot_for(uint32_t id) {
  const size_t mask = table_.size() - 1;
  size_t i = id & mask;
  while (table_[i].archive != kFree && table_[i].id != id) i = (i + 1) & mask;
  return table_[i];
}

// Archives are indexed in search order and an id already present is left alone, so the table
// answers with the first archive that holds it, as a search front to back would.
void AssetFS::index_archive(uint32_t archive) {
  const MixFile& mix = archives_[archive].mix;
  const std::span<const MixEntry> entries = mix.entries();
  if ((table_used_ + entries.size()) * 2 > table_.size()) {
    std::vector<Slot> old = std::move(table_);
    table_.assign(std::max<size_t>(64, std::bit_ceil((table_used_ + entries.size()) * 2)), Slot{});
    for (const Slot& s : old)
      if (s.archive != kFree) slot_for(s.id) = s;
  }
  for (const MixEntry& e : entries) {
    Slot& slot = slot_for(e.id);
    if (slot.archive != kFree) continue;
    // Within one archive the entry that its own lookup answers with, should ids repeat.
    const MixEntry* own = mix.find(e.id);
    slot = Slot{e.id, archive, static_cast<uint32_t>(own - entries.data())};
    ++table_used_;
  }
}

const AssetFS::Slot* AssetFS::find_id(uint32_t id) const {
  if (table_.empty()) return nullptr;
  const size_t mask = table_.size() - 1;
  for (size_t i = id & mask;; i = (i + 1) & mask) {
    const Slot& s = table_[i];
    if (s.archive == kFree) return nullptr;
    if (s.id == id) return &s;
  }
}

const MixEntry* AssetFS::find(std::string_view file, const MixFile** archive,
                              std::string* archive_name, bool before_expansion) const {
  const Slot* s = find_id(mix_id(file));
  // The table holds the first archive with the file; when that one lies past the group asked
  // for, no archive of the group has it.
  const size_t end = before_expansion ? expansion_position() : archives_.size();
  if (!s || s->archive >= end) return nullptr;
  const Archive& a = archives_[s->archive];
  if (archive) *archive = &a.mix;
  if (archive_name) *archive_name = a.name;
  return &a.mix.entries()[s->entry];
}

bool AssetFS::read(std::string_view file, std::vector<uint8_t>& out) const {
  const MixFile* archive = nullptr;
  const MixEntry* e = find(file, &archive);
  if (!e) return false;
  out = archive->read(*e);
  return true;
}

std::string find_art(const AssetFS& fs, const std::vector<std::string>& bases,
                     const std::vector<std::string>& extensions, std::vector<uint8_t>* out,
                     bool before_expansion) {
  for (const auto& ext : extensions) {
    for (const auto& base : bases) {
      std::string file = base + ext;
      const MixFile* archive = nullptr;
      if (const MixEntry* e = fs.find(file, &archive, nullptr, before_expansion)) {
        if (out) *out = archive->read(*e);
        return file;
      }
    }
  }
  return {};
}

}  // namespace qv7assets
