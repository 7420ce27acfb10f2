// The state of one network lobby as every peer sees it: eight slots, the game options, the map,
// the seed and the mode; the options text that carries it from the host to the clients; the
// name cleaner every travelling text goes through; and the small queries the lobby asks of it.
// Plain data work: nothing here touches a socket.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv7mp {

enum class SlotKind : std::uint8_t { Open = 0, Closed = 1, Human = 2, Computer = 3 };

// Letters of the slot kinds in the options text, indexed by the kind's two low bits.
inline constexpr const char* kKindChar = "OCHA";

inline constexpr int kMpSlots = 8;

struct MpSlot {
  SlotKind kind = SlotKind::Open;
  std::string name;             // a human's nickname, cleaned to 16 bytes; empty for computers
  std::int32_t difficulty = 1;  // computers: 0 brutal, 1 medium, 2 easy
  std::int32_t country = -2;    // outside the country list: random
  std::int32_t color = -2;      // 0..7; anything else: random
  std::int32_t team = -1;       // -1: none
  std::int32_t start = -1;      // outside 0..max_players-1: random
  std::uint8_t ready = 0;
  std::uint8_t host = 0;  // the host's own slot counts as always ready
  std::uint8_t has_map = 1;
  std::uint32_t tag = 0;  // low 32 bits of the player's id
  friend bool operator==(const MpSlot&, const MpSlot&) = default;
};

// The match timing and checksum values every peer must share; the defaults are the netcode's.
inline constexpr std::uint8_t kMpDefaultFullHash = 0;
inline constexpr std::int32_t kMpDefaultHashEvery = 1;
inline constexpr std::int32_t kMpDefaultFrameSendRate = 5;
inline constexpr std::int32_t kMpDefaultMaxAhead = 10;

struct MpOptions {
  std::int32_t game_speed = 1;
  std::int32_t credits = 10000;
  std::int32_t unit_count = 10;
  std::uint8_t short_game = 1;
  std::uint8_t super_weapons = 1;
  std::uint8_t build_off_ally = 1;
  std::uint8_t mcv_repacks = 1;
  std::uint8_t crates = 1;
  std::int32_t tech_level = 10;
  std::uint8_t ai_takes_over = 0;
  std::uint8_t cross_platform = 0;
  // Each peer would otherwise play with its own settings of these and the peers could disagree:
  // the host's travel in the options text and every peer plays with them.
  std::uint8_t full_hash = kMpDefaultFullHash;
  std::int32_t hash_every = kMpDefaultHashEvery;
  std::int32_t frame_send_rate = kMpDefaultFrameSendRate;
  std::int32_t max_ahead = kMpDefaultMaxAhead;
  friend bool operator==(const MpOptions&, const MpOptions&) = default;
};

struct MpMap {
  std::string file;    // the key every peer finds the map by; empty: no map chosen
  std::string digest;  // cleaned to 64 bytes
  std::int32_t max_players = 8;
  std::uint32_t size = 0;
  std::uint8_t map_flag = 1;
  friend bool operator==(const MpMap&, const MpMap&) = default;
};

struct MpLobbyModel {
  std::array<MpSlot, kMpSlots> slots{};
  MpOptions options;
  MpMap map;
  std::uint32_t seed = 0;
  std::int32_t mode = 1;
  friend bool operator==(const MpLobbyModel&, const MpLobbyModel&) = default;
};

enum class StartCheck : std::uint8_t {
  Ok = 0,
  TooFewPlayers = 1,
  TooManyPlayers = 2,
  NotReady = 3,
  MissingMap = 4,
  NoMap = 5,
};

// Drops control bytes, turns ',' ':' '=' into '_', keeps at most `max_len` bytes without
// splitting a character, then trims spaces at both ends.
std::string sanitize_name(std::string_view text, std::uint64_t max_len);

int human_count(const MpLobbyModel& m);
int player_count(const MpLobbyModel& m);
// The lowest open slot below min(max_players, 8); -1 when none.
int first_open_slot(const MpLobbyModel& m);
// The lowest player slot other than `skip` holding that colour / start; -1 when none.
int color_owner(const MpLobbyModel& m, int color, int skip);
int start_owner(const MpLobbyModel& m, int start, int skip);
StartCheck can_start(const MpLobbyModel& m);
const char* start_check_text(StartCheck c);

std::string encode_options(const MpLobbyModel& m);
// True after replacing the model's slots, options, map, seed and mode; false with the model
// untouched when the text is not well formed.
bool decode_options(std::string_view text, MpLobbyModel& m);

}  // namespace qv7mp
