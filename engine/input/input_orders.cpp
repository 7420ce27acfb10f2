// Clicks on the map become selections and commands; every command leaves through `emit`.
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "engine/commands/apply_command.h"
#include "engine/commands/command_host.h"
#include "engine/input/input.h"
#include "engine/input/selected_roles.h"
#include "engine/input/unit_facts.h"
#include "engine/world/building_lookup.h"
#include "engine/world/mission.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Two mouse clicks this close in time and space are a double click; taps get more room.
constexpr uint32_t kOrdersDoubleClickMs = 400;
constexpr int kOrdersDoubleClickPx = 6;
constexpr uint32_t kOrdersDoubleTapMs = 500;
constexpr int kOrdersDoubleTapPx = 32;
// A tap on a deployable unit deploys after this long unless a second tap comes.
constexpr double kOrdersTouchDeployDelay = 0.5;

// Commands applied without a scene still need the order rules (spies, primary groups).
class RulesHost : public CommandHost {
 public:
  // Keeps only a reference to the rules, so the host must not outlive them; `emit` creates one on
  // the stack for each command.
  explicit RulesHost(const OrderRules& rules) : rules_(rules) {}
  const OrderRules* order_rules() override { return &rules_; }

 private:
  const OrderRules& rules_;
};

bool orders_near(uint32_t last, uint32_t now, uint32_t ms, int lx, int ly, int x, int y, int px) {
  // A last time of 0 means there is no click to pair with. The unsigned subtraction stays right
  // when the millisecond counter wraps. Limits are inclusive: after a click at 1000 a mouse click
  // at 1400 still pairs, one at 1401 doesn't.
  return last != 0 && now - last <= ms && std::abs(x - lx) <= px && std::abs(y - ly) <= px;
}

}  // namespace

// With a sink the command is handed on and its house is left for the receiver to see to. Without
// one it is stamped with the local house and applied at once, so the world may have changed when
// this returns; callers must read any old state they need beforehand.
void Input::emit(Command cmd) {
  if (sink_) {
    sink_(std::move(cmd));
    return;
  }
  cmd.house = static_cast<std::int8_t>(world_.local_house_);
  RulesHost host(order_rules_);
  apply_command(world_, cmd, &host);
}

bool Input::is_factory_type(int type) const {
  return std::find(factory_types_.begin(), factory_types_.end(), type) != factory_types_.end();
}

void Input::ack_selection() {
  const int lowest = lowest_selected();
  // With nothing selected the actions stay as they are, so clearing a selection asks for no voice.
  if (lowest < 0) return;
  actions_.select_ack = true;
  actions_.ack_unit = lowest;
}

// Looks at usability alone, not at who may command the unit, so it is a weaker test than
// `any_own_selected`.
bool Input::any_selected_usable() const {
  const std::vector<Unit>& units = world_.units();
  for (int i : selection_.ids()) {
    if (static_cast<std::size_t>(i) >= units.size()) break;
    if (input_unit_usable(units[static_cast<std::size_t>(i)])) return true;
  }
  return false;
}

int Input::first_selected_harvester() const {
  const std::vector<Unit>& units = world_.units();
  for (int i : selection_.ids()) {
    if (static_cast<std::size_t>(i) >= units.size()) break;
    const Unit& u = units[static_cast<std::size_t>(i)];
    if (u.harvester && commandable(u) && input_unit_usable(u)) return i;
  }
  return -1;
}

