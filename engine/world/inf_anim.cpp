// The infantry sequence machine: which of the 42 sequences a soldier shows, fear and going
// prone, idle actions, deaths, and the sprite frame of each tick.
#include "engine/world/inf_anim.h"

#include <algorithm>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

// Indexed by sequence number, so the order must match the sequence constants and the rows of
// kTable.
constexpr std::string_view kInfSequenceNames[kInfSequenceCount] = {
    "Ready",         "Guard",           "Prone",          "Walk",          "FireUp",
    "Down",          "Crawl",           "Up",             "FireProne",     "Idle1",
    "Idle2",         "Die1",            "Die2",           "Die3",          "Die4",
    "Die5",          "Tread",           "Swim",           "WetIdle1",      "WetIdle2",
    "WetDie1",       "WetDie2",         "WetAttack",      "Hover",         "Fly",
    "Tumble",        "FireFly",         "Deploy",         "Deployed",      "DeployedFire",
    "DeployedIdle",  "Undeploy",        "Cheer",          "Paradrop",      "AirDeathStart",
    "AirDeathFalling", "AirDeathFinish", "Panic",         "Shovel",        "Carry",
    "SecondaryFire", "SecondaryProne"};

// One row per sequence, in the order of the names above. The last number is the ticks per frame;
// rows with 0, such as Ready and Guard, never advance in inf_anim_tick.
constexpr InfDoControl kTable[kInfSequenceCount] = {
    {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 6}, {1, 1, 1, 3}, {1, 0, 0, 1}, {0, 1, 0, 1},
    {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 3}, {1, 0, 0, 3}, {0, 0, 0, 1},
    {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 3}, {1, 1, 1, 1},
    {1, 0, 0, 3}, {1, 0, 0, 3}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 2},
    {1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1},
    {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 3}, {1, 0, 0, 1}, {0, 0, 0, 3}, {0, 0, 0, 1},
    {0, 0, 0, 3}, {1, 1, 1, 4}, {1, 0, 0, 6}, {1, 1, 1, 3}, {1, 0, 0, 1}, {1, 0, 0, 1}};
constexpr InfDoControl kNone{true, false, false, 0};

bool valid_seq(int n) { return n >= 0 && n < kInfSequenceCount; }

// False for numbers out of range too, so -1 can be passed. A sequence that is defined but has no
// frames counts as absent.
bool has(const InfTable& t, int n) {
  return valid_seq(n) && t.seqs[static_cast<std::size_t>(n)].defined &&
         t.seqs[static_cast<std::size_t>(n)].count > 0;
}

bool is_death(int n) {
  return (n >= kInfDie1 && n <= kInfDie5) || n == kInfWetDie1 || n == kInfWetDie2 ||
         n == kInfAirDeathStart || n == kInfAirDeathFalling || n == kInfAirDeathFinish;
}

bool is_deploy_seq(int n) {
  return n == kInfDeploy || n == kInfDeployed || n == kInfDeployedFire || n == kInfDeployedIdle;
}

// Unsigned arithmetic wraps, so the same seed gives the same draws on every machine. Callers
// divide by 256 to drop the low bits.
std::uint32_t lcg(std::uint32_t r) { return r * 1664525u + 1013904223u; }

void draw_idle_timer(InfAnimState& s, double scale) {
  s.idle_rng = lcg(s.idle_rng);
  const double u = static_cast<double>((s.idle_rng / 256u) % 1000000u) / 1000000.0;
  const double lo = 450.0 * scale;
  const auto t = om::ftol(u * (1800.0 * scale - lo) + lo);
  s.idle_countdown = static_cast<std::int32_t>(std::max<std::int64_t>(1, t));
}

