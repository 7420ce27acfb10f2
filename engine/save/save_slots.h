// Saved games as files "SAVE%04X.SAV" in the saved-games folder: fresh names, safe writes,
// whole reads, deletion and the list the save and load dialog shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/save_file.h"

namespace qv7engine::save {

// No save of this program comes near it; a larger file is not read.
inline constexpr std::uint64_t kMaxSaveFileBytes = 256ull << 20;

struct SlotEntry {
  std::string path;
  std::string file_name;
  SaveHeader header;           // the reset values when the header could not be read
  bool other_version = false;  // a save of another format version
  bool damaged = false;        // unreadable, or a current-version save that fails to decode
  std::int64_t modified = 0;    // the last write time in nanoseconds since 1970 (UTC), 0 when unknown
};

// A name "SAVE%04X.SAV" not yet taken in `folder`, from an xorshift32 stream seeded with
// `seed` (0 stands for 23063); "SAVE0000.SAV" when every try was taken.
std::string new_save_name(const std::string& folder, std::uint32_t seed);
// Replaces the file's content through a temporary file of its own, flushed and renamed, so the
// old save stays whole until the new one is complete. False on any failure.
bool write_file(const std::string& path, const Bytes& bytes);
// A whole file of at most kMaxSaveFileBytes.
bool read_file_bytes(const std::string& path, Bytes& out);
// True only when a file was removed.
bool delete_save(const std::string& path);
// The ".SAV" files of the folder (not its subfolders), newest first, equal times by name.
std::vector<SlotEntry> list_saves(const std::string& folder);

}  // namespace qv7engine::save