// Runs in three steps: `classify` names the action, the touch rules may turn it into a selection
// or a double tap, and the switch carries it out. Selections are changed here through the commit
// functions, while orders go out as commands.
void Input::left_click_original(int x, int y, bool shift, uint32_t time_ms) {
  Action a = classify(x, y, shift, mod_ctrl_, mod_alt_);
  // A click at time 0 is stored as 1, because 0 stands for no earlier click.
  const uint32_t t = time_ms == 0 ? 1 : time_ms;
  bool double_click = false;
  auto remember_click = [&] {
    last_click_x_ = x;
    last_click_y_ = y;
    last_click_time_ = t;
  };
  if (!mod_touch_) {
    double_click = orders_near(last_click_time_, time_ms, kOrdersDoubleClickMs, last_click_x_, last_click_y_, x, y,
                               kOrdersDoubleClickPx);
    // A mouse click drops what an earlier tap left behind, including a deploy that is still
    // waiting; -1.0 means none is pending.
    touch_tapped_unit_ = 0;
    deploy_delay_ = -1.0;
  } else {
    const bool double_tap = orders_near(last_click_time_, time_ms, kOrdersDoubleTapMs, last_click_x_, last_click_y_,
                                        x, y, kOrdersDoubleTapPx);
    const int h = unit_under(x, y);
    const bool own = h >= 0 && commandable(world_.units()[static_cast<std::size_t>(h)]);
    if (!own) {
      touch_tapped_unit_ = 0;
      deploy_delay_ = -1.0;
    } else if (a == Action::select || a == Action::deploy) {
      deploy_delay_ = -1.0;
      // The first tap may have selected the unit, after which `classify` answers `deploy` for the
      // second. The remembered tap turns that back into a selection of the whole type: tap at 1000
      // selects, tap at 1300 on the same deployable unit selects all of its kind.
      if ((double_tap && touch_tapped_unit_ == 1) || (double_tap && a == Action::select)) {
        a = Action::select;
        double_click = true;
      } else {
        touch_tapped_unit_ = 1;
        remember_click();
        // A first tap that selects is finished here. A first tap on `deploy` goes on to the
        // switch, which starts the delay.
        if (a == Action::select) {
          selected_building_ = -1;
          commit_click(x, y, false);
          return;
        }
      }
    } else if ((a == Action::move || a == Action::nomove) && unit_body_hit(h, x, y)) {
      // With several units selected, a tap on one of them is classified as a move. The first tap
      // still gives that order; a second in time selects the type instead. The body test keeps
      // taps merely near the unit out of this.
      if (!shift && double_tap && touch_tapped_unit_ == 1) {
        selected_building_ = -1;
        deploy_delay_ = -1.0;
        a = Action::select;
        double_click = true;
      } else {
        touch_tapped_unit_ = 1;
        remember_click();
        deploy_delay_ = -1.0;
      }
    } else {
      touch_tapped_unit_ = 0;
      deploy_delay_ = -1.0;
    }
  }
  switch (a) {
    case Action::none:
      return;
    case Action::select:
      // Units and a building are not selected together: choosing units drops the building, and
      // choosing a building clears the units.
      selected_building_ = -1;
      if (double_click) {
        commit_double(x, y);
        // Forgetting the click keeps a third quick one from counting as another double click.
        last_click_time_ = 0;
        touch_tapped_unit_ = 0;
      } else {
        commit_click(x, y, false);
        remember_click();
      }
      return;
    case Action::toggle_select:
      selected_building_ = -1;
      commit_click(x, y, true);
      return;
    case Action::select_building:
    case Action::set_primary: {
      const int b = pick_building(x, y, mod_touch_);
      if (b < 0) return;
      if (a == Action::set_primary) {
        commit_factory_click(x, y);
      } else if (is_factory_type(world_.buildings()[static_cast<std::size_t>(b)].type)) {
        // `commit_factory_click` treats a click on the already selected factory as a request to
        // make it primary. Clearing the index first makes sure this action only selects.
        selected_building_ = -1;
        commit_factory_click(x, y);
      } else {
        selected_building_ = b;
        selection_.clear();
      }
      actions_.building_selected = true;
      last_click_time_ = 0;
      return;
    }
    // Ctrl with shift on passable ground gives an attack-move. Alt sends a plain move straight to
    // the cell, past the target rules of `issue_order`, so units can be sent to a spot where an
    // enemy stands. Without either, the resolver decides.
    case Action::move:
    case Action::nomove: {
      int mission = kMissionMove;
      if (shift && mod_ctrl_ && a == Action::move) {
        mission = kMissionAttackMove;
      } else if (!mod_alt_) {
        issue_order(x, y);
        return;
      }
      int cx = 0, cy = 0;
      resolve_ground_cell(x, y, cx, cy);
      // The two targets have different roles: attack and enter missions fill the first, while a
      // move leaves it empty and puts its destination in the second.
      emit(make_mega(world_, selection_.ids(), static_cast<std::int8_t>(mission), Target{}, Target::cell(cx, cy)));
      actions_.order_ack = true;
      actions_.ack_unit = lowest_selected();
      return;
    }
    case Action::attack: {
      const int u = unit_under(x, y);
      const int b = pick_building(x, y, mod_touch_);
      if (!mod_ctrl_) {
        // A real enemy goes to the order resolver, which knows spies, engineers and garrisons.
        const int owner = u >= 0   ? world_.units()[static_cast<std::size_t>(u)].house
                          : b >= 0 ? world_.buildings()[static_cast<std::size_t>(b)].house
                                   : -1;
        if ((u < 0 && b < 0) || (u >= 0 && selection_.selected(u)) || world_.is_enemy(world_.local_house_, owner)) {
          issue_order(x, y);
          return;
        }
      }
      Target target;
      // A forced attack takes a unit that isn't selected, then a building, then the bare cell.
      // Skipping selected units stops the selection from being ordered to fire on one of its own.
      if (u >= 0 && !selection_.selected(u)) {
        target = Target::unit(world_, u);
      } else if (b >= 0) {
        target = Target::building(b);
      } else {
        int cx = 0, cy = 0;
        resolve_ground_cell(x, y, cx, cy);
        target = Target::cell(cx, cy);
      }
      emit(make_mega(world_, selection_.ids(), static_cast<std::int8_t>(kMissionAttack), target, Target{}));
      actions_.attack_ack = true;
      actions_.ack_unit = lowest_selected();
      return;
    }
    case Action::deploy:
      if (mod_touch_) {
        // This only arms the timer. A second tap on the unit in time sets it back to -1.0 above
        // and selects the type instead.
        deploy_delay_ = kOrdersTouchDeployDelay;
      } else {
        actions_.deploy_now = true;
      }
      return;
    default:
      // Actions such as harvest, dock, enter or rally carry no target with them; `issue_order`
      // works it out again from the point. Its rules must therefore agree with the classifier's.
      issue_order(x, y);
      return;
  }
}

