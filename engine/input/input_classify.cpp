// The cursor action under a point: the one source of truth for the cursor and for what a left
// click does. Reads only.
#include <algorithm>
#include <cstddef>

#include "engine/input/input.h"
#include "engine/input/selected_roles.h"
#include "engine/input/unit_facts.h"
#include "engine/world/building_lookup.h"
#include "engine/world/capture.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

using InputAction = Input::Action;

// One classification: the point's cell, unit and building, computed once, and the routes of
// the rules between them.
class InputClassifier {
 public:
  // Touch tries the building artwork first; the plain pick is the fallback, so a building may be
  // known while `art_hit_` stays false. The rules below rely on these values and don't search the
  // point again.
  InputClassifier(const Input& in, int x, int y, bool shift, bool ctrl, bool alt)
      : in_(in), w_(in.world_), x_(x), y_(y), shift_(shift), ctrl_(ctrl), alt_(alt) {
    in.resolve_ground_cell(x, y, cx_, cy_);
    unit_ = in.unit_under(x, y);
    if (in.mod_touch_) {
      building_ = in.building_art_at(x, y);
      art_hit_ = building_ >= 0;
    }
    if (building_ < 0) building_ = in.pick_building(x, y, false);
    own_ = in.any_own_selected();
  }

  // With a mouse, a unit hit goes straight to the unit rules, or to picking when no own unit is
  // selected. Touch gets there only through the unit's body or with shift held; a near miss
  // prefers the building artwork, and beside a commandable unit it counts as an order to the
  // ground.
  InputAction route() {
    if (unit_ < 0) return own_ ? ground() : nothing();
    if (!in_.mod_touch_ || in_.unit_body_hit(unit_, x_, y_)) return own_ ? unit() : pick();
    // A finger beside a unit's body: what it means depends on what else lies there.
    if (art_hit_) {
      if (own_) return ground();
      // The building wins this tap, so the unit is forgotten; otherwise `nothing` could still
      // offer it as a target for a selected garrison.
      unit_ = -1;
      return nothing();
    }
    if (shift_) return own_ ? unit() : pick();
    if (!own_) return pick();
    if (!in_.commandable(t())) return unit();
    return ground();
  }

 private:
  const Unit& t() const { return w_.units()[static_cast<std::size_t>(unit_)]; }
  const Building& b() const { return w_.buildings()[static_cast<std::size_t>(building_)]; }
  int local() const { return w_.local_house_; }
  bool own_building() const { return building_ >= 0 && b().house == local(); }
  bool factory(int type) const {
    return std::find(in_.factory_types_.begin(), in_.factory_types_.end(), type) != in_.factory_types_.end();
  }

  // The selected units that are commandable, usable and not carried.
  template <class F>
  bool any_qualifying(F&& pred) const {
    const std::vector<Unit>& units = w_.units();
    for (int i : in_.selection_.ids()) {
      // An id beyond the unit table ends the walk, so a selection that outlasts a shorter unit
      // list is not used as an index.
      if (static_cast<std::size_t>(i) >= units.size()) break;
      const Unit& u = units[static_cast<std::size_t>(i)];
      if (in_.commandable(u) && input_unit_usable(u) && !input_unit_carried(u) && pred(u)) return true;
    }
    return false;
  }

  InputAction pick() const {
    if (in_.commandable(t())) return shift_ ? InputAction::toggle_select : InputAction::select;
    return nothing();
  }

  // The rules when no own unit is selected. Own buildings are tested before the rally rule, so a
  // click on one selects it instead of putting the rally point there; a second click on the
  // selected factory makes it primary.
  InputAction nothing() const {
    const int sb = in_.selected_building_;
    const bool sb_live = in_.selected_building_valid();
    if (own_building()) {
      if (sb_live && sb == building_ && factory(b().type)) return InputAction::set_primary;
      return InputAction::select_building;
    }
    // The index must be valid before the building is read. Whether it still stands is a separate
    // question, answered by `sb_live`.
    if (!w_.valid_building(sb)) return InputAction::none;
    const Building& s = w_.buildings()[static_cast<std::size_t>(sb)];
    if (sb_live && factory(s.type)) return InputAction::rally;
    if (!sb_live || !w_.garrison_firing(sb)) return InputAction::none;
    // A firing garrison is selected: it attacks what it is not allied with.
    if (unit_ >= 0 && !w_.are_allied(s.house, t().house)) return InputAction::attack;
    if (building_ < 0) return InputAction::none;
    // The garrison's own building is left out, and so is every building allied with it.
    if (building_ != sb && !w_.are_allied(s.house, b().house)) return InputAction::attack;
    return InputAction::none;
  }