// -1 means there is no airborne form, and inf_play then goes on with the ground or water choice.
int airborne_form(const InfTable& t, int w) {
  switch (w) {
    case kInfReady: case kInfGuard: case kInfProne: case kInfIdle1: case kInfIdle2:
      return has(t, kInfHover) ? kInfHover : -1;
    case kInfFireUp: case kInfFireProne: case kInfSecondaryFire: case kInfSecondaryProne:
      return has(t, kInfFireFly) ? kInfFireFly : -1;
    case kInfWalk: case kInfCrawl: case kInfPanic:
      if (has(t, kInfFly)) return kInfFly;
      return has(t, kInfHover) ? kInfHover : -1;
    case kInfDie1: case kInfDie2:
      return has(t, kInfAirDeathStart) ? kInfAirDeathStart : -1;
    default:
      return -1;
  }
}

int water_form(const InfTable& t, int w) {
  switch (w) {
    case kInfReady: case kInfGuard: case kInfProne:
      return has(t, kInfTread) ? kInfTread : kInfReady;
    case kInfWalk: case kInfCrawl:
      // Not tested with has, because inf_play calls this function only when the table has Swim.
      return kInfSwim;
    case kInfFireUp: case kInfFireProne:
      return has(t, kInfWetAttack) ? kInfWetAttack : kInfFireUp;
    case kInfIdle1:
      return has(t, kInfWetIdle1) ? kInfWetIdle1 : kInfIdle1;
    case kInfIdle2:
      return has(t, kInfWetIdle2) ? kInfWetIdle2 : kInfIdle2;
    case kInfDie1:
      return has(t, kInfWetDie1) ? kInfWetDie1 : kInfDie1;
    case kInfDie2:
      if (has(t, kInfWetDie2)) return kInfWetDie2;
      return has(t, kInfDie2) ? kInfDie2 : kInfDie1;
    default:
      return w;
  }
}

// One step only. inf_play tests the result again and keeps the current sequence if that is absent
// too.
int fallback(int w) {
  switch (w) {
    case kInfGuard: case kInfProne: case kInfTread: case kInfDeployed: case kInfDeployedIdle:
      return kInfReady;
    case kInfCrawl: case kInfSwim: case kInfPanic:
      return kInfWalk;
    case kInfFireProne: case kInfWetAttack:
      return kInfFireUp;
    case kInfDie2:
      return kInfDie1;
    case kInfWetIdle1:
      return kInfIdle1;
    case kInfWetIdle2:
      return kInfIdle2;
    default:
      return w;
  }
}

void set_seq(InfAnimState& s, int n) {
  s.seq = n;
  s.seq_step = 0;
  s.frame_ticks = 0;
}

int moving_or_still(const InfAnimState& s, bool moving) {
  if (moving) return s.prone ? kInfCrawl : kInfWalk;
  return s.prone ? kInfProne : kInfReady;
}

// The sequence that follows one that has played out.
int next_after(const InfAnimState& s, const InfTickCtx& ctx) {
  switch (s.seq) {
    case kInfSecondaryFire: case kInfSecondaryProne:
      // Secondary fire repeats as long as there is a target and slot 1 is active.
      if (ctx.has_target && ctx.active_slot == 1) return s.seq;
      return moving_or_still(s, ctx.moving);
    case kInfDeploy: case kInfDeployedFire:
      return kInfDeployed;
    case kInfUndeploy: case kInfCheer:
      return kInfReady;
    default:
      if (is_deploy_seq(s.seq)) return kInfDeployed;
      return moving_or_still(s, ctx.moving);
  }
}

