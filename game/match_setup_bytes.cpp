/*
 * Turns a match set-up into a flat run of bytes and back. The writer appends each field to one
 * growing vector; the reader walks the same fields with a cursor and a failure flag that, once
 * cleared, stays cleared. No field carries a tag or a name, so both functions must visit the
 * fields in the same order, and a field added to one needs its twin at the same place in the
 * other. The decoded set-up is built in a local and handed over only after the checks pass.
 */
#include "game/match_setup_bytes.h"

#include <bit>
#include <cstring>
#include <string>

namespace qv7engine {

namespace {

// The set-up's texts are short; a count beyond this is damage, not a set-up.
constexpr std::uint64_t kMatchSetupMaxCount = 4096;

struct MatchSetupWriter {
  std::vector<std::uint8_t> out;
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // The cast extends the sign over all 8 bytes: -1 is written as eight 0xFF bytes, which i32()
  // reads back as -1.
  void i(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
  void b(bool v) { u64(v ? 1 : 0); }
  // Only a NaN differs from itself; all NaNs are written as one bit pattern, so their payload bits
  // never reach the bytes.
  void d(double v) { u64(v != v ? 0x7FF8000000000000ull : std::bit_cast<std::uint64_t>(v)); }
  void s(const std::string& v) {
    u64(v.size());
    out.insert(out.end(), v.begin(), v.end());
  }
};

struct MatchSetupReader {
  const std::vector<std::uint8_t>& in;
  std::size_t pos = 0;
  bool ok = true;
  std::uint64_t u64() {
    // pos never passes in.size(), so the subtraction cannot wrap. After a failure every read
    // yields 0 and leaves pos alone.
    if (!ok || in.size() - pos < 8) {
      ok = false;
      return 0;
    }
    std::uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= std::uint64_t(in[pos + std::size_t(k)]) << (8 * k);
    pos += 8;
    return v;
  }
  std::int32_t i32() {
    const std::int64_t v = static_cast<std::int64_t>(u64());
    if (v < INT32_MIN || v > INT32_MAX) ok = false;
    return static_cast<std::int32_t>(v);
  }
  std::uint32_t u32() {
    const std::uint64_t v = u64();
    if (v > UINT32_MAX) ok = false;
    return static_cast<std::uint32_t>(v);
  }
  bool b() {
    const std::uint64_t v = u64();
    // Only 0 and 1 are accepted; a 2 fails the whole set-up instead of counting as true.
    if (v > 1) ok = false;
    return v == 1;
  }
  double d() { return std::bit_cast<double>(u64()); }
  std::string s() {
    const std::uint64_t n = u64();
    // The count is checked against the bytes left before the string is built, so a damaged count
    // cannot cause a read past the end.
    if (!ok || n > kMatchSetupMaxCount || n > in.size() - pos) {
      ok = false;
      return {};
    }
    std::string v(reinterpret_cast<const char*>(in.data() + pos), static_cast<std::size_t>(n));
    pos += static_cast<std::size_t>(n);
    return v;
  }
};

// Set-ups come from other players' logs and saves: the names in them pick entries of the game
// folder and its archives and are never paths.
bool match_setup_bare_name(const std::string& name) {
  return name.find_first_of("/\\:") == std::string::npos && name != "." && name != ".." &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::vector<std::uint8_t> match_setup_to_bytes(const SkirmishConfig& c) {
  MatchSetupWriter w;
  w.s(c.scenario);
  w.s(c.map_file);
  w.b(c.has_map_file);
  w.u64(c.slots.size());
  for (const SkirmishSlot& s : c.slots) {
    w.i(s.side);
    w.i(s.color);
    w.s(s.country);
    w.i(s.team);
    w.b(s.active);
    w.b(s.ai);
    w.i(s.difficulty);
  }
  w.d(c.credits);
  w.i(c.unit_count);
  w.i(c.tech_level);
  w.b(c.shroud);
  w.b(c.crates);
  w.b(c.superweapons);
  w.b(c.short_game);
  w.i(c.game_speed);
  w.u64(c.session_seed);
  w.i(c.mcv_redeploys);
  w.s(c.mode_rules);
  w.b(c.build_off_ally);
  w.i(c.game_mode);
  w.s(c.campaign_map);
  w.s(c.campaign_side);
  w.i(c.campaign_difficulty);
  // A member is not moved implicitly on return; without the move the vector would be copied.
  return std::move(w.out);
}

bool match_setup_from_bytes(const std::vector<std::uint8_t>& bytes, SkirmishConfig& c) {
  MatchSetupReader r{bytes};
  SkirmishConfig out;
  out.scenario = r.s();
  out.map_file = r.s();
  out.has_map_file = r.b();
  const std::uint64_t slots = r.u64();
  if (slots > kMatchSetupMaxCount) return false;
  // Testing r.ok ends the loop at the first slot that is cut short, whatever the count claims.
  for (std::uint64_t k = 0; k < slots && r.ok; ++k) {
    SkirmishSlot s;
    s.side = r.i32();
    s.color = r.i32();
    s.country = r.s();
    s.team = r.i32();
    s.active = r.b();
    s.ai = r.b();
    s.difficulty = r.i32();
    out.slots.push_back(std::move(s));
  }
  out.credits = r.d();
  out.unit_count = r.i32();
  out.tech_level = r.i32();
  out.shroud = r.b();
  out.crates = r.b();
  out.superweapons = r.b();
  out.short_game = r.b();
  out.game_speed = r.i32();
  out.session_seed = r.u32();
  out.mcv_redeploys = r.i32();
  out.mode_rules = r.s();
  out.build_off_ally = r.b();
  out.game_mode = r.i32();
  out.campaign_map = r.s();
  out.campaign_side = r.s();
  out.campaign_difficulty = r.i32();
  // One test covers all the reads above, and leftover bytes are refused too.
  if (!r.ok || r.pos != bytes.size()) return false;
  for (const std::string* name : {&out.scenario, &out.map_file, &out.mode_rules, &out.campaign_map})
    if (!match_setup_bare_name(*name)) return false;
  c = std::move(out);
  return true;
}

}  // namespace qv7engine
