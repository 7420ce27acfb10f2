/*
 * Packs a save into one byte vector and unpacks it again. encode_save lays down magic, version,
 * header blob and sections, then a CRC over all of that; decode_save walks the same layout and can
 * stop after the header for a caller that just wants to list saves. The field lists here serve
 * writing and reading alike, so their order is part of the file format. Integers written by the
 * helpers are built by shifts, so the byte order does not depend on the host.
 */
#include "engine/save/save_file.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/save/record_fields.h"

namespace qv7engine::save {

namespace {

// The byte table and seven more for eight bytes a step (table k: a byte followed by k zeros).
constexpr std::array<std::array<std::uint32_t, 256>, 8> kSaveCrcTables = [] {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    // Eight shift steps per index: 128 shifts down to 1 in seven steps, and the eighth gives
    // t[0][128] = 0xEDB88320.
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  // A second loop, because each later entry looks up t[0] at an arbitrary index and so needs that
  // table complete.
  for (std::uint32_t i = 0; i < 256; ++i)
    for (std::size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
  return t;
}();

constexpr std::size_t kSaveFixedHead = sizeof(kMagic) + 4;  // magic and version
constexpr std::size_t kSaveTrailer = 4;

void save_put_u32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t save_get_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint32_t save_read_u32(Reader& r) {
  std::uint8_t b[4];
  r.bytes(b, 4);
  return save_get_u32(b);
}

}  // namespace

// The 10 counts the version too, although the list below passes nine members: the version sits
// outside the blob.
QV7_SAVE_FIELDS(SaveHeader, 10);
template <class A>
void fields(A& ar, SaveHeader& h) {
  io_fields(ar, h.description, h.campaign, h.map_file, h.map_name, h.map_width, h.map_height,
            h.map_cells, h.frame, h.saved_at);
}

QV7_SAVE_FIELDS(SceneSave, 6);
template <class A>
void fields(A& ar, SceneSave& s) {
  io_fields(ar, s.view_x, s.view_y, s.sidebar_tab, s.shown_credits, s.placing_queue,
            s.opening_states);
}

QV7_SAVE_INSTANTIATE(SaveHeader);
QV7_SAVE_INSTANTIATE(SceneSave);

std::uint32_t crc32(const std::uint8_t* data, std::uint64_t size, std::uint32_t previous) {
  const auto& t = kSaveCrcTables;
  // Inverting on entry undoes the inversion at the end of an earlier call, so a CRC can be
  // continued piece by piece.
  std::uint32_t c = ~previous;
  std::uint64_t i = 0;
  for (; i + 8 <= size; i += 8) {
    // The register mixes into the first four bytes. The first byte has seven more behind it in the
    // block and so uses t[7]; the last uses t[0].
    const std::uint32_t lo = c ^ save_get_u32(data + i);
    const std::uint32_t hi = save_get_u32(data + i + 4);
    c = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFFu] ^ t[2][(hi >> 8) & 0xFFu] ^ t[1][(hi >> 16) & 0xFFu] ^ t[0][hi >> 24];
  }
  // The tail of up to seven bytes: a size of 13 takes one block of eight above and five single
  // steps here.
  for (; i < size; ++i) c = t[0][(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return ~c;
}

std::string clean_description(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (out.size() >= kMaxDescriptionBytes) break;
    // The cast keeps bytes from 128 up, which would compare as negative where char is signed and
    // be dropped.
    if (static_cast<unsigned char>(ch) >= 32) out.push_back(ch);
  }
  return out;
}

Bytes encode_save(const SaveFile& file) {
  // Copies just the header part, so the cleaning leaves the caller's description alone.
  SaveHeader header = file;
  header.description = clean_description(file.description);
  const Bytes blob = to_bytes(header);
  // The whole file in one allocation: the sections are most of it, copied once.
  std::uint64_t total = kSaveFixedHead + 8 + blob.size() + 8 + kSaveTrailer;
  for (const auto& [id, bytes] : file.sections) total += 4 + 8 + bytes.size();
  BasicWriter<false> w;
  w.out.reserve(total);
  w.block(kMagic, sizeof(kMagic));
  save_put_u32(w.out, static_cast<std::uint32_t>(kSaveVersion));
  io(w, const_cast<Bytes&>(blob));  // a writer only reads
  w.word(file.sections.size());
  for (const auto& [id, bytes] : file.sections) {
    save_put_u32(w.out, id);
    io(w, const_cast<Bytes&>(bytes));
  }
  // The CRC is computed before the call appends its four bytes, so it covers exactly what precedes
  // it.
  save_put_u32(w.out, crc32(w.out.data(), w.out.size(), 0));
  return std::move(w.out);
}

bool decode_save(const Bytes& bytes, SaveFile& out, bool header_only) {
  out = SaveFile{};
  if (bytes.size() < kSaveFixedHead || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
    return false;
  const auto version = static_cast<std::int32_t>(save_get_u32(bytes.data() + sizeof(kMagic)));
  Reader head(bytes.data() + kSaveFixedHead, bytes.size() - kSaveFixedHead);
  Bytes blob;
  io(head, blob);
  if (!head.ok()) return false;
  SaveHeader header;
  Reader blob_reader(blob);
  fields(blob_reader, header);
  if (blob_reader.ok()) static_cast<SaveHeader&>(out) = std::move(header);
  // Set after the header move, which carries the default kSaveVersion and would overwrite the
  // version found.
  out.version = version;
  if (header_only || version != kSaveVersion) return true;

  // Without this, the subtraction below could wrap around for a short file.
  if (bytes.size() < kSaveFixedHead + kSaveTrailer) return false;
  const std::uint64_t body = bytes.size() - kSaveTrailer;
  if (save_get_u32(bytes.data() + body) != crc32(bytes.data(), body, 0)) return false;
  Reader r(bytes.data(), body);
  // This reader starts at the front again but ends before the trailer; the fixed head and the blob
  // are read just to step past them.
  std::uint8_t skip[kSaveFixedHead];
  r.bytes(skip, sizeof(skip));
  io(r, blob);
  const std::uint64_t count = r.word();
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint32_t id = save_read_u32(r);
    Bytes section;
    io(r, section);
    // Checked in each round, so a huge count ends as soon as the bytes run out.
    if (!r.ok()) return false;
    out.sections[id] = std::move(section);  // a repeated id: the later bytes win
  }
  return r.done();
}

std::string particle_line(const std::string& name, double x, double y, double z) {
  // The first call measures, the second writes; its terminator lands on the string's own closing
  // zero.
  const int n = std::snprintf(nullptr, 0, " %.3f %.3f %.3f\n", x, y, z);
  std::string numbers(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(numbers.data(), numbers.size() + 1, " %.3f %.3f %.3f\n", x, y, z);
  return name + numbers;
}

}  // namespace qv7engine::save