// A plain click on something that can't be commanded clears the selection, while a toggling one
// leaves it alone, so a missed shift-click loses nothing.
void Input::commit_click(int x, int y, bool toggle) {
  const int u = unit_under(x, y);
  if (u >= 0 && commandable(world_.units()[static_cast<std::size_t>(u)])) {
    if (toggle) {
      selection_.set(u, !selection_.selected(u));
    } else {
      selection_.only(u);
    }
  } else if (!toggle) {
    selection_.clear();
  }
  ack_selection();
}

// With `add` the box only sets flags: a unit that was already selected stays so and is not toggled
// off.
void Input::commit_box(bool add) {
  if (!add) selection_.clear();
  const int x0 = std::min(down_x_, cursor_x_), x1 = std::max(down_x_, cursor_x_);
  const int y0 = std::min(down_y_, cursor_y_), y1 = std::max(down_y_, cursor_y_);
  const std::vector<Unit>& units = world_.units();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!commandable(u) || !input_unit_usable(u) || input_unit_carried(u)) continue;
    int sx = 0, sy = 0;
    unit_ground_px(u, sx, sy);
    if (sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1) selection_.set(static_cast<int>(i), true);
  }
  ack_selection();
}

void Input::commit_double(int x, int y) {
  const int picked = unit_under(x, y);
  // If the unit has gone from under the point, the selection is kept as it was; it is cleared only
  // after a commandable unit is found.
  if (picked < 0) return;
  const std::vector<Unit>& units = world_.units();
  const Unit& p = units[static_cast<std::size_t>(picked)];
  if (!commandable(p)) return;
  const std::string type = p.type_name;
  selection_.clear();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!commandable(u) || u.type_name != type || !input_unit_usable(u) || input_unit_carried(u)) continue;
    int sx = 0, sy = 0;
    unit_ground_px(u, sx, sy);
    // Only units whose ground point is on the canvas join, so a double click doesn't select units
    // out of view.
    if (sx >= 0 && sx < canvas_w_ && sy >= 0 && sy < canvas_h_) selection_.set(static_cast<int>(i), true);
  }
  ack_selection();
}

