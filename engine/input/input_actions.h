#pragma once
// What the player's input did this frame that others act on: acknowledgement voices, a
// placement or superweapon target, repair, sell and power clicks. The scene copies and resets
// it once per frame.
namespace qv7engine {

// InputActions::order_kind
inline constexpr int kOrderKindMove = 0;
inline constexpr int kOrderKindEnter = 1;
inline constexpr int kOrderKindCapture = 2;
inline constexpr int kOrderKindHarvest = 3;

struct InputActions {
  bool select_ack = false;
  bool order_ack = false;
  bool attack_ack = false;
  int ack_unit = -1;
  bool place_click = false;
  bool place_cancelled = false;
  int place_x = 0, place_y = 0;
  bool sw_target_set = false;
  int sw_target_x = 0, sw_target_y = 0;
  bool repair_click = false;
  int repair_building = -1;
  bool sell_click = false;
  int sell_building = -1;
  bool building_selected = false;
  bool deploy_now = false;
  bool power_click = false;
  int power_building = -1;
  int order_kind = kOrderKindMove;
  bool primary_set = false;
  bool rally_set = false;
  int ack_building = -1;
  int attacked_building = -1;
};

}  // namespace qv7engine
