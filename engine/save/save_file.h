// A saved game: a small header that the save list reads alone, then tagged sections, each an
// opaque blob of one part of the program, and a CRC-32 trailer.
//
// Layout, little-endian: "QV7SAVE" and a zero byte; u32 version; the header blob as a byte
// vector (u64 length, bytes); u64 section count; per section a u32 id, a u64 length and the
// bytes, in ascending id order; the CRC-32 of every byte before it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/save/archive.h"

namespace qv7engine::save {

inline constexpr char kMagic[8] = {'Q', 'V', '7', 'S', 'A', 'V', 'E', '\0'};
inline constexpr std::int32_t kSaveVersion = 47;
inline constexpr std::size_t kMaxDescriptionBytes = 80;

// Section ids: four characters read as a little-endian number, so they appear in the file as
// written.
constexpr std::uint32_t four_cc(const char (&c)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])) << 24;
}
inline constexpr std::uint32_t kTagParticles = four_cc("PFX ");
inline constexpr std::uint32_t kTagWorld = four_cc("WRLD");
inline constexpr std::uint32_t kTagScene = four_cc("SCNE");
inline constexpr std::uint32_t kTagConfig = four_cc("CONF");
inline constexpr std::uint32_t kTagTriggers = four_cc("TRIG");
inline constexpr std::uint32_t kTagAudio = four_cc("AUDI");
inline constexpr std::uint32_t kTagHost = four_cc("HOST");

struct SaveHeader {
  std::int32_t version = kSaveVersion;  // after decoding, the version found in the file
  std::string description;              // stored cleaned (clean_description)
  std::int32_t campaign = 0;            // 1 for a campaign mission
  std::string map_file;  // the set-up's map file, empty for a built-in map
  std::string map_name;  // the campaign map in a campaign match, else the built-in map's name
  std::int32_t map_width = 0;
  std::int32_t map_height = 0;
  std::int32_t map_cells = 0;
  std::int64_t frame = 0;     // the World's logic frame when saved
  std::int64_t saved_at = 0;  // seconds since 1970-01-01 UTC
  friend bool operator==(const SaveHeader&, const SaveHeader&) = default;
};

struct SaveFile : SaveHeader {
  std::map<std::uint32_t, Bytes> sections;  // by id, written in ascending order
  friend bool operator==(const SaveFile&, const SaveFile&) = default;
};

// The in-game scene's own state: the SCNE section.
struct SceneSave {
  std::int32_t view_x = 0;
  std::int32_t view_y = 0;
  std::int32_t sidebar_tab = 0;  // 0 to 3
  double shown_credits = 0;      // the counter as displayed, counting towards the credits
  std::int32_t placing_queue = 0;  // the structure queue (0 or 1) of the structure being placed
  // Per building, the state the free-unit pass last saw (-1 before the first look).
  std::vector<std::int32_t> opening_states;
  friend bool operator==(const SceneSave&, const SceneSave&) = default;
};

// The header blob: every header member but the version, which travels at offset 8.
template <class A>
void fields(A& ar, SaveHeader& h);
template <class A>
void fields(A& ar, SceneSave& s);

// Standard CRC-32 (IEEE 802.3, reflected 0xEDB88320), continuing from `previous` (0 to start).
std::uint32_t crc32(const std::uint8_t* data, std::uint64_t size, std::uint32_t previous);

// Control bytes (below 32) dropped, at most 80 bytes kept.
std::string clean_description(const std::string& text);

Bytes encode_save(const SaveFile& file);
// Parses file bytes. False: not a save, or (full decode) damaged. A version other than 47 gives
// true with the version set and no sections, as does `header_only`.
bool decode_save(const Bytes& bytes, SaveFile& out, bool header_only);

// One line of the PFX section: a trigger-spawned particle system still alive. Always a whole
// line ending in "\n", however long the name.
std::string particle_line(const std::string& name, double x, double y, double z);

}  // namespace qv7engine::save
