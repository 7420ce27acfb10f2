// Following the player's selection in the order units joined it, and the mind-control pairs:
// their sounds, the animation pinned over a controlled unit and the control lines.
#include <algorithm>
#include <cstdlib>

#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_state.h"

namespace qv7engine {

namespace {

// Control lines show this many ticks after a capture unless the rules say otherwise.
constexpr int kObserveLineFrames = 20;
// Stands in as the age of a pair with no recorded start tick. It is far above the default line
// time, so such a pair shows its line only through the selection test.
constexpr int kObserveNoControl = 1073741824;

}  // namespace

// Units that left are erased before new ones are appended, so the survivors keep their order. With
// selected_ {7, 2} and flags set for 2, 5 and 9, the result is {2, 5, 9} and newly_selected_ is
// {5, 9}. Units that join in the same call enter by index. The input is kept by pointer, so it
// must outlive later uses of input_.
void Presentation::observe_selection(const PainterInput& input) {
  input_ = &input;
  newly_selected_.clear();
  // The bounds test matters because selected_ holds indices from earlier calls, which may lie past
  // the end of a shorter flag list.
  auto selected = [&](std::int32_t u) {
    return u >= 0 && std::size_t(u) < input.selected.size() && input.selected[std::size_t(u)] != 0;
  };
  std::erase_if(selected_, [&](std::int32_t u) { return !selected(u); });
  for (std::size_t i = 0; i < input.selected.size(); ++i) {
    const auto u = std::int32_t(i);
    if (!input.selected[i] || std::find(selected_.begin(), selected_.end(), u) != selected_.end()) continue;
    selected_.push_back(u);
    newly_selected_.push_back(u);
  }
}

// The first section with a non-empty value wins, in the order listed. An empty result means no
// section sets the key.
std::string Presentation::mind_control_key(const char* key) const {
  for (const char* section : {"AudioVisual", "General", "CombatDamage"}) {
    std::string v = rules_value(section, key);
    if (!v.empty()) return v;
  }
  return {};
}

// Works on differences between the given pairs and controllers_, the map left by the previous
// call. Captures come first, then releases, and the stored state is replaced after both. An early
// return leaves the stored state and the existing links as they were.
void Presentation::observe_mind_control(const World& world,
                                        const std::vector<std::pair<int, int>>& pairs) {
  if (!audio_system_ || !rules_ini_) return;
  const std::vector<Unit>& units = world.units();
  auto valid = [&](int u) { return u >= 0 && std::size_t(u) < units.size(); };
  // One controller per controlled unit: a later pair for the same unit replaces an earlier one.
  // The controller's index is not checked here, so the link loop has to test it.
  std::map<std::int32_t, std::int32_t> now;
  for (const auto& [controller, controlled] : pairs)
    if (valid(controlled)) now[controlled] = controller;
  const int me = g_local_house;
  for (const auto& [u, c] : now) {
    auto was = controllers_.find(u);
    // A unit handed straight from one controller to another does not match here and is treated as
    // a fresh capture.
    if (was != controllers_.end() && was->second == c) continue;
    const Unit& unit = units[std::size_t(u)];
    // unit_owners_ still holds the houses from the previous call, so the sound is requested both
    // when the local house loses the unit and when it gains it. The refresh further down must
    // therefore stay after this loop.
    auto owner = unit_owners_.find(u);
    if ((owner != unit_owners_.end() ? owner->second : -1) == me || unit.house == me)
      audio_.play_at(mind_control_key("DremMindControlSound"), unit.pos_x, unit.pos_y, "mind control");
    const double lift =
        unit.vehicle || unit.flier || (!unit.infantry && !unit.tgt.tgt_type.name.empty()) ? 30 : 25;
    const FxAnimType* t = fx_.type(mind_control_key("ControlledAnimationType"));
    if (t && t->frames >= 1) fx_.attached[u] = {t, 0, lift};
    control_since_[u] = std::int32_t(g_pres_tick);
    if (seen_at(world, unit.cell_x, unit.cell_y))
      fx_.spawn("DREMCNTL", unit.pos_x, unit.pos_y, unit.height, 10, -1);
    ++event_counts_["mind control"];
  }
  for (const auto& [u, c] : controllers_) {
    if (now.count(u)) continue;
    fx_.attached.erase(u);
    control_since_.erase(u);
    // The index can be out of range or the unit dying by now. The overlay and start tick are
    // dropped regardless, but the sound needs a living unit.
    if (valid(u) && units[std::size_t(u)].alive_not_dying()) {
      const Unit& unit = units[std::size_t(u)];
      audio_.play_at(voices_of(unit).mind_cleared_sound, unit.pos_x, unit.pos_y, "mind cleared");
      ++event_counts_["mind cleared"];
    }
  }
  for (std::size_t i = 0; i < units.size(); ++i) unit_owners_[std::int32_t(i)] = units[i].house;
  controllers_ = now;
  // A negative line_frames_ means the rules have not been read yet.
  if (line_frames_ < 0) {
    const std::string v = mind_control_key("MindControlAttackLineFrames");
    line_frames_ = v.empty() ? kObserveLineFrames : std::atoi(v.c_str());
  }
  fx_.links.clear();
  for (const auto& [u, c] : now) {
    const bool picked = std::find(selected_.begin(), selected_.end(), u) != selected_.end() ||
                        std::find(selected_.begin(), selected_.end(), c) != selected_.end();
    auto since = control_since_.find(u);
    const std::int64_t age = since == control_since_.end() ? kObserveNoControl : g_pres_tick - since->second;
    // A pair is drawn while either end is selected, or while it is young. With 20 frames, a
    // capture at tick 100 shows its line through tick 120 and loses it at 121.
    if (!picked && age > line_frames_) continue;
    if (!valid(c)) continue;
    const std::uint32_t colour = house_color(world, units[std::size_t(c)].house);
    fx_.links.push_back({c, u, std::uint8_t(colour >> 24), std::uint8_t(colour >> 16), std::uint8_t(colour >> 8)});
  }
}

}  // namespace qv7engine
