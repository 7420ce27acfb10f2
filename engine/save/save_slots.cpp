/*
 * Keeps saves as files of one folder: finds a free name, writes, reads under a size cap, deletes
 * and lists. Listing decodes the header of each file first and the whole file when the version
 * matches, so damage shows in the list before anyone tries to load. Failures come back as false,
 * an empty list or flags on the entry.
 */
#include "engine/save/save_slots.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "assets/atomic_file.h"

namespace qv7engine::save {

namespace {

// A zero state stays zero under the shifts and xors below, so the stream would offer the same name
// on each try.
constexpr std::uint32_t kSlotSeedForZero = 23063;
constexpr int kSlotNameTries = 70000;

// The extension is compared without regard to case, so "old.sav" counts as a save as well. The
// cast matters because toupper is undefined for negative values.
bool slot_is_save_name(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".SAV";
}

}  // namespace

std::string new_save_name(const std::string& folder, std::uint32_t seed) {
  std::uint32_t d = seed == 0 ? kSlotSeedForZero : seed;
  for (int i = 0; i < kSlotNameTries; ++i) {
    d ^= d << 13;
    d ^= d >> 17;
    d ^= d << 5;
    char name[16];
    // Just the low 16 bits name the file: d = 0x1234ABCD gives "SAVEABCD.SAV", 12 characters that
    // fit the buffer with their terminator.
    std::snprintf(name, sizeof(name), "SAVE%04X.SAV", static_cast<unsigned>(d & 0xFFFFu));
    std::error_code ec;
    const auto status = std::filesystem::status(std::filesystem::path(folder) / name, ec);
    // An error counts as free too, so a folder that cannot be examined ends the search at the
    // first try.
    if (ec || !std::filesystem::exists(status)) return name;
  }
  return "SAVE0000.SAV";
}

bool write_file(const std::string& path, const Bytes& bytes) {
  // A save killed mid-write leaves its temporary file, under whichever save's name it was
  // written; nothing else ever removes them, so each save clears those of the folder.
  const std::filesystem::path target(path);
  // The target's own name is matched separately because the path need not end in ".SAV".
  const std::string own = target.filename().string();
  qv7assets::remove_stale_temps_in(target.has_parent_path() ? target.parent_path().string() : std::string("."),
                                   [&own](std::string_view name) {
                                     return name == own || slot_is_save_name(std::string(name));
                                   });
  return qv7assets::write_file_atomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool read_file_bytes(const std::string& path, Bytes& out) {
  std::string text;
  out.clear();
  if (qv7assets::read_small_file(path, kMaxSaveFileBytes, text) != qv7assets::ReadStatus::ok)
    return false;
  out.assign(text.begin(), text.end());
  return true;
}

bool delete_save(const std::string& path) {
  std::error_code ec;
  // remove also returns false, without an error, when there was no such file.
  return std::filesystem::remove(path, ec) && !ec;
}

std::vector<SlotEntry> list_saves(const std::string& folder) {
  std::vector<SlotEntry> entries;
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return entries;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return entries;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // An error midway ends the walk but keeps the entries gathered so far.
    if (ec) break;
    const std::filesystem::directory_entry& file = *it;
    // A separate error code, so one unreadable file does not end the walk of the folder.
    std::error_code type_ec;
    if (!file.is_regular_file(type_ec) || type_ec) continue;  // follows links
    const std::string name = file.path().filename().string();
    if (!slot_is_save_name(name)) continue;
    SlotEntry entry;
    entry.path = file.path().string();
    entry.file_name = name;
    Bytes bytes;
    SaveFile decoded;
    if (!read_file_bytes(entry.path, bytes)) {
      entry.damaged = true;
    } else if (!decode_save(bytes, decoded, true)) {
      entry.damaged = true;
    } else {
      // Copied before the full decode below, which resets `decoded`; a save with damaged sections
      // can therefore still show its description.
      entry.header = static_cast<const SaveHeader&>(decoded);
      // A save of another version is flagged as such and not as damaged, since its sections are
      // not decoded at all.
      entry.other_version = decoded.version != kSaveVersion;
      if (!entry.other_version) entry.damaged = !decode_save(bytes, decoded, false);
    }
    std::error_code time_ec;
    const auto written = file.last_write_time(time_ec);
    // Nanoseconds since 1970 (UTC): a wall time the list can show, and fine enough that two
    // saves of one second still sort newest first. The file clock's own epoch varies.
    entry.modified = time_ec ? 0
                             : static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                             std::filesystem::file_time_type::clock::to_sys(written)
                                                                 .time_since_epoch())
                                                             .count());
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const SlotEntry& a, const SlotEntry& b) {
    // Names within a folder differ, so the second key makes the order fully determined.
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.file_name < b.file_name;
  });
  return entries;
}

}  // namespace qv7engine::save