  InputAction ground() const {
    // Ctrl alone forces an attack on whatever lies there, bare ground included. Ctrl with shift
    // attacks a building, but on open ground yields `move`, which the click handler turns into an
    // attack-move.
    if (ctrl_ && !shift_) return InputAction::attack;
    if (ctrl_) return building_ >= 0 ? InputAction::attack : move();
    if (alt_) return move();
    return targets();
  }

  // Ore is tested before buildings, so one selected harvester makes an ore cell mean harvest for
  // the whole selection. `issue_order` tests in the same order; change both together, or the
  // cursor will promise something else than the click does.
  InputAction targets() const {
    if (!in_.selection_.any()) return building_ < 0 ? move() : building();
    const std::vector<Unit>& units = w_.units();
    int h = -1;
    for (int i : in_.selection_.ids()) {
      if (static_cast<std::size_t>(i) >= units.size()) break;
      const Unit& u = units[static_cast<std::size_t>(i)];
      if (u.harvester && in_.commandable(u) && input_unit_usable(u)) {
        h = i;
        break;
      }
    }
    if (h >= 0) {
      if (w_.ore_.has_ore(cx_, cy_)) return InputAction::harvest;
      if (building_ < 0) return mobility();
      if (own_building() && std::find(in_.refinery_types_.begin(), in_.refinery_types_.end(), b().type) !=
                                in_.refinery_types_.end())
        return InputAction::dock;
      return occupy();
    }
    return building_ >= 0 ? occupy() : mobility();
  }

  // One selected unit that can occupy the building is enough. Callers must have a building under
  // the point, because `building` reads it without testing the index.
  InputAction occupy() const {
    const std::vector<Unit>& units = w_.units();
    for (int i : in_.selection_.ids()) {
      if (static_cast<std::size_t>(i) >= units.size()) break;
      if (in_.commandable(units[static_cast<std::size_t>(i)]) && w_.can_occupy(i, building_)) return InputAction::enter;
    }
    return building();
  }

  // Special roles come before ownership: a spy or an engineer that can act on the building decides
  // the result even when tanks are selected with it. A building that is neither own nor enemy
  // falls through to a move.
  InputAction building() const {
    const int spy = first_selected_role(w_, in_.selection_, true);
    if (spy >= 0 && w_.spy_can_infiltrate(spy, building_)) return InputAction::infiltrate;
    const int eng = first_selected_role(w_, in_.selection_, false);
    if (eng >= 0) {
      const int act = w_.engineer_action(eng, building_);
      if (act == kEngineerCapture || act == kEngineerDefuse) return InputAction::capture;
      if (act == kEngineerRepair || act == kEngineerBridge) return InputAction::engineer_repair;
    }
    if (w_.depot_wants(local(), in_.selection_.ids(), building_)) return InputAction::enter;
    // Shift adds units to a selection, and a building can't join one, so the click does nothing.
    if (own_building()) return shift_ ? InputAction::none : InputAction::select_building;
    if (w_.is_enemy(local(), b().house)) return InputAction::attack;
    return mobility();
  }

  // One unit that can move is enough for a move. `nomove` needs at least one qualifying unit and
  // all of them immobile; if none qualifies, the ground under the point decides.
  InputAction mobility() const {
    bool immobile = false;
    const std::vector<Unit>& units = w_.units();
    for (int i : in_.selection_.ids()) {
      if (static_cast<std::size_t>(i) >= units.size()) break;
      const Unit& u = units[static_cast<std::size_t>(i)];
      if (!input_unit_usable(u) || input_unit_carried(u) || !in_.commandable(u)) continue;
      if (!input_unit_immobile(u)) return move();
      immobile = true;
    }
    return immobile ? InputAction::nomove : move();
  }

  InputAction move() const { return in_.cell_walkable(cx_, cy_) ? InputAction::move : InputAction::nomove; }

  // For a unit already in the selection ctrl counts only when a building lies there too, because
  // the click handler won't take a selected unit as its target. Any other unit can be
  // force-attacked.
  InputAction unit() const {
    const Unit& tu = t();
    if (in_.selection_.selected(unit_)) {
      if (ctrl_ && building_ >= 0) return InputAction::attack;
      if (alt_) return move();
      return owner();
    }
    // Tested before ctrl, so even a forced attack is refused while a selected bomber faces a unit
    // that already carries a bomb.
    if (input_unit_has_bomb(tu) && any_qualifying(input_unit_bomber)) return InputAction::nomove;
    if (ctrl_) return InputAction::attack;
    if (alt_) return move();
    // An engineer defuses a bomb on a unit that isn't hostile. Enemy units skip this and are
    // judged by `owner`.
    if (input_unit_has_bomb(tu) && first_selected_role(w_, in_.selection_, false) >= 0 &&
        !w_.is_enemy(local(), tu.house))
      return InputAction::capture;
    return owner();
  }

