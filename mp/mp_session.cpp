/*
 * Turns the agreed lobby state into the match each peer runs. resolve_session comes first: it
 * settles random countries, colours and starts and fills the player list that the config builders
 * and the description read. Its picks depend on the seed, the slots, the map's player limit and
 * the country count, so peers must agree on those; the local player and the peer ids differ by
 * machine. The rest derives the simulation version from the build id and finds a map's digest in
 * its text.
 */
#include "mp/mp_session.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "mp/lobby_convert.h"
#include "mp/lobby_state.h"

// Written by the build at every build from the source revision (cmake/sim_build_id.cmake).
#if __has_include("mp/sim_build_id_value.h")
#include "mp/sim_build_id_value.h"
#else
#define QV7_SIM_BUILD_ID "0000000000000000000000000000000000000000"
#endif

namespace qv7mp {

namespace {

constexpr std::uint32_t kMpSessionFnvBasis = 0x811C9DC5u;
constexpr std::uint32_t kMpSessionFnvPrime = 0x01000193u;
// The save format number: engines whose saved worlds differ cannot play one match either.
constexpr std::string_view kMpSessionFormat = "47";
constexpr std::uint32_t kMpSessionSeedMix = 0x5EED5EEDu;

void mp_session_fnv(std::uint32_t& h, std::uint8_t b) { h = (h ^ b) * kMpSessionFnvPrime; }

void mp_session_fnv(std::uint32_t& h, std::string_view s) {
  for (char c : s) mp_session_fnv(h, static_cast<std::uint8_t>(c));
}

bool mp_session_is_player(const MpSlot& s) { return s.kind == SlotKind::Human || s.kind == SlotKind::Computer; }

// A 32-bit linear congruential generator that drops the low 8 bits of its state, which repeat
// soonest. The three low bits of a result are state bits 8 to 10 and cycle every 2048 draws,
// taking each value from 0 to 7.
struct MpSessionDraw {
  std::uint32_t x;
  std::uint32_t next() {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  }
};

// Guards the redraw loops: without it, a slot that finds every entry taken would draw for ever.
bool mp_session_any_free(const std::array<bool, 8>& taken, int first_n) {
  for (int i = 0; i < first_n; ++i)
    if (!taken[static_cast<std::size_t>(i)]) return true;
  return false;
}

qv7engine::SkirmishConfig mp_session_base_config(const MpSessionConfig& s) {
  const MpOptions& o = s.lobby.options;
  qv7engine::SkirmishConfig cfg;
  cfg.map_file = s.lobby.map.file;
  cfg.use_map_file = !cfg.map_file.empty();
  cfg.credits = static_cast<double>(o.credits);
  cfg.unit_count = o.unit_count;
  cfg.tech_level = o.tech_level;
  cfg.crates = o.crates != 0;
  cfg.superweapons = o.super_weapons != 0;
  cfg.short_game = o.short_game != 0;
  cfg.game_speed = o.game_speed;
  cfg.mcv_repacks = o.mcv_repacks ? 1 : 0;
  cfg.build_off_ally = o.build_off_ally != 0;
  cfg.game_mode = s.lobby.mode > 0 ? s.lobby.mode : 1;
  return cfg;
}

qv7engine::SkirmishSlot mp_session_to_slot(const MpPlayer& p, bool computer, const MpConvertCtx& ctx) {
  qv7engine::SkirmishSlot slot;
  if (p.country >= 0 && static_cast<std::size_t>(p.country) < ctx.countries.size())
    slot.country = ctx.countries[static_cast<std::size_t>(p.country)];
  slot.side = ctx.side_of ? ctx.side_of(slot.country) : 0;
  slot.color = qv7engine::lobby_color_to_house(p.color);
  slot.team = p.team < 0 ? -1 : p.team;
  slot.combatant = true;
  slot.computer = computer;
  // A human stood in for by a computer gets lobby difficulty 1, medium, rather than the value in
  // its slot.
  slot.difficulty = computer ? qv7engine::lobby_ai_difficulty(p.computer ? p.difficulty : 1) : 1;
  return slot;
}

}  // namespace

const char* sim_build_id() { return QV7_SIM_BUILD_ID; }

// An FNV-1a hash over the build id, the format number and, when given, the salt. The 0xFF after
// each part marks its end, so "ab" then "c" does not feed the same bytes as "a" then "bc". A null
// and an empty salt give the same value, and a result of 0 becomes 1.
std::uint32_t sim_version_for(std::string_view build_id, const char* salt) {
  std::uint32_t h = kMpSessionFnvBasis;
  mp_session_fnv(h, build_id);
  mp_session_fnv(h, std::uint8_t{0xFF});
  mp_session_fnv(h, kMpSessionFormat);
  mp_session_fnv(h, std::uint8_t{0xFF});
  if (salt != nullptr && salt[0] != '\0') {
    mp_session_fnv(h, std::string_view(salt));
    mp_session_fnv(h, std::uint8_t{0xFF});
  }
  return h == 0 ? 1 : h;
}

std::uint32_t sim_version() {
  static const std::uint32_t value = sim_version_for(sim_build_id(), std::getenv("QV7_NET_SIM_SALT"));
  return value;
}

// Returns the value of the first line keyed exactly "1" in the digest section, whose name is
// matched without regard to ASCII case, or an empty string. The line splits at its first '=', so
// under [Digest] "1=ab=" gives "ab=".
std::string map_digest_of(std::string_view text) {
  std::string section;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
      const std::size_t close = line.find(']');
      section.assign(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
      for (char& c : section)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      continue;
    }
    if (section != "DIGEST") continue;
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos && line.substr(0, eq) == "1") return std::string(line.substr(eq + 1));
  }
  return {};
}

