// Running a fired trigger's actions: the engine's own effects, world effects through the host,
// visual requests, and the log lines the campaign reads back.
#include <algorithm>
#include <cstdint>

#include "engine/scenario/map_trigger_system.h"

namespace qv7engine {

namespace {

// How an action reaches the world, by id and campaign mode.
enum class TriggerActionRoute {
  // Handled by internal_action on the system's own state, without a call to host.apply for the
  // action itself.
  kInternal,
  kApplyNoHouse,     // needs a team
  kApplyNoHouseAt,   // needs a team and a waypoint
  kApplyValueHouse,  // the value resolved as a house
  kApplyHuntHouse,   // the value resolved as a house, which must exist
  kApplyPlayer,
  // The house may be negative and is passed on as it is, unlike on the kApplyBuildHouse route.
  kApplyTriggerHouse,
  kApplyBuildHouse,  // the trigger's house, which must exist
  // Leaves only a log line. The present routes also send the host a visual request before they
  // log.
  kRecorded,
  kPresentRecorded,
  kPresentUnimplemented,
  kTimerText,
  kUnimplemented,
};

TriggerActionRoute trigger_action_route(int id, bool campaign) {
  using R = TriggerActionRoute;
  // Outside campaign mode the actions that use this value are only logged and never reach the
  // host.
  const R campaign_only_th = campaign ? R::kApplyTriggerHouse : R::kUnimplemented;
  switch (id) {
    case 0: case 1: case 2: case 3: case 12: case 13: case 22: case 23: case 24: case 25: case 26:
    case 27: case 28: case 29: case 53: case 54: case 56: case 57: case 67: case 68: case 70: case 74:
    case 75:
      return R::kInternal;
    case 4: case 5: case 7:
      return R::kApplyNoHouse;
    case 80: case 107:
      return R::kApplyNoHouseAt;
    case 6:
      return R::kApplyHuntHouse;
    case 9: case 14: case 36: case 37: case 38:
      return campaign ? R::kApplyValueHouse : R::kUnimplemented;
    case 16: case 17: case 18:
      return R::kApplyPlayer;
    case 51: case 101:
      return campaign ? R::kApplyPlayer : R::kUnimplemented;
    case 32: case 35: case 40: case 42: case 44: case 60: case 61: case 62: case 63: case 77: case 78:
    case 90: case 102: case 108: case 111:
      return campaign_only_th;
    case 81: case 82: case 83:
      return R::kApplyTriggerHouse;
    case 125:
      return R::kApplyBuildHouse;
    case 10: case 11: case 19: case 20: case 21: case 89: case 99: case 100: case 116: case 117:
      return R::kRecorded;
    case 41: case 46: case 47: case 48: case 55: case 104: case 112: case 113: case 114: case 115: case 131:
      return campaign ? R::kPresentRecorded : R::kRecorded;
    case 88:
      return campaign ? R::kPresentUnimplemented : R::kUnimplemented;
    case 103:
      return R::kTimerText;
    default:
      return R::kUnimplemented;
  }
}

// The pointer belongs to text or to a literal, so use it only while text is alive and unchanged.
const char* trigger_action_or_dash(const std::string& text) { return text.empty() ? "-" : text.c_str(); }

}  // namespace

int MapTriggerSystem::find_house(int value, const Trig& state, const TriggerHost& host) const {
  // The current house is returned without asking the host, so only an explicit house number is
  // checked for existence.
  if (value == kCurrentHouse) return state.house;
  if (value == -1) return -1;
  return host.house_exists(value) ? value : -1;
}

void MapTriggerSystem::fire_actions(const Trig& state_ref, TriggerHost& host) {
  // Works on a copy because an action in the list may disable or finish this very trigger. The
  // remaining actions then still run with the state as it was at the start.
  const Trig state = state_ref;
  // This test also applies to a forced trigger, since action 22 fires through this method. Forcing
  // does not override a disabled or finished state.
  if (!state.enabled || state.done) return;
  const MapTriggerType& type = data_->triggers[static_cast<std::size_t>(state.trigger)];
  count_fires(fires_, 1);
  logf("f=%ld fire %s \"%s\" k=%d", static_cast<long>(frame_), type.name.c_str(), type.display_name.c_str(),
       current_event_);
  // Action 22 can re-enter this method, so the outer name is saved. If A forces B, effects carry
  // B's name during the nested run and A's again for the rest of A's actions.
  std::string saved = std::move(current_trigger_);
  current_trigger_ = type.name;
  for (const MapAction& action : type.actions) execute(action, state, host);
  current_trigger_ = std::move(saved);
}

void MapTriggerSystem::log_recorded(const MapAction& a) {
  logf("  a%d %s v=%d wp=%d %s (recorded)", a.id, action_label(a.id), a.value, a.waypoint,
       trigger_action_or_dash(a.text));
}

void MapTriggerSystem::log_unimplemented(const MapAction& a) { logf("  a%d unimplemented v=%d", a.id, a.value); }

void MapTriggerSystem::apply_effect(const MapAction& a, const Trig& state, int house, int trigger_house,
                                    TriggerHost& host) {
  TriggerEffect effect;
  effect.kind = a.id;
  effect.house = house;
  effect.trigger_house = trigger_house;
  // Without a valid team index the effect's team stays empty and is logged as "-".
  if (a.team >= 0 && static_cast<std::size_t>(a.team) < data_->teams.size()) {
    effect.team = data_->teams[static_cast<std::size_t>(a.team)];
  }
  // Actions 17 and 18, and 63 in campaign mode, carry their waypoint in the value field. With
  // value 12 and waypoint -1, the effect gets 12 in both fields.
  const bool value_is_waypoint = a.id == 17 || a.id == 18 || (a.id == 63 && campaign_mode_);
  effect.waypoint = value_is_waypoint ? a.value : a.waypoint;
  effect.value = a.value;
  effect.text = a.text;
  effect.trigger_name = current_trigger_;
  effect.trigger_index = state.trigger;
  effect.params = {a.params[0], a.params[1], a.params[2], a.params[3]};
  // A refusal by the host only changes the log text to "skipped"; the trigger's remaining actions
  // still run.
  const bool ok = host.apply(effect);
  const std::string note = host.take_note();
  logf("  a%d %s team=%s wp=%d v=%d %s -> %s%s%s", a.id, action_label(a.id), trigger_action_or_dash(effect.team),
       effect.waypoint, effect.value, trigger_action_or_dash(effect.text), ok ? "ok" : "skipped",
       note.empty() ? "" : " ", note.c_str());
}

// Nothing comes back from the host here and nothing is logged, so the caller writes the log line.
void MapTriggerSystem::present_visual(const MapAction& a, int house, TriggerHost& host) {
  VisualRequest request;
  request.action = a.id;
  request.value = a.value;
  request.waypoint = a.waypoint;
  request.house = house;
  if (a.team >= 0 && static_cast<std::size_t>(a.team) < data_->teams.size()) {
    request.team = data_->teams[static_cast<std::size_t>(a.team)];
  }
  request.text = a.text;
  host.present(request);
}

void MapTriggerSystem::execute(const MapAction& a, const Trig& state, TriggerHost& host) {
  // May be negative. It goes along with each applied effect as trigger_house, whichever house the
  // effect itself targets.
  const int th = trigger_house(state.trigger, host);
  const int player = host.player_house_type();
  using R = TriggerActionRoute;
  const R route = trigger_action_route(a.id, campaign_mode_);
  switch (route) {
    case R::kInternal:
      internal_action(a, state, player, host);
      return;
    case R::kApplyNoHouse:
    case R::kApplyNoHouseAt:
      // The -1 waypoint matters only for kApplyNoHouseAt. Effects on both routes are sent with
      // house -1.
      if (a.team < 0 || (route == R::kApplyNoHouseAt && a.waypoint == -1)) {
        logf("  a%d %s -> no-team/waypoint", a.id, action_label(a.id));
        return;
      }
      apply_effect(a, state, -1, th, host);
      return;
    case R::kApplyHuntHouse: {
      const int house = find_house(a.value, state, host);
      // Stops before the host sees a missing house. The log text can name a6 directly because
      // action 6 is the only one on this route.
      if (house < 0) {
        logf("  a6 AllToHunt house=-1 -> no-house");
        return;
      }
      apply_effect(a, state, house, th, host);
      return;
    }
    case R::kApplyValueHouse:
      // An unresolved house is passed to the host as -1 here, not stopped as on the hunt route.
      apply_effect(a, state, find_house(a.value, state, host), th, host);
      return;
    case R::kApplyPlayer:
      apply_effect(a, state, player, th, host);
      return;
    case R::kApplyTriggerHouse:
      apply_effect(a, state, th, th, host);
      return;
    case R::kApplyBuildHouse:
      if (th < 0) {
        logf("  a125 CreateBuilding -> no-house");
        return;
      }
      apply_effect(a, state, th, th, host);
      return;
    case R::kRecorded:
      log_recorded(a);
      return;
    case R::kPresentRecorded:
      // Only action 113 has its value resolved as a house; the others send -1 as house and keep
      // the raw value in the request.
      present_visual(a, a.id == 113 ? find_house(a.value, state, host) : -1, host);
      log_recorded(a);
      return;
    case R::kPresentUnimplemented:
      present_visual(a, -1, host);
      log_unimplemented(a);
      return;
    case R::kTimerText:
      // Each such action replaces the previous text, and an empty text clears it.
      timer_text_ = a.text;
      log_recorded(a);
      return;
    case R::kUnimplemented:
      log_unimplemented(a);
      return;
  }
}

void MapTriggerSystem::internal_action(const MapAction& a, const Trig& state, int player, TriggerHost& host) {
  const int v = a.value;
  // Used only for logging; an index outside the list shows as "-".
  const char* target_name = a.trigger >= 0 && static_cast<std::size_t>(a.trigger) < data_->triggers.size()
                                ? data_->triggers[static_cast<std::size_t>(a.trigger)].name.c_str()
                                : "-";
  switch (a.id) {
    case 0:
      logf("  a0 None");
      return;
    case 1:
      // The first outcome stands, because later win or lose actions find it non-zero. With v=3,
      // the result is 1 if the player's house is 3 and 2 otherwise.
      if (outcome_ == 0) outcome_ = v == player ? 1 : 2;
      logf("  a1 Win v=%d -> outcome=%d", v, outcome_);
      return;
    case 2:
      // The mirror of action 1: a loss for any house other than the player's gives outcome 1.
      if (outcome_ == 0) outcome_ = v == player ? 2 : 1;
      logf("  a2 Lose v=%d -> outcome=%d", v, outcome_);
      return;
    case 67:
      if (outcome_ == 0) outcome_ = 1;
      logf("  a67 AnnounceWin -> outcome=%d", outcome_);
      return;
    case 68:
      if (outcome_ == 0) outcome_ = 2;
      logf("  a68 AnnounceLose -> outcome=%d", outcome_);
      return;
    case 3: case 13: case 74: case 75: {
      const int h = find_house(v, state, host);
      // Each house has one word of independent bits. From 0, actions 3 and 13 give 3, action 74
      // makes it 7, and 75 brings it back to 3. A house without a word is left alone.
      if (h >= 0 && static_cast<std::size_t>(h) < house_flags_.size()) {
        std::uint32_t& word = house_flags_[static_cast<std::size_t>(h)];
        if (a.id == 3) word |= 1u;
        if (a.id == 13) word |= 2u;
        if (a.id == 74) word |= 4u;
        if (a.id == 75) word &= ~4u;
      }
      logf("  a%d %s house=%d -> %s", a.id, action_label(a.id), h, h >= 0 ? "ok" : "no-house");
      return;
    }
    case 12: {
      const int n = each_state_of(a.trigger, [&](std::size_t i, std::size_t j) {
        // Marking a state done is stronger than disabling it: action 53 sets enabled again but
        // leaves done, so fire_actions still refuses the state.
        instances_[i].trigs[j].done = true;
        return true;
      });
      logf("  a12 DestroyTrigger %s n=%d", target_name, n);
      return;
    }
    case 22:
      logf("  a22 ForceTrigger %s", target_name);
      // Bounds the nesting when triggers force themselves or each other. At the limit the action
      // is still logged but fires nothing.
      if (a.trigger >= 0 && force_depth_ < kMaxForceDepth) {
        ++force_depth_;
        each_state_of(a.trigger, [&](std::size_t i, std::size_t j) {
          fire_actions(instances_[i].trigs[j], host);
          return false;
        });
        --force_depth_;
      }
      return;
    case 53: case 54: {
      // The sign test must come first, as it guards the index. difficulty_ has to be 0 to 2 to fit
      // the three entries.
      const bool allowed = a.trigger >= 0 &&
                           data_->triggers[static_cast<std::size_t>(a.trigger)].difficulty[static_cast<std::size_t>(difficulty_)];
      const int n = each_state_of(a.trigger, [&](std::size_t i, std::size_t j) {
        Trig& s = instances_[i].trigs[j];
        // Disabling ignores the difficulty; only enabling is refused when the trigger type
        // excludes the current one.
        if (a.id == 54) {
          s.enabled = false;
          return true;
        }
        if (!allowed) return false;
        s.enabled = true;
        // The timers restart even when the state was already enabled, so repeating action 53
        // resets them each time.
        reset_timers(s);
        return true;
      });
      logf("  a%d %s %s n=%d", a.id, action_label(a.id), target_name, n);
      return;
    }
    case 70: {
      int n = 0;
      for (Tag& instance : instances_) {
        // Instances already destroyed are passed over, so n counts only those ended by this
        // action. They are marked and not erased, which keeps the positions of the others in
        // instances_.
        if (instance.type != a.tag || instance.destroyed) continue;
        instance.destroyed = true;
        ++n;
      }
      logf("  a70 DestroyTag n=%d", n);
      return;
    }
    case 28: case 29: case 56: case 57:
      // 28 and 56 set a variable, 29 and 57 clear it; the first pair works on globals, the second
      // on locals.
      if (a.id == 28 || a.id == 29) {
        set_global(v, a.id == 28);
      } else {
        set_local(v, a.id == 56);
      }
      logf("  a%d %s idx=%d", a.id, action_label(a.id), v);
      return;
    case 23: case 24: case 25: case 26: case 27:
      mission_timer_action(a);
      return;
    // Each id routed here has a case above. A new internal id needs one as well, or it would do
    // nothing and leave no log line.
    default:
      return;
  }
}

void MapTriggerSystem::mission_timer_action(const MapAction& a) {
  // A start of -1 means stopped, and timer_length_ then holds the frames left. While running, it
  // holds the length counted from timer_start_.
  const bool running = timer_start_ != -1;
  std::int64_t left = timer_length_;
  // Length 900 started at frame 100 leaves 600 at frame 400. A timer that has run out gives 0, not
  // a negative rest.
  if (running) left = std::max<std::int64_t>(0, std::int64_t{timer_length_} - (frame_ - timer_start_));
  const int v = a.value;
  const std::int64_t added = trigger_frames(v);
  switch (a.id) {
    case 23:
      // Resumes a stopped timer with its stored length; a running timer is not restarted.
      if (!running) timer_start_ = frame_;
      break;
    case 24:
      if (running) {
        // The remaining time becomes the stored length, so action 23 can later continue from it.
        timer_length_ = static_cast<std::int32_t>(left);
        timer_start_ = -1;
      }
      break;
    case 25:
      // Restarts from the current frame with the adjusted rest: 600 left plus 300 added is a
      // length of 900 from now. This also starts a stopped timer.
      timer_start_ = frame_;
      timer_length_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(left + added, INT32_MIN, INT32_MAX));
      break;
    case 26:
      timer_start_ = frame_;
      // Taking away more than is left gives length 0, and the timer is left running.
      timer_length_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(left - added, 0, INT32_MAX));
      break;
    // Action 27 is the only id that gets here. It replaces the remaining time with the new length
    // and starts the timer.
    default:
      timer_start_ = frame_;
      timer_length_ = static_cast<std::int32_t>(added);
      break;
  }
  logf("  a%d %s v=%d -> timer start=%ld left=%ld", a.id, action_label(a.id), v, static_cast<long>(timer_start_),
       static_cast<long>(timer_length_));
}

}  // namespace qv7engine