// The first click on an own factory selects it and a click on the selected one makes it primary.
// Anything else drops the building selection and returns false.
bool Input::commit_factory_click(int x, int y) {
  const int b = pick_building(x, y, mod_touch_);
  if (b >= 0) {
    const Building& bd = world_.buildings()[static_cast<std::size_t>(b)];
    if (bd.house == world_.local_house_ && building_standing(bd) && is_factory_type(bd.type)) {
      if (b == selected_building_) {
        // Read before `emit`, which may apply the command at once and change the flag. The
        // acknowledgement is given only when the factory wasn't primary already.
        const bool was_primary = bd.primary;
        emit(make_building_event(EventType::Primary, b));
        if (!was_primary) {
          actions_.primary_set = true;
          actions_.ack_building = b;
        }
      } else {
        selected_building_ = b;
        selection_.clear();
      }
      return true;
    }
  }
  selected_building_ = -1;
  return false;
}

// The rules are tried in order and nearly all return once they have acted, so their order is their
// priority. An enemy unit beats ore, ore beats a refinery, a unit that can be helped or boarded
// beats a building, and moving is what remains.
void Input::issue_order(int x, int y) {
  // Both values are reset first, because several branches don't set them and would otherwise
  // report the kind or building of an earlier order.
  actions_.order_kind = kOrderKindMove;
  actions_.attacked_building = -1;
  const std::vector<int> sel = selection_.ids();
  const int local = world_.local_house_;
  // 1. A selected building: a firing garrison attacks, a factory takes a rally point.
  if (selected_building_ >= 0) {
    if (!selected_building_valid()) {
      // The building has gone since it was selected; the click then goes on as an ordinary order
      // for the selected units.
      selected_building_ = -1;
    } else {
      const int sb = selected_building_;
      const Building& s = world_.buildings()[static_cast<std::size_t>(sb)];
      // The garrison takes the click only when no units are selected; with units it falls through
      // to the rules below.
      if (world_.garrison_firing(sb) && sel.empty()) {
        Target target;
        const int u = unit_under(x, y);
        const int b = pick_building(x, y, mod_touch_);
        if (u >= 0 &&
            !world_.are_allied(s.house, world_.units()[static_cast<std::size_t>(u)].house)) {
          target = Target::unit(world_, u);
        } else if (b >= 0 && b != sb &&
                   !world_.are_allied(s.house,
                                      world_.buildings()[static_cast<std::size_t>(b)].house)) {
          target = Target::building(b);
        }
        // A click on nothing it may attack sends no command, yet still returns, so a garrison's
        // click doesn't reach the unit rules.
        if (target.kind != Target::kNone) {
          Command c = make_building_event(EventType::MegaMission, sb);
          c.mission = static_cast<std::int8_t>(kMissionAttack);
          c.tarcom = target;
          emit(std::move(c));
          actions_.attack_ack = true;
        }
        return;
      }
      // The rally point goes to the resolved cell whatever stands on it, because this returns
      // before enemies and buildings are looked at.
      if (is_factory_type(s.type)) {
        int cx = 0, cy = 0;
        resolve_ground_cell(x, y, cx, cy);
        Command c = make_building_event(EventType::Archive, sb);
        c.tarcom = Target::cell(cx, cy);
        emit(std::move(c));
        actions_.rally_set = true;
        actions_.ack_building = sb;
        return;
      }
    }
  }
  const std::vector<Unit>& units = world_.units();
  // 2. An enemy unit under the point.
  const int u = unit_under(x, y);
  // Needs at least one usable unit; otherwise an attack would be acknowledged with nobody to carry
  // it out.
  if (u >= 0 && world_.is_enemy(local, units[static_cast<std::size_t>(u)].house) &&
      any_selected_usable()) {
    emit(make_mega(world_, sel, static_cast<std::int8_t>(kMissionAttack), Target::unit(world_, u), Target{}));
    actions_.attack_ack = true;
    actions_.ack_unit = lowest_selected();
    return;
  }
  // 3. The cell and the building under the point.
  int cx = 0, cy = 0;
  resolve_ground_cell(x, y, cx, cy);
  const int b = pick_building(x, y, mod_touch_);
  const Building* bd = b >= 0 ? &world_.buildings()[static_cast<std::size_t>(b)] : nullptr;
  // Sends the whole selection under one enter command, whether the target is a refinery or a
  // transport.
  auto enter = [&](Target target) {
    emit(make_mega(world_, sel, static_cast<std::int8_t>(kMissionEnter), target, Target{}));
    actions_.order_ack = true;
    actions_.ack_unit = lowest_selected();
    actions_.order_kind = kOrderKindEnter;
  };
  // 4. Harvesters harvest the ore or dock at an own refinery; the others move along.
  if (first_selected_harvester() >= 0) {
    if (world_.ore_.has_ore(cx, cy)) {
      // Units that are unusable or carried join neither list. With 3, 5 and 8 selected and only 5
      // a harvester, 5 is told to harvest the cell and 3 and 8 move to it.
      std::vector<int> harvesters, rest;
      for (int i : sel) {
        if (static_cast<std::size_t>(i) >= units.size()) break;
        const Unit& su = units[static_cast<std::size_t>(i)];
        if (!input_unit_usable(su) || input_unit_carried(su)) continue;
        (su.harvester && commandable(su) ? harvesters : rest).push_back(i);
      }
      emit(make_mega(world_, harvesters, static_cast<std::int8_t>(kMissionHarvest), Target::cell(cx, cy), Target{}));
      if (!rest.empty()) {
        emit(make_mega(world_, rest, static_cast<std::int8_t>(kMissionMove), Target{}, Target::cell(cx, cy)));
        actions_.order_ack = true;
        actions_.ack_unit = lowest_selected();
      }
      // Runs after the block for the others so that the harvester's voice wins: in a mixed group
      // `ack_unit` is first the lowest selected unit and then the first harvester.
      if (!harvesters.empty()) {
        actions_.order_ack = true;
        actions_.order_kind = kOrderKindHarvest;
        actions_.ack_unit = harvesters.front();
      }
      return;
    }
    if (bd && bd->house == local && building_standing(*bd) &&
        std::find(refinery_types_.begin(), refinery_types_.end(), bd->type) !=
            refinery_types_.end()) {
      enter(Target::building(b));
      return;
    }
  }
  // 5. A unit under the point: defuse its bomb, or board it.
  if (u >= 0) {
    const Unit& t = units[static_cast<std::size_t>(u)];
    // An enemy unit has normally been attacked above, so this serves own, allied and neutral ones.
    // Only the first fitting engineer is sent; the rest of the selection keeps its orders.
    if (input_unit_has_bomb(t)) {
      for (int i : sel) {
        if (static_cast<std::size_t>(i) >= units.size()) break;
        const Unit& su = units[static_cast<std::size_t>(i)];
        if (!input_unit_usable(su) || input_unit_carried(su) || !commandable(su) || !world_.unit_is_engineer(i)) continue;
        emit(make_mega(world_, {i}, static_cast<std::int8_t>(kMissionCapture), Target::unit(world_, u), Target{}));
        actions_.order_ack = true;
        actions_.ack_unit = i;
        return;
      }
    }
    // One selected unit that could board is enough to send the whole selection. Without one, a
    // click on a transport goes on to the building and ground rules.
    if ((commandable(t) || world_.are_allied(local, t.house)) && input_unit_transport(t)) {
      for (int i : sel) {
        if (static_cast<std::size_t>(i) >= units.size()) break;
        const Unit& su = units[static_cast<std::size_t>(i)];
        if (i != u && commandable(su) && input_unit_usable(su) && !input_unit_transport(su)) {
          enter(Target::unit(world_, u));
          return;
        }
      }
    }
  }
  // 6. A building under the point.
  if (b >= 0 && issue_building_order(b, sel)) return;
  // 7. The ground.
  if (sel.empty()) return;
  // Also reached when a building under the point has no use for the selection, such as an allied
  // one: the units then move to the cell.
  emit(make_mega(world_, sel, static_cast<std::int8_t>(kMissionMove), Target{}, Target::cell(cx, cy)));
  actions_.order_ack = true;
  actions_.ack_unit = lowest_selected();
}

