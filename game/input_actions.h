// What the player's input did in one frame, as the presentation answers it with voices and
// announcements.
#pragma once

namespace qv7engine {

struct InputActions {
  bool selected = false;         // units were selected
  bool order_given = false;      // an order was acknowledged
  bool attack_given = false;     // an attack order was acknowledged
  int unit = -1;                 // the unit the action refers to
  bool repair_clicked = false;
  int order_kind = 0;            // 0 move, 1 enter, 2 capture, 3 harvest, 4 special, 5 deploy
  int attack_building = -1;      // the building an attack order targets
  bool primary_set = false;      // a primary building was chosen
  bool rally_set = false;        // a rally point was set
};

}  // namespace qv7engine