void resolve_session(MpSessionConfig& s, int country_count) {
  s.players.clear();
  std::array<bool, 8> color_taken{}, start_taken{};
  // Explicit choices of all players are claimed before any draw, so a random slot 0 cannot take
  // the colour that slot 5 has chosen.
  for (const MpSlot& slot : s.lobby.slots) {
    if (!mp_session_is_player(slot)) continue;
    if (slot.color >= 0 && slot.color < 8) color_taken[static_cast<std::size_t>(slot.color)] = true;
    if (slot.start >= 0 && slot.start < 8) start_taken[static_cast<std::size_t>(slot.start)] = true;
  }
  const std::uint32_t sides = country_count > 0 ? static_cast<std::uint32_t>(country_count) : 1u;
  const int positions = std::clamp(s.lobby.map.max_players, 1, 8);
  // Draws are consumed in slot order and, within a slot, as country, colour, start. Adding,
  // skipping or reordering a draw shifts the later picks, and peers that differ in this would
  // disagree.
  MpSessionDraw rng{s.seed ^ kMpSessionSeedMix};

  for (int i = 0; i < kMpSlots; ++i) {
    const MpSlot& slot = s.lobby.slots[static_cast<std::size_t>(i)];
    if (!mp_session_is_player(slot)) continue;
    MpPlayer p;
    p.slot = i;
    // Houses number the players without gaps: with slots 0, 2 and 5 filled, slot 5 gets house 2.
    p.house = static_cast<std::int32_t>(s.players.size());
    p.computer = slot.kind == SlotKind::Computer;
    p.local = i == s.local_slot;
    if (!p.computer) p.name = slot.name;
    p.difficulty = slot.difficulty;
    p.team = slot.team;
    p.tag = slot.tag;

    // The cast folds both bounds into one test: -2 becomes 4294967294, which is above any country
    // count, and so counts as random.
    if (static_cast<std::uint32_t>(slot.country) < sides) {
      p.country = slot.country;
    } else {
      p.country = 0;
      if (country_count > 1) p.country = static_cast<std::int32_t>(rng.next() % sides);
    }

    if (slot.color >= 0 && slot.color < 8) {
      p.color = slot.color;
    } else {
      // The LCG's low bits run through every value, so this ends whenever a colour is free.
      p.color = static_cast<std::int32_t>(rng.next() & 7u);
      while (color_taken[static_cast<std::size_t>(p.color)] && mp_session_any_free(color_taken, 8))
        p.color = static_cast<std::int32_t>(rng.next() & 7u);
    }
    color_taken[static_cast<std::size_t>(p.color)] = true;

    // A start chosen inside the map's range is kept even if another slot holds it. One outside is
    // replaced: with 4 positions, start 6 becomes a draw from 0 to 3.
    if (slot.start >= 0 && slot.start < positions) {
      p.start = slot.start;
    } else if (positions == 1) {
      p.start = 0;
    } else {
      const auto n = static_cast<std::uint32_t>(positions);
      p.start = static_cast<std::int32_t>(rng.next() % n);
      while (start_taken[static_cast<std::size_t>(p.start)] && mp_session_any_free(start_taken, positions))
        p.start = static_cast<std::int32_t>(rng.next() % n);
    }
    start_taken[static_cast<std::size_t>(p.start)] = true;

    if (p.local) s.local_house = p.house;
    if (!p.computer && !p.local)
      for (const auto& [peer_slot, id] : s.peers)
        if (peer_slot == i) p.peer = id;
    s.players.push_back(std::move(p));
  }
}

