// Infantry animation state and the per-type sequence table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace qv7engine {

// InfTable::seqs has one slot per InfSeqId, and those ids run from 0 to 41. An id added without
// raising this count would lie past the end of the array.
inline constexpr int kInfSequenceCount = 42;

// A default entry has count 0 and defined false, so code that divides by count or takes a
// remainder must test it first.
struct InfSeq {
  std::int32_t start = 0;
  std::int32_t count = 0;
  std::int32_t facing_stride = 0;
  std::int32_t facing = -1;
  bool defined = false;
  friend bool operator==(const InfSeq&, const InfSeq&) = default;
};

struct InfTable {
  std::array<InfSeq, kInfSequenceCount> seqs{};
  bool crawls = true;
  bool fearless = false;
  bool fraidycat = false;
  bool not_human = false;
  friend bool operator==(const InfTable&, const InfTable&) = default;
};

struct InfAnimState {
  // -1 lies outside the ids, which start at 0, so the seq of a fresh state must not index the
  // table as it is.
  std::int32_t seq = -1;
  std::int32_t seq_step = 0;
  std::int32_t frame_ticks = 0;
  double tick_accum = 0;
  std::int32_t ticks = 0;
  std::int32_t idle_countdown = 0;
  std::uint32_t idle_rng = 0;
  std::int32_t fear = 0;
  bool prone = false;
  bool has_sequences = false;
  bool fearless = false;
  bool panicky = false;
  std::int32_t death_kind = 0;
  bool dying = false;
  bool deployed_pose = false;
  double last_fire_timer = 0;
  bool cheer_request = false;
  bool fire_request = false;
  bool was_airborne = false;
  friend bool operator==(const InfAnimState&, const InfAnimState&) = default;
};

// Sequence numbers of the table.
enum InfSeqId : std::int32_t {
  // Values count up from 0, so an id inserted in the middle renumbers all those after it: kInfDie1
  // to kInfDie5 are 11 to 15 only while eleven ids precede them.
  kInfReady = 0, kInfGuard, kInfProne, kInfWalk, kInfFireUp, kInfDown, kInfCrawl, kInfUp,
  kInfFireProne, kInfIdle1, kInfIdle2, kInfDie1, kInfDie2, kInfDie3, kInfDie4, kInfDie5,
  kInfTread, kInfSwim, kInfWetIdle1, kInfWetIdle2, kInfWetDie1, kInfWetDie2, kInfWetAttack,
  kInfHover, kInfFly, kInfTumble, kInfFireFly, kInfDeploy, kInfDeployed, kInfDeployedFire,
  kInfDeployedIdle, kInfUndeploy, kInfCheer, kInfParadrop, kInfAirDeathStart,
  kInfAirDeathFalling, kInfAirDeathFinish, kInfPanic, kInfShovel, kInfCarry,
  kInfSecondaryFire, kInfSecondaryProne,
};

struct InfDoControl {
  bool interruptible = true;
  bool moving = false;
  bool third = false;
  std::int32_t ticks = 0;
};

// What the World step tells the sequence machine about its unit each tick.
struct InfTickCtx {
  bool moving = false;
  bool has_route = false;
  bool friendly = false;
  bool in_water = false;
  bool has_target = false;
  bool dying = false;
  bool deployed = false;
  double fire_pose = 0;
  std::int32_t active_slot = 0;
  bool airborne = false;
  double idle_scale = 0.15;
  // Empty unless the caller sets it. Calling an empty std::function throws std::bad_function_call,
  // so it has to be tested or set before the call.
  std::function<void()> scatter;
};

std::string_view inf_seq_name(int n);
const InfDoControl& inf_do_control(int n);
int inf_anim_frame(const InfAnimState& state, const InfTable& table, int facing);
// Both state and facing are non-const references, so a tick can turn the unit as well as advance
// its sequence.
int inf_anim_tick(InfAnimState& state, const InfTable& table, int& facing, const InfTickCtx& ctx);
int inf_prone_damage(const InfAnimState& state, int damage, double prone_factor);
void inf_on_hit(InfAnimState& state, bool by_attacker, double health_fraction);
// A sequence request: maps the wanted sequence to one the table can show and sets it.
// Returns whether the sequence was set.
bool inf_play(InfAnimState& state, const InfTable& table, int wanted, bool in_water, bool forced);

}  // namespace qv7engine
