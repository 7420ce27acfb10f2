#include "game/skirmish/skirmish_bytes.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/save/record_fields.h"
#include "game/skirmish/skirmish_names.h"

namespace qv7engine {
namespace {

// Reads with a sticky failure: after the first short or out-of-range read every read gives
// zero, false or empty and the position stays where the failure was found.
class ByteIn {
 public:
  ByteIn(std::span<const std::uint8_t> bytes, std::size_t& pos) : bytes_(bytes), pos_(pos) {
    if (pos_ > bytes_.size()) failed_ = true;
  }
  bool ok() const { return !failed_; }
  std::uint64_t u64() {
    if (!have(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{bytes_[pos_ + static_cast<std::size_t>(i)]} << (8 * i);
    pos_ += 8;
    return v;
  }
  std::int32_t i32() {
    const auto v = static_cast<std::int64_t>(u64());
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return fail<std::int32_t>();
    return static_cast<std::int32_t>(v);
  }
  std::uint32_t u32() {
    const std::uint64_t v = u64();
    if (v > std::numeric_limits<std::uint32_t>::max()) return fail<std::uint32_t>();
    return static_cast<std::uint32_t>(v);
  }
  bool flag() {
    if (!have(1)) return false;
    return bytes_[pos_++] != 0;
  }
  double real() {
    const double v = std::bit_cast<double>(u64());
    return std::isnan(v) ? std::bit_cast<double>(kSkirmishNanBits) : v;
  }
  std::string text() {
    const std::uint64_t n = u64();
    if (n > kMaxSkirmishString || !have(static_cast<std::size_t>(n))) return fail<std::string>();
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return s;
  }
  // A list count, refused when it exceeds `max` or the bytes left cannot hold that many
  // elements of at least `min_bytes` each.
  std::size_t count(std::uint64_t max, std::size_t min_bytes) {
    const std::uint64_t n = u64();
    if (failed_) return 0;
    if (n > max || n * min_bytes > bytes_.size() - pos_) return fail<std::size_t>();
    return static_cast<std::size_t>(n);
  }

 private:
  bool have(std::size_t n) {
    if (failed_) return false;
    if (bytes_.size() - pos_ < n) failed_ = true;
    return !failed_;
  }
  template <typename T>
  T fail() {
    failed_ = true;
    return T{};
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t& pos_;
  bool failed_ = false;
};

// side, color, country length, team, active, ai, difficulty.
constexpr std::size_t kMinSlotBytes = 8 + 8 + 8 + 8 + 1 + 1 + 8;

}  // namespace

// The save layer's field list of the set-up writes these bytes, so a save's CONF section and the
// command log's header can never differ.
void write_skirmish_config(std::vector<std::uint8_t>& bytes, const SkirmishConfig& cfg) {
  const std::vector<std::uint8_t> record = save::to_bytes(cfg);
  bytes.insert(bytes.end(), record.begin(), record.end());
}

std::vector<std::uint8_t> skirmish_config_bytes(const SkirmishConfig& cfg) {
  std::vector<std::uint8_t> out;
  write_skirmish_config(out, cfg);
  return out;
}

bool read_skirmish_config(std::span<const std::uint8_t> bytes, std::size_t& pos,
                          SkirmishConfig& cfg) {
  ByteIn in(bytes, pos);
  cfg.map_name = in.text();
  cfg.map_file = in.text();
  cfg.use_map_file = in.flag();
  cfg.slots.assign(in.count(kMaxSkirmishSlots, kMinSlotBytes), SkirmishSlot{});
  for (SkirmishSlot& s : cfg.slots) {
    s.side = in.i32();
    s.color = in.i32();
    s.country = in.text();
    s.team = in.i32();
    s.combatant = in.flag();
    s.computer = in.flag();
    s.difficulty = in.i32();
  }
  cfg.credits = in.real();
  cfg.unit_count = in.i32();
  cfg.tech_level = in.i32();
  cfg.shroud = in.flag();
  cfg.crates = in.flag();
  cfg.superweapons = in.flag();
  cfg.short_game = in.flag();
  cfg.campaign_map = in.text();
  cfg.campaign_side = in.text();
  cfg.campaign_difficulty = in.i32();
  cfg.game_speed = in.i32();
  cfg.mcv_repacks = in.i32();
  cfg.session_seed = in.u32();
  cfg.mode_rules_file = in.text();
  cfg.build_off_ally = in.flag();
  cfg.game_mode = in.i32();
  const bool names_ok = clear_unsafe_skirmish_names(cfg);
  return in.ok() && names_ok;
}

bool read_skirmish_config(std::span<const std::uint8_t> bytes, SkirmishConfig& cfg) {
  std::size_t pos = 0;
  return read_skirmish_config(bytes, pos, cfg);
}

}  // namespace qv7engine