// Returns true when a command was sent. On false nothing has been emitted and the caller turns the
// click into a move. `b` must be a valid index, as it is used without a check.
bool Input::issue_building_order(int b, const std::vector<int>& sel) {
  const int local = world_.local_house_;
  const Building& bd = world_.buildings()[static_cast<std::size_t>(b)];
  // Occupying and the depot come before the special roles, and the whole selection gets the order
  // even if only some of its units can use the building.
  if (world_.group_occupy_count(local, sel, b) > 0 || world_.depot_wants(local, sel, b)) {
    emit(make_mega(world_, sel, static_cast<std::int8_t>(kMissionEnter), Target::building(b), Target{}));
    actions_.order_ack = true;
    actions_.ack_unit = lowest_selected();
    actions_.order_kind = kOrderKindEnter;
    return true;
  }
  const std::vector<Unit>& units = world_.units();
  // Each usable unit lands in exactly one list. A spy or engineer that can do nothing with this
  // building goes to `rest` and is treated like any other unit.
  std::vector<int> spies, engineers, rest;
  for (int i : sel) {
    if (static_cast<std::size_t>(i) >= units.size()) break;
    const Unit& su = units[static_cast<std::size_t>(i)];
    if (!input_unit_usable(su) || input_unit_carried(su) || !commandable(su)) continue;
    if (world_.unit_is_spy(i) && world_.spy_can_infiltrate(i, b)) {
      spies.push_back(i);
    } else if (world_.unit_is_engineer(i) && world_.engineer_action(i, b) != 0) {
      engineers.push_back(i);
    } else {
      rest.push_back(i);
    }
  }
  const bool enemy = world_.is_enemy(local, bd.house);
  // Up to three commands may leave for one click. On an enemy building with a spy 2, an engineer 4
  // and a tank 7: 2 sabotages, 4 captures and 7 attacks.
  if (!spies.empty() || !engineers.empty()) {
    if (!spies.empty()) {
      emit(make_mega(world_, spies, static_cast<std::int8_t>(kMissionSabotage), Target::building(b), Target{}));
      actions_.order_kind = kOrderKindEnter;
    }
    if (!engineers.empty()) {
      emit(make_mega(world_, engineers, static_cast<std::int8_t>(kMissionCapture), Target::building(b), Target{}));
      // Set after the spies' value, so in a mixed group the order counts as a capture, in line
      // with the engineer being the one that answers.
      actions_.order_kind = kOrderKindCapture;
    }
    actions_.order_ack = true;
    actions_.ack_unit = engineers.empty() ? spies.front() : engineers.front();
    // Units without a special role attack only an enemy building; at any other they get no order
    // from this click.
    if (!rest.empty() && enemy)
      emit(make_mega(world_, rest, static_cast<std::int8_t>(kMissionAttack), Target::building(b), Target{}));
    return true;
  }
  if (any_selected_usable() && enemy) {
    emit(make_mega(world_, sel, static_cast<std::int8_t>(kMissionAttack), Target::building(b), Target{}));
    actions_.attack_ack = true;
    actions_.ack_unit = lowest_selected();
    // Only a plain attack records the building. The attack sent along with spies or engineers
    // above leaves it at -1.
    actions_.attacked_building = b;
    return true;
  }
  return false;
}

}  // namespace qv7engine
