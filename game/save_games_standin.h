// Saved games as the save and load dialog sees them, until the save-game container is built:
// a plain container ("QV7SAVE", format version, description, save time, sections by
// four-character id), the listing of a folder's ".SAV" files and the file helpers. Every read is
// bounded by the file's size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv7engine::save {

inline constexpr uint32_t kSaveVersion = 47;
inline constexpr size_t kMaxDescriptionBytes = 80;
// A saved-games folder the dialog lists is a few hundred files at most.
inline constexpr size_t kMaxListedSaves = 1000;
inline constexpr size_t kMaxSaveSections = 64;
inline constexpr char kSaveMagic[8] = {'Q', 'V', '7', 'S', 'A', 'V', 'E', 0};

struct SaveHeader {
  uint32_t version = 0;
  std::string description;
  int64_t save_time = 0;  // seconds since 1970, 0 when not recorded
};

struct SaveFile {
  SaveHeader header;
  std::map<std::string, std::vector<uint8_t>> sections;
};

struct SlotEntry {
  std::string path;
  std::string file_name;
  SaveHeader header;
  bool other_version = false;
  bool damaged = false;
  int64_t write_time = 0;
};

// Bytes below 32 dropped, at most the first 80 of the rest.
std::string clean_description(std::string_view text);
// Decodes a container; false on any damage. With `header_only` the sections are not read.
bool decode_save(const std::vector<uint8_t>& bytes, SaveFile& out, bool header_only);
// The container of a save (the writer of the stand-in format).
std::vector<uint8_t> encode_save(const SaveFile& save);
// Reads a whole file; false when it cannot be read whole.
bool read_file_bytes(const std::string& path, std::vector<uint8_t>& out);
// Deletes a save file; false when it is still there.
bool delete_save(const std::string& path);
// The ".SAV" files of a folder, newest first (ties by file name), each header decoded.
std::vector<SlotEntry> list_saves(const std::string& folder);
// "SAVE%04X.SAV" not yet present in the folder, probed from the seed.
std::string new_save_name(const std::string& folder, uint32_t seed);

}  // namespace qv7engine::save