  // The first selected unit other than `not_this` that is commandable, usable and no transport.
  bool has_boarder(int not_this) const {
    const std::vector<Unit>& units = w_.units();
    for (int i : in_.selection_.ids()) {
      if (static_cast<std::size_t>(i) >= units.size()) break;
      const Unit& u = units[static_cast<std::size_t>(i)];
      if (i != not_this && in_.commandable(u) && input_unit_usable(u) && !input_unit_transport(u)) return true;
    }
    return false;
  }

  // A commandable unit is handled as own, an allied transport may be boarded and an enemy is
  // attacked. Anything else is looked through, and the ground or building beneath it decides.
  InputAction owner() const {
    const Unit& tu = t();
    if (in_.commandable(tu)) return self();
    if (w_.are_allied(local(), tu.house) && input_unit_transport(tu) && has_boarder(-1))
      return can_board(w_, unit_, in_.selection_) ? InputAction::enter : InputAction::nomove;
    if (w_.is_enemy(local(), tu.house)) {
      if (!input_unit_has_bomb(tu)) return InputAction::attack;
      // A bomb is on it already: only units that attach another have nothing to do.
      int users = 0, bombers = 0;
      const std::vector<Unit>& units = w_.units();
      for (int i : in_.selection_.ids()) {
        if (static_cast<std::size_t>(i) >= units.size()) break;
        const Unit& u = units[static_cast<std::size_t>(i)];
        if (!in_.commandable(u) || !input_unit_usable(u)) continue;
        ++users;
        if (input_unit_bomber(u)) ++bombers;
      }
      // Without the test for `users > 0`, a selection with no usable unit would compare 0 with 0
      // and give `nomove`.
      return users > 0 && bombers == users ? InputAction::nomove : InputAction::attack;
    }
    return targets();
  }

  InputAction self() const {
    const Unit& tu = t();
    if (shift_) return InputAction::toggle_select;
    // The selection's flags may cover fewer units than the world holds, so the index is checked
    // before the selected state is asked for.
    if (static_cast<std::size_t>(unit_) < in_.selection_.size()) {
      const bool selected = in_.selection_.selected(unit_);
      if (in_.mod_touch_ && selected) {
        int users = 0;
        const std::vector<Unit>& units = w_.units();
        for (int i : in_.selection_.ids()) {
          if (static_cast<std::size_t>(i) >= units.size()) break;
          const Unit& u = units[static_cast<std::size_t>(i)];
          if (in_.commandable(u) && input_unit_usable(u)) ++users;
        }
        // A tap on one of several selected units moves them there.
        if (users > 1) return move();
      }
      // Deploying comes before boarding: a selected transport with cargo answers `deploy` even
      // when other selected units could get in. `deploy_test_` is optional and is called only when
      // set.
      if (selected && (!tu.cargo.empty() || tu.deploy_fire || tu.deployed ||
                       (in_.deploy_test_ && in_.deploy_test_(tu))))
        return InputAction::deploy;
    }
    // The transport is excluded from its own boarders. If somebody wants in but nobody can be
    // loaded, the answer is `nomove` and not a plain selection.
    if (input_unit_transport(tu) && has_boarder(unit_))
      return can_board(w_, unit_, in_.selection_) ? InputAction::enter : InputAction::nomove;
    return InputAction::select;
  }

  // Both references are borrowed for a single `classify` call; the object must not be kept beyond
  // it.
  const Input& in_;
  const World& w_;
  int x_, y_;
  bool shift_, ctrl_, alt_;
  int cx_ = 0, cy_ = 0;
  int unit_ = -1;
  int building_ = -1;
  bool art_hit_ = false;
  bool own_ = false;
};

}  // namespace

// The modes are tested in a fixed order: superweapon, then placement, then sell or repair. While
// one is active, selection and modifier keys have no influence on the result.
Input::Action Input::classify(int x, int y, bool shift, bool ctrl, bool alt) const {
  if (sw_mode_) return Action::superweapon;
  if (place_type_ >= 0) return Action::place;
  if (base_mode_active()) {
    const int b = pick_building(x, y, mod_touch_);
    const bool own =
        b >= 0 && world_.buildings()[static_cast<std::size_t>(b)].house == world_.local_house_;
    if (base_mode_ == BaseMode::sell) return own ? Action::sell : Action::nosell;
    return own ? Action::repair : Action::norepair;
  }
  return InputClassifier(*this, x, y, shift, ctrl, alt).route();
}

}  // namespace qv7engine