void frame_end(InfAnimState& s, const InfTable& t, int& facing, const InfTickCtx& ctx) {
  const int last = std::max(t.seqs[static_cast<std::size_t>(s.seq)].count, 1) - 1;
  // A death in the air moves on to falling, which repeats while the soldier is airborne or when
  // there is no finish. On the ground the finish plays. With neither sequence the last frame is
  // held.
  if (s.seq == kInfAirDeathStart || s.seq == kInfAirDeathFalling) {
    int n = -1;
    if ((s.was_airborne || !has(t, kInfAirDeathFinish)) && has(t, kInfAirDeathFalling))
      n = kInfAirDeathFalling;
    else if (has(t, kInfAirDeathFinish))
      n = kInfAirDeathFinish;
    if (n < 0)
      s.seq_step = last;
    else set_seq(s, n);
    return;
  }
  // Other deaths hold their last frame.
  if (is_death(s.seq)) {
    s.seq_step = last;
    return;
  }
  const int end = t.seqs[static_cast<std::size_t>(s.seq)].facing;
  if (end >= 0) facing = 7 - end;
  const int n = next_after(s, ctx);
  // Repeating goes through set_seq because inf_play refuses the sequence already playing. A change
  // is forced, since a sequence that has played out must be left even if it cannot be interrupted.
  if (n == s.seq) set_seq(s, n);
  else inf_play(s, t, n, ctx.in_water, true);
}

void living_rules(InfAnimState& s, const InfTable& t, int& facing, const InfTickCtx& ctx) {
  // Fear drops by one per tick. From 100 it takes 51 ticks to reach 49, where a prone soldier may
  // get up.
  if (!s.fearless && s.fear > 0) s.fear -= 1;
  const bool special = is_deploy_seq(s.seq) || s.seq == kInfCheer;
  if (!special) {
    if (s.prone && s.fear <= 49) {
      // The prone flag is changed inside inf_play, and only when the sequence is accepted, so a
      // refused request is tried again next tick.
      inf_play(s, t, kInfUp, ctx.in_water, false);
    } else if (!s.prone && s.fear > 49 && !s.panicky &&
               !(ctx.friendly && (ctx.moving || ctx.has_route))) {
      inf_play(s, t, kInfDown, ctx.in_water, false);
    }
  }
  if (s.fear > 50 && !ctx.moving && !ctx.has_route && !is_deploy_seq(s.seq) && s.panicky &&
      ctx.scatter)
    ctx.scatter();

  if (ctx.deployed != s.deployed_pose) {
    // The pose is noted before playing, so each change of ctx.deployed asks for its sequence once.
    s.deployed_pose = ctx.deployed;
    inf_play(s, t, ctx.deployed ? kInfDeploy : kInfUndeploy, ctx.in_water, true);
  }

  // A rise in fire_pose since the last tick means a new shot; the small margin absorbs rounding.
  // inf_anim_tick stores the new value only after these rules have run.
  if (ctx.fire_pose > s.last_fire_timer + 1e-9 || s.fire_request) {
    s.fire_request = false;
    const bool secondary = ctx.active_slot == 1;
    int w = kInfFireUp;
    if (ctx.deployed) {
      w = kInfDeployedFire;
    } else if (s.prone) {
      w = kInfFireProne;
      if (secondary && has(t, kInfSecondaryProne)) w = kInfSecondaryProne;
      else if (secondary && has(t, kInfSecondaryFire)) w = kInfSecondaryFire;
    } else if (secondary && has(t, kInfSecondaryFire)) {
      w = kInfSecondaryFire;
    }
    inf_play(s, t, w, ctx.in_water, false);
  }

  if (s.cheer_request) {
    // Cleared even when the soldier cannot cheer now, so an old request does not fire later.
    s.cheer_request = false;
    if (!ctx.moving && !ctx.deployed && has(t, kInfCheer)) inf_play(s, t, kInfCheer, ctx.in_water, true);
  }

  // Read only now, because the steps above may have changed the sequence.
  const bool cur_moving = valid_seq(s.seq) && kTable[s.seq].moving;
  if (ctx.moving) {
    if (s.seq == kInfWalk || s.seq == kInfPanic) {
      // Walk is asked for again even during Walk or Panic, so that inf_play can swap the two as
      // fear crosses 200.
      inf_play(s, t, kInfWalk, ctx.in_water, false);
    } else if (!cur_moving && s.seq != kInfDown && s.seq != kInfUp && !is_deploy_seq(s.seq) &&
               s.seq != kInfUndeploy) {
      inf_play(s, t, s.prone ? kInfCrawl : kInfWalk, ctx.in_water, false);
    }
  } else if (cur_moving && s.seq != kInfDown && s.seq != kInfUp &&
             !(s.seq == kInfHover && s.was_airborne)) {
    inf_play(s, t, s.prone ? kInfProne : kInfReady, ctx.in_water, true);
  }

  const bool idle_seq = s.seq == kInfReady || s.seq == kInfGuard || s.seq == kInfTread;
  if (!s.prone && !ctx.moving && !ctx.has_target && idle_seq) {
    s.idle_countdown -= 1;
    if (s.idle_countdown > 0) return;
    // Drawn before acting, so every outcome below, including doing nothing, starts a new wait.
    draw_idle_timer(s, ctx.idle_scale);
    if (s.fear > 50 && s.panicky && !ctx.friendly) {
      if (ctx.scatter) ctx.scatter();
      return;
    }
    s.idle_rng = lcg(lcg(s.idle_rng));
    // k runs from 0 to 10: three values play Idle2, three play Idle1, four turn the soldier to a
    // random facing, and 0 does nothing.
    const std::uint32_t k = (s.idle_rng / 256u) % 11u;
    if (k == 1 || k == 2 || k == 7) {
      inf_play(s, t, kInfIdle2, ctx.in_water, false);
    } else if (k == 3 || k == 4 || k == 5) {
      inf_play(s, t, kInfIdle1, ctx.in_water, false);
    } else if (k == 8 || k == 6 || k == 9 || k == 10) {
      s.idle_rng = lcg(s.idle_rng);
      facing = static_cast<int>((s.idle_rng / 256u) % 8u);
      if (k == 8 && s.panicky && !ctx.friendly && ctx.scatter) ctx.scatter();
    }
  } else if (s.idle_countdown <= 0) {
    draw_idle_timer(s, ctx.idle_scale);
  }
}

}  // namespace

