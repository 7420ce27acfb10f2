#pragma once
// The in-game mouse model of one match, bound to its World and camera: it turns clicks and
// drags into selections, cursor modes, camera moves and orders. Orders leave through `emit`;
// results others act on (placement and superweapon clicks, repair, sell and power clicks,
// acknowledgements) are written into `actions_`, which the scene takes once per frame. Keys are
// the scene's: its hotkeys call the team, camera and order operations below.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/commands/command.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_event.h"
#include "engine/input/selection.h"
#include "engine/world/iso_project.h"

namespace qv7engine {

class World;
struct Unit;

class Input {
 public:
  enum class BaseMode : int { none = 0, repair = 1, sell = 2, power = 3 };

  // What a left click at a point would do.
  enum class Action : int {
    none = 0,
    select = 1,
    toggle_select = 2,
    select_building = 3,
    move = 4,
    nomove = 5,
    attack = 6,
    enter = 7,
    deploy = 8,
    harvest = 9,
    dock = 10,
    capture = 11,
    engineer_repair = 12,
    infiltrate = 13,
    rally = 14,
    set_primary = 15,
    place = 16,
    superweapon = 17,
    repair = 18,
    norepair = 19,
    sell = 20,
    nosell = 21,
  };

  Input(World& world, Camera& camera, int canvas_w, int canvas_h);

  // ---- Events ---------------------------------------------------------------------------
  // Prunes the selection, then handles the event.
  void handle(const InputEvent& ev);
  void handle_original(const InputEvent& ev);

  // ---- Cursor actions --------------------------------------------------------------------
  static const char* action_name(Action a);
  Action action_at(int x, int y) const;
  Action classify(int x, int y, bool shift, bool ctrl, bool alt) const;

  // ---- Modes -----------------------------------------------------------------------------
  void begin_placement(int type, int w, int h);
  void cancel_placement();
  void set_repair_mode(int on) { set_mode_(BaseMode::repair, on); }
  void set_sell_mode(int on) { set_mode_(BaseMode::sell, on); }
  void set_power_mode(int on) { set_mode_(BaseMode::power, on); }
  // `on` below 0 toggles, 0 switches off, above 0 switches on.
  void set_mode_(BaseMode mode, int on);
  // Cancels a placement, else a base mode, else the armed superweapon; false when none was on.
  bool cancel_one_mode();
  void right_click_cancel();
  void deselect_all();
  void clear_cursor_modes();

  // ---- Orders from clicks ----------------------------------------------------------------
  void emit(Command cmd);
  void left_click_original(int x, int y, bool shift, uint32_t time_ms);
  void issue_order(int x, int y);
  void commit_click(int x, int y, bool toggle);
  void commit_box(bool add);
  void commit_double(int x, int y);
  bool commit_factory_click(int x, int y);

  // ---- Selection, teams and orders without a target ---------------------------------------
  void sync_groups();
  void group_create(int n);
  void group_add_select(int n);
  void group_select(int n, uint32_t time_ms);
  void group_center(int n);
  bool type_select();
  void stop_selected();
  void scatter_selected();
  void guard_selected();

  // ---- Camera ----------------------------------------------------------------------------
  void clamp_camera();
  void pan(int dx, int dy);
  void set_view_limits(int x0, int y0, int x1, int y1);
  void set_viewport(int w, int h);
  void center_on_cell(double cx, double cy, int level);
  void center_on_selection();

  // ---- Hit tests -------------------------------------------------------------------------
  void unit_ground_px(const Unit& u, int& sx, int& sy) const;
  int unit_under(int x, int y) const;
  bool unit_body_hit(int unit, int x, int y) const;
  int pick_building(int x, int y, bool use_art) const;
  int building_art_at(int x, int y) const;
  void resolve_ground_cell(int x, int y, int& cx, int& cy) const;
  void placement_cell(int& cx, int& cy) const;
  bool selection_box(int& x0, int& y0, int& x1, int& y1) const;
  bool box_has_own_unit() const;
  int lowest_selected() const;
  bool any_own_selected() const;
  bool selected_building_valid() const;
  bool cell_walkable(int cx, int cy) const;
  // May the local player order this unit: own, no local house, or a house sharing control.
  bool commandable(const Unit& u) const;

  // ---- State -----------------------------------------------------------------------------
  World& world_;
  Camera& camera_;
  bool quit_requested_ = false;
  Selection selection_;
  OrderRules order_rules_;
  std::function<void(Command)> sink_;
  InputActions actions_;
  bool left_down_ = false;
  bool dragging_ = false;
  bool down_shift_ = false;
  int down_x_ = 0, down_y_ = 0;
  int cursor_x_ = 0, cursor_y_ = 0;
  uint32_t last_click_time_ = 0;
  int last_click_x_ = 0, last_click_y_ = 0;
  int touch_tapped_unit_ = 0;
  double deploy_delay_ = -1.0;
  int place_type_ = -1;
  int place_w_ = 1, place_h_ = 1;
  bool sw_mode_ = false;
  int sw_type_ = 0;
  int sw_phase_ = 0;
  BaseMode base_mode_ = BaseMode::none;
  int own_buildings_ = 0;
  std::vector<int> refinery_types_;
  std::vector<int> factory_types_;
  std::vector<int> barracks_types_;
  std::vector<int> war_factory_types_;
  int selected_building_ = -1;
  std::vector<int> building_purposes_;
  double spy_steal_fraction_ = 0.5;
  int spy_blackout_frames_ = 1000;
  bool mod_shift_ = false, mod_ctrl_ = false, mod_alt_ = false, mod_touch_ = false;
  bool right_down_ = false;
  bool right_dragging_ = false;
  int pan_last_x_ = 0, pan_last_y_ = 0;
  int right_down_x_ = 0, right_down_y_ = 0;
  std::vector<int> teams_;
  int last_team_ = 0;
  uint32_t last_team_time_ = 0;
  std::function<bool(const Unit&)> deploy_test_;
  std::function<bool(int building, int x, int y)> art_hit_test_;
  int canvas_w_ = 0, canvas_h_ = 0;
  int cam_min_x_ = 0, cam_max_x_ = 0, cam_min_y_ = 0, cam_max_y_ = 0;

 private:
  bool base_mode_active() const;
  bool is_factory_type(int type) const;
  void reset_camera_limits();
  void ack_selection();
  // The first selected harvester that is commandable and usable, or -1.
  int first_selected_harvester() const;
  bool any_selected_usable() const;
  // The order for the selection at a building: garrison, depot, spies, engineers or an attack on a building.
  bool issue_building_order(int building, const std::vector<int>& selected);
};

}  // namespace qv7engine
