// What the in-game scene publishes to a play script, in the order its key groups are written: a
// later group that writes a key an earlier one wrote wins, and the numeric probe map comes last
// of all, for keys nothing here wrote.
#include <string>
#include <vector>

#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// The families whose unknown members read 0, replaced at the start of every publication; the
// presentation, garrison and variant groups add their own.
const char* const kZeroFamilies[] = {"units",    "buildings",  "built",     "selected_type",
                                     "harv",     "harvesters", "harv_bales", "can_build",
                                     "cameo",    "cameo_tab",  "moving",    "bad_place"};

}  // namespace

void GameScene::play_probe(qv7play::Probe& probe) {
  probe.scene = probe_page();
  probe.families.clear();
  probe.families.insert(std::begin(kZeroFamilies), std::end(kZeroFamilies));
  probe.texts["mode"] = campaign_ ? "campaign" : "skirmish";
  net_probe(probe);
  probe_audio_counts(probe);
  probe_scene_keys(probe);
  probe_effects(probe);
  probe_voices(probe);
  probe_event_counts(probe);
  probe.nums["houses"] = world_.house_count();
  probe_drawing_counts(probe);
  probe_timer_lines(probe);
  probe_houses(probe);
  probe_view(probe);
  probe_interface(probe);
  probe_outcome(probe);
  probe_power(probe);
  probe_sidebar(probe);
  probe_cameos(probe);
  probe_queues(probe);
  probe_placement(probe);
  probe_base_mode(probe);

  probe.nums["dialog_open"] = 0;
  // Only while up: the menu's abort page publishes the same keys.
  if (confirm_open_) confirm_.play_probe(probe);
  menu_.play_probe(probe);
  save_dialog_.play_probe(probe);
  probe_banner_map(probe);

  // The scene's own keys the driver and the older scripts read.
  probe.nums["frame"] = logic_frame_;
  probe.nums["result"] = match_result_;
  probe.nums["local_house"] = local_house_;
  probe.nums["paused"] = user_paused_ ? 1 : 0;
  probe.nums["replaying"] = replaying_ ? 1 : 0;
  replay_end_probe(probe);

  probe.cell_to_screen = [this](double x, double y, int& sx, int& sy) { return cell_to_screen(x, y, sx, sy); };
  probe.center_on = [this](double x, double y) { center_on(x, y); };
  probe.find_unit = [this](const std::string& spec, double& x, double& y) { return play_find_unit(spec, x, y); };
  probe.find_building = [this](const std::string& spec, double& x, double& y) { return play_find_building_at(spec, x, y); };
  probe.building_cells = [this](const std::string& spec, int& x, int& y, int& w, int& h) {
    return play_building_cells(spec, x, y, w, h);
  };

  probe_garrisons(probe);
  w2_play_probe(probe);
  w5_play_probe(probe);
  r210_play_probe(probe);
  probe_sel_near(probe);

  probe.find_point = [this](const std::string& name, double& x, double& y) { return play_find_point(name, x, y); };
  probe.auto_place_near = [this](int x, int y, int& ox, int& oy) { return auto_place_near(x, y, ox, oy); };
  probe.auto_place = [this](int& x, int& y) { return auto_place(x, y); };
  probe.cheat = [this](const std::vector<std::string>& words) { return play_cheat(words); };
}

std::string GameScene::play_unit_id(const Unit& unit) const {
  if (!unit.roster_id.empty()) return unit.roster_id;
  for (const UnitRoster* roster : {&player_roster_, &ai_roster_})
    for (const UnitTypeDef& entry : roster->types)
      if (entry.combat.image == unit.type_name) return entry.name;
  if (unit.harvester) return unit.chrono_miner ? "CMIN" : "HARV";
  return unit.type_name;
}

}  // namespace qv7engine