std::string_view inf_seq_name(int n) { return valid_seq(n) ? kInfSequenceNames[n] : "Nothing"; }

const InfDoControl& inf_do_control(int n) { return valid_seq(n) ? kTable[n] : kNone; }

int inf_anim_frame(const InfAnimState& state, const InfTable& table, int facing) {
  const int n = std::clamp(state.seq, 0, kInfSequenceCount - 1);
  const InfSeq& e = table.seqs[static_cast<std::size_t>(n)];
  // Brings any facing into 0 to 7, negative ones included: -1 becomes 7.
  const int f = ((facing % 8) + 8) % 8;
  const int frame = e.count <= 1 ? 0 : std::clamp(state.seq_step, 0, e.count - 1);
  // With start 8, stride 6, facing 2 and step 3 the frame is 12 + 8 + 3 = 23.
  return f * e.facing_stride + e.start + frame;
}

// Turns a wished action into a sequence the table has, trying the airborne form first, then water,
// panic and the fallback. Only then do the checks decide whether it may start. Returns true only
// if the sequence changed.
bool inf_play(InfAnimState& s, const InfTable& t, int w, bool in_water, bool forced) {
  int n = s.was_airborne ? airborne_form(t, w) : -1;
  if (n < 0) {
    n = w;
    if (in_water && has(t, kInfSwim)) n = water_form(t, n);
    if (!in_water && n == kInfWalk && s.fear >= 200 && has(t, kInfPanic)) n = kInfPanic;
    if (!has(t, n)) n = fallback(n);
  }
  if (n == s.seq) return false;
  // With no sequence yet, even an absent one is accepted, so the first tick ends with a valid
  // number.
  if (s.seq >= 0 && !has(t, n)) return false;
  if (!forced && !inf_do_control(s.seq).interruptible) return false;
  // Without crawling there is no going down, and the prone flag stays off.
  if (n == kInfDown) {
    if (!t.crawls) return false;
    s.prone = true;
  }
  if (n == kInfUp || n == kInfDeploy) s.prone = false;
  set_seq(s, n);
  return true;
}

