/*
 * Encodes and decodes the save container and lists, names and deletes save files. Decoding goes
 * through a bounds-checked reader, and encode_save writes the same field order, so the two must
 * change together. The listing reads each file, decodes its header first, and decodes the sections
 * only when the version is the current one. Failures come back as false or as flags on a row.
 */
#include "game/save_games_standin.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qv7engine::save {

namespace {

// A save file larger than this is not read whole by the listing.
constexpr uint64_t kMaxSaveFileBytes = uint64_t(256) << 20;
// The description field read from a file; the rest is cut by clean_description.
constexpr uint32_t kMaxStoredDescription = 4096;

// A cursor over bytes it does not own, so the vector must outlive it. Once a read fails, ok stays
// false and later reads fail too, which lets callers check after several reads.
struct SaveReader {
  const std::vector<uint8_t>& b;
  size_t at = 0;
  bool ok = true;

  bool take(size_t n, const uint8_t*& p) {
    // Since at never passes the size, the subtraction cannot wrap, whereas at + n could for a huge
    // n.
    if (!ok || n > b.size() - at) return ok = false;
    p = b.data() + at;
    at += n;
    return true;
  }
  // Lowest byte first: 2F 00 00 00 reads as 47. A failed read also gives 0, so ok must be checked
  // before a 0 is believed.
  uint64_t le(size_t n) {
    const uint8_t* p = nullptr;
    if (!take(n, p)) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
  }
};

void save_put_le(std::vector<uint8_t>& out, uint64_t v, size_t n) {
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::string save_upper(std::string s) {
  // toupper is undefined for negative values, so a char above 127 has to pass through unsigned
  // char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string clean_description(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Dropped bytes do not count towards the length limit.
    if (static_cast<unsigned char>(c) < 32) continue;
    if (out.size() >= kMaxDescriptionBytes) break;
    out += c;
  }
  return out;
}

bool decode_save(const std::vector<uint8_t>& bytes, SaveFile& out, bool header_only) {
  SaveReader r{bytes};
  const uint8_t* magic = nullptr;
  if (!r.take(sizeof kSaveMagic, magic) || std::memcmp(magic, kSaveMagic, sizeof kSaveMagic) != 0) return false;
  // Decoding fills a local record that is moved out at the end, so a failure leaves the caller's
  // record untouched. The version is stored but not judged here; list_saves compares it.
  SaveFile s;
  s.header.version = static_cast<uint32_t>(r.le(4));
  const uint32_t desc_len = static_cast<uint32_t>(r.le(4));
  const uint8_t* desc = nullptr;
  if (!r.ok || desc_len > kMaxStoredDescription || !r.take(desc_len, desc)) return false;
  s.header.description = clean_description(std::string_view(reinterpret_cast<const char*>(desc), desc_len));
  s.header.save_time = static_cast<int64_t>(r.le(8));
  if (!r.ok) return false;
  if (!header_only) {
    const uint32_t count = static_cast<uint32_t>(r.le(4));
    if (!r.ok || count > kMaxSaveSections) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* id = nullptr;
      if (!r.take(4, id)) return false;
      const uint64_t len = r.le(4);
      const uint8_t* body = nullptr;
      if (!r.ok || !r.take(static_cast<size_t>(len), body)) return false;
      // A repeated id replaces the earlier section's bytes.
      s.sections[std::string(reinterpret_cast<const char*>(id), 4)].assign(body, body + len);
    }
    // Bytes left over after the last section count as damage.
    if (r.at != bytes.size()) return false;
  }
  out = std::move(s);
  return true;
}

std::vector<uint8_t> encode_save(const SaveFile& save) {
  std::vector<uint8_t> out(kSaveMagic, kSaveMagic + sizeof kSaveMagic);
  save_put_le(out, save.header.version, 4);
  save_put_le(out, save.header.description.size(), 4);
  out.insert(out.end(), save.header.description.begin(), save.header.description.end());
  save_put_le(out, static_cast<uint64_t>(save.header.save_time), 8);
  save_put_le(out, save.sections.size(), 4);
  for (const auto& [id, body] : save.sections) {
    std::string four = id;
    // Ids take exactly four bytes: shorter ones are padded with blanks, and "AB" decodes as "AB"
    // plus two blanks.
    four.resize(4, ' ');
    out.insert(out.end(), four.begin(), four.end());
    save_put_le(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

bool read_file_bytes(const std::string& path, std::vector<uint8_t>& out) {
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(path, ec);
  // The size is checked before the buffer is allocated.
  if (ec || size > kMaxSaveFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a short read, such as a file that shrank after its size was taken.
  if (static_cast<uint64_t>(in.gcount()) != size) return false;
  out = std::move(bytes);
  return true;
}

bool delete_save(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // The answer comes from what is on disk, not from the removal, so a file already gone counts as
  // deleted.
  return !std::filesystem::exists(path, ec);
}

std::vector<SlotEntry> list_saves(const std::string& folder) {
  std::vector<SlotEntry> rows;
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return rows;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end && rows.size() < kMaxListedSaves;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test keeps the subtraction in substr from wrapping on short names.
    if (name.size() < 4 || save_upper(name.substr(name.size() - 4)) != ".SAV") continue;
    SlotEntry e;
    e.path = it->path().string();
    e.file_name = name;
    // A separate error code keeps an unreadable time from ending the folder loop; the row then
    // keeps time 0.
    std::error_code tec;
    const auto t = std::filesystem::last_write_time(it->path(), tec);
    // Counted from the file clock's own epoch, which need not be 1970: use it to order rows, not
    // as save_time.
    if (!tec) e.write_time = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    std::vector<uint8_t> bytes;
    SaveFile head;
    if (!read_file_bytes(e.path, bytes) || !decode_save(bytes, head, true)) {
      e.damaged = true;
    } else {
      e.header = head.header;
      e.other_version = head.header.version != kSaveVersion;
      SaveFile whole;
      // A file with a sound header but broken sections keeps its header on the row and is marked
      // damaged.
      if (!e.other_version && !decode_save(bytes, whole, false)) e.damaged = true;
    }
    rows.push_back(std::move(e));
  }
  std::sort(rows.begin(), rows.end(), [](const SlotEntry& a, const SlotEntry& b) {
    return a.write_time != b.write_time ? a.write_time > b.write_time : a.file_name < b.file_name;
  });
  return rows;
}

std::string new_save_name(const std::string& folder, uint32_t seed) {
  std::error_code ec;
  for (uint32_t i = 0; i < 0x10000; ++i) {
    char name[16];
    // The mask wraps the number: seed FFFF tries SAVEFFFF.SAV, then SAVE0000.SAV. The twelve
    // characters and the closing zero fit the buffer.
    std::snprintf(name, sizeof name, "SAVE%04X.SAV", static_cast<unsigned>((seed + i) & 0xFFFF));
    if (!std::filesystem::exists(std::filesystem::path(folder) / name, ec)) return name;
  }
  return "SAVE0000.SAV";
}

}  // namespace qv7engine::save