std::string describe_session(const MpSessionConfig& s) {
  std::string out = "session seed=" + std::to_string(s.seed) + " host=" + std::to_string(s.host ? 1 : 0) +
                    " local_slot=" + std::to_string(s.local_slot) + " local_house=" + std::to_string(s.local_house) +
                    " transport=" + (s.tunnel ? "tunnel" : "lan") + " addr=" + s.addr + " map=" + s.lobby.map.file +
                    " digest=" + s.lobby.map.digest + " players=" + std::to_string(s.players.size()) + "\n";
  for (const MpPlayer& p : s.players) {
    out += "  house " + std::to_string(p.house) + " slot " + std::to_string(p.slot) + (p.computer ? " AI" : " human");
    if (p.local) out += " (local)";
    out += " name=" + p.name + " country=" + std::to_string(p.country) + " color=" + std::to_string(p.color) +
           " team=" + std::to_string(p.team) + " start=" + std::to_string(p.start) + "\n";
  }
  out += "  options: " + s.options_text + "\n";
  return out;
}

// Slots follow the player list, so after resolve_session a player's index in the config equals its
// house number; the neutral slot goes last to keep that true.
qv7engine::SkirmishConfig session_to_skirmish(const MpSessionConfig& s, const MpConvertCtx& ctx) {
  qv7engine::SkirmishConfig cfg = mp_session_base_config(s);
  for (const MpPlayer& p : s.players) cfg.slots.push_back(mp_session_to_slot(p, p.computer != 0, ctx));
  cfg.slots.push_back(qv7engine::lobby_neutral_slot());
  return cfg;
}

// Puts the local player first and makes everyone else a computer, so config indexes need not match
// house numbers: with three players and local house 2, the order is 2, 0, 1.
qv7engine::SkirmishConfig session_to_local_preview(const MpSessionConfig& s, const MpConvertCtx& ctx) {
  qv7engine::SkirmishConfig cfg = mp_session_base_config(s);
  for (const MpPlayer& p : s.players)
    if (p.local) cfg.slots.push_back(mp_session_to_slot(p, false, ctx));
  for (const MpPlayer& p : s.players)
    if (!p.local) cfg.slots.push_back(mp_session_to_slot(p, true, ctx));
  cfg.slots.push_back(qv7engine::lobby_neutral_slot());
  return cfg;
}

}  // namespace qv7mp