int inf_anim_tick(InfAnimState& s, const InfTable& t, int& facing, const InfTickCtx& ctx) {
  s.ticks += 1;
  if (ctx.airborne != s.was_airborne) {
    // Updated before inf_play, which reads it to choose the form. Hover and Fly are first turned
    // back into the ground actions they stand for, so landing finds the right sequence.
    s.was_airborne = ctx.airborne;
    if (s.seq >= 0 && !is_death(s.seq)) {
      int again = s.seq;
      if (again == kInfHover) again = kInfReady;
      if (again == kInfFly) again = kInfWalk;
      inf_play(s, t, again, ctx.in_water, false);
    }
  }
  if (s.seq < 0) {
    inf_play(s, t, ctx.deployed ? kInfDeployed : kInfReady, ctx.in_water, true);
    s.deployed_pose = ctx.deployed;
    draw_idle_timer(s, ctx.idle_scale);
  }
  // Remembered to detect a change in this tick. A sequence just started does not age yet, so its
  // first frame gets its full time.
  const int seq_before = s.seq;
  const std::int32_t frame_before = s.seq_step;
  if (!ctx.dying) {
    living_rules(s, t, facing, ctx);
  } else if (!is_death(s.seq) && !s.dying) {
    // Kind 1, a negative kind and non-humans play Die1; kinds 2 and 9 play Die2. Any other kind
    // only sets the dying flag and leaves the sequence alone.
    const int kind = s.death_kind;
    if (kind == 1 || kind < 0 || t.not_human) inf_play(s, t, kInfDie1, ctx.in_water, true);
    else if (kind == 2 || kind == 9) inf_play(s, t, kInfDie2, ctx.in_water, true);
    else
      s.dying = true;
  }
  s.last_fire_timer = ctx.fire_pose;
  const bool changed = s.seq != seq_before || (s.seq_step == 0 && frame_before != 0);
  if (!changed && valid_seq(s.seq)) {
    const int ticks = kTable[s.seq].ticks;
    if (ticks > 0) {
      s.frame_ticks += 1;
      // Walk has 3 ticks per frame, so six frames take 18 ticks before frame_end is called.
      if (s.frame_ticks >= ticks) {
        s.frame_ticks = 0;
        s.seq_step += 1;
      }
      if (s.seq_step >= std::max(t.seqs[static_cast<std::size_t>(s.seq)].count, 1))
        frame_end(s, t, facing, ctx);
    }
  }
  return inf_anim_frame(s, t, facing);
}

int inf_prone_damage(const InfAnimState& state, int damage, double prone_factor) {
  // Damage below 1 passes through unchanged, so the minimum of 1 below cannot turn zero or a
  // negative amount into a hit.
  if (!state.has_sequences || !state.prone || damage < 1) return damage;
  return static_cast<int>(std::max<std::int64_t>(1, om::ftol(damage * prone_factor)));
}

void inf_on_hit(InfAnimState& s, bool by_attacker, double health_fraction) {
  if (!s.has_sequences) return;
  // The first hit by an attacker lifts fear straight to 100, or to 300 for the panicky. Later
  // hits, and hits without an attacker, add to it instead.
  if (by_attacker && s.fear < 100) {
    if (s.panicky)
      s.fear = 300;
    else if (!s.fearless) s.fear = 100;
    return;
  }
  if (s.fearless) return;
  // Lower health adds more: at fear 100 and health 0.4 the result is 125. The cap is 300.
  const int add = health_fraction <= 0.25 ? 50 : health_fraction <= 0.5 ? 25 : 12;
  s.fear = std::min(300, s.fear + add);
}

}  // namespace qv7engine
