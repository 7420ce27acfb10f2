// What the in-game scene publishes to a play script, in the order its key groups are written: a
// later group that writes a key an earlier one wrote wins, and the numeric probe map comes last
// of all, for keys nothing here wrote. Each group names the prefixes of the keys it writes, so
// that a probe taken for a few keys fills only the groups that could answer them; what a report
// carries over from earlier frames the scene keeps after each update, not the probe.
#include <algorithm>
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

// A member group's fill as a plain function: the table mixes them with a few keys of its own.
template <auto Group>
void probe_group_fill(GameScene& scene, qv7play::Probe& probe) {
  (scene.*Group)(probe);
}

}  // namespace

// Table order is part of the result: play_probe runs the groups top to bottom, so moving a row can
// change which value survives. Both "net" and "scene_keys" list "cam_x", for example; a probe that
// wants it runs both, and whatever the later row writes stays. A group that starts writing a new
// key needs a matching prefix in its row, or a probe taken for that key alone may skip the group.
const std::vector<GameScene::ProbeGroup>& GameScene::probe_groups() {
  // Built once, on the first call, and shared by every scene: no row captures a scene, each fill
  // gets it as an argument.
  static const std::vector<ProbeGroup> groups = {
      {"mode",
       {"mode"},
       [](GameScene& s, qv7play::Probe& p) { p.texts["mode"] = s.campaign_ ? "campaign" : "skirmish"; }},
      {"net",
       {"allies_allowed", "ally", "beacon", "cam_x", "cam_y", "can_observe", "chat_", "defeated", "dip_",
        "explored_pct", "game_over", "listener", "mode_rules", "mouse_present", "net", "observer", "player_name",
        "radar_on", "rule(", "sim_frame", "text_input_active"},
       &probe_group_fill<&GameScene::net_probe>},
      {"audio_counts", {"snd(", "why(", "eva(", "evareq("}, &probe_group_fill<&GameScene::probe_audio_counts>},
      {"scene_keys",
       {"anim_tick", "cam_x", "cam_y", "credits", "follow_unit", "hidden_marked", "hotkeys_version", "load_art",
        "loaded_", "music_track", "playfield_w", "saves_indicated", "screencap", "tooltip"},
       &probe_group_fill<&GameScene::probe_scene_keys>},
      {"effects",
       {"ambient_live", "beams_", "corpses", "death_anims", "first_selected", "fx_", "iprone", "iseq(", "mc_pairs",
        "pres(", "proj_last", "projectiles", "sinking_hulls", "unloading_drawn", "veh_explosions"},
       &probe_group_fill<&GameScene::probe_effects>},
      {"voices", {"voice("}, &probe_group_fill<&GameScene::probe_voices>},
      {"event_counts", {"radar_pings", "sw_bolt", "sw_strikes"}, &probe_group_fill<&GameScene::probe_event_counts>},
      {"houses_count", {"houses"}, [](GameScene& s, qv7play::Probe& p) { p.nums["houses"] = s.world_.house_count(); }},
      {"drawing_counts", {"hover_unit", "tile_"}, &probe_group_fill<&GameScene::probe_drawing_counts>},
      {"timer_lines", {"timer_"}, &probe_group_fill<&GameScene::probe_timer_lines>},
      {"houses",
       {"ai", "bad_place(", "blackout", "buildings", "built(", "carried(", "combatant", "country", "defeated", "free",
        "harv", "house_", "hp_lost", "income", "mine_spawned", "moving(", "ore_", "sel_attack_cell", "sel_body",
        "sel_cx", "sel_cy", "sel_damage", "sel_moving", "sel_occupier", "sel_occupy_target", "sel_rof_cool",
        "sel_target", "sel_turret", "sel_wall", "selected", "side", "sw", "team", "udisguised", "uhp", "units",
        "urank", "urof", "weapon_"},
       &probe_group_fill<&GameScene::probe_houses>},
      {"view",
       {"cam_cell_", "cam_own_dist", "ctl_", "local_explored", "own_", "terrain_drawn"},
       &probe_group_fill<&GameScene::probe_view>},
      {"interface",
       {"cam_cell_", "cameo_menu", "home_", "input_locked", "mission_title", "tooltip_up", "touch_", "view_"},
       &probe_group_fill<&GameScene::probe_interface>},
      {"outcome",
       {"crates_", "game_speed", "mcv_redeploys", "outcome", "short_game", "start_cash", "sw_allowed",
        "unit_count_cfg", "victory_enabled", "winning_team", "world_outcome"},
       &probe_group_fill<&GameScene::probe_outcome>},
      {"power", {"power_", "low_power("}, &probe_group_fill<&GameScene::probe_power>},
      {"sidebar", {"tab", "sidebar"}, &probe_group_fill<&GameScene::probe_sidebar>},
      {"cameos", {"cameo(", "cameo_tab(", "can_build(", "tab_ids"}, &probe_group_fill<&GameScene::probe_cameos>},
      {"queues", {"queue"}, &probe_group_fill<&GameScene::probe_queues>},
      {"placement", {"place_", "placing"}, &probe_group_fill<&GameScene::probe_placement>},
      {"base_mode", {"base_mode", "powered_down(", "sw_targeting"}, &probe_group_fill<&GameScene::probe_base_mode>},
      {"dialogs",
       {"dialog_", "confirm_", "menu_", "diplomacy_", "dip_", "kb_"},
       &probe_group_fill<&GameScene::probe_dialogs>},
      {"banner_map",
       {"banner", "briefing_open", "campaign_", "last_fired", "map", "objectives", "triggers_fired"},
       &probe_group_fill<&GameScene::probe_banner_map>},
      {"match",
       {"frame", "result", "local_house", "paused", "replaying"},
       &probe_group_fill<&GameScene::probe_match_keys>},
      {"replay_end", {"replay", "notice"}, &probe_group_fill<&GameScene::replay_end_probe>},
      {"garrisons",
       {"ai_air_sorties", "ai_garrisons", "ai_tech_captures", "airstrikes", "bombs", "bridge_", "culls", "defusals",
        "depth_armed", "gap_hidden", "garrison", "ifv_repairs", "in_cargo", "in_garrison(", "occupants(", "on_bridge(",
        "overpower", "owned_garrisons(", "parasited", "passenger_shots", "prism_supports", "pt_", "sel_dist_",
        "ship_c4", "stolen_tech"},
       &probe_group_fill<&GameScene::probe_garrisons>},
      {"w2",
       {"airborne", "amphib_on_water", "bhp", "cargo_total", "free(", "chrono_units", "crashing", "cursor_name",
        "homing_", "iron_", "launch_hold", "plane_ammo", "planes", "pos_x", "pos_y", "rad_total", "rocket_",
        "rockets_", "sel_altitude", "sel_cargo", "sel_flight_", "sel_hp", "sel_max_hp", "sel_on_water", "sel_pack_n",
        "sel_unload_pending", "sonic_waves", "spawn_", "spawned_out", "sub_detected_by0", "submerged", "sunk",
        "sw_armed", "sw_charge", "sw_count", "sw_ev_", "sw_has", "sw_last_nuke_", "sw_ready_t", "sw_strikes",
        "unit_hp"},
       &probe_group_fill<&GameScene::w2_play_probe>},
      {"w5",
       {"bc4n(", "bheal(", "bhp(", "bmaxhp(", "cells3(", "max_cell_inf(", "ndog(", "nenemy(", "ntgt(", "ucargo(",
        "ucell(", "ucx(", "ucy(", "uhpn(", "uland(", "ulx(", "uly(", "umov(", "upath(", "uspeed(", "uspot(", "utgt(",
        "utgtb(", "uwait(", "subcells"},
       &probe_group_fill<&GameScene::w5_play_probe>},
      {"steps",
       {"cliff_steps", "deck_steps", "sel_deck", "sel_max_cy", "sel_min_cy", "sel_n", "udeck", "uheight"},
       &probe_group_fill<&GameScene::r210_play_probe>},
      {"sel_near", {"sel_near("}, &probe_group_fill<&GameScene::probe_sel_near>},
  };
  return groups;
}

// Keeps what a single probe can't see by itself, between one probe and the next. probe_garrisons
// later reports the larger of the stored sortie peak and the live count, so three planes that flew
// and landed between two probes still read as 3.
void GameScene::watch_probe_state() {
  // Off until play_probe has run once, which spares an unprobed match the walk over all units in
  // ai_sorties_out. Sorties that ended before that first probe are therefore not in the peak.
  if (!probe_watched_) return;
  // A running maximum that is not lowered here: counts of 0, 3 and 1 after three updates leave 3.
  ai_air_sorties_max_ = std::max(ai_air_sorties_max_, ai_sorties_out());
  // A negative type means nothing is being placed. The sweep and the type stored with it are reset
  // together, so a later placement, even of the same type, doesn't pick up the old sweep.
  if (input_.place_type_ < 0) {
    place_sweep_.clear();
    place_sweep_type_ = -1;
  }
}

void GameScene::probe_match_keys(qv7play::Probe& probe) const {
  // The scene's own keys the driver and the older scripts read.
  probe.nums["frame"] = logic_frame_;
  probe.nums["result"] = match_result_;
  probe.nums["local_house"] = local_house_;
  // Flags are stored as 1 or 0 because nums holds numbers; text such as the mode goes to texts.
  // This key follows user_paused_ alone.
  probe.nums["paused"] = user_paused_ ? 1 : 0;
  probe.nums["replaying"] = replaying_ ? 1 : 0;
}

void GameScene::probe_dialogs(qv7play::Probe& probe) const {
  // Written before the dialogs are asked, so the key exists even when none of them sets it; placed
  // after the calls, it would wipe out a value they had written.
  probe.nums["dialog_open"] = 0;
  // Only while up: the menu's abort page publishes the same keys.
  if (confirm_open_) confirm_.play_probe(probe);
  // The menu and the save dialog are asked whether or not they are up, and where two of them write
  // the same key the later call wins.
  menu_.play_probe(probe);
  save_dialog_.play_probe(probe);
}

// Fills the probe in three steps: its header fields, the wanted groups, then the callbacks. It
// doesn't clear nums or texts, and probe_garrisons counts per house with +=, so a reused probe
// must arrive with those counts cleared.
void GameScene::play_probe(qv7play::Probe& probe) {
  probe.scene = probe_page();
  // Must come before the groups run, since some add families of their own; probe_garrisons inserts
  // five, and only when its group is wanted.
  probe.families.clear();
  probe.families.insert(std::begin(kZeroFamilies), std::end(kZeroFamilies));
  probe.partial = probe.want != nullptr;
  // Turns on watch_probe_state for later updates. The current probe doesn't depend on it, as
  // probe_garrisons also counts the sorties out right now.
  probe_watched_ = true;
  for (const ProbeGroup& group : probe_groups())
    if (probe.wants(group.keys)) group.fill(*this, probe);

  // The callbacks are set even for a partial probe. They hold a bare pointer to this scene, so
  // they must not be called after it is gone, and they answer from its state at the time of the
  // call, not from when the keys were written.
  probe.cell_to_screen = [this](double x, double y, int& sx, int& sy) { return cell_to_screen(x, y, sx, sy); };
  probe.center_on = [this](double x, double y) { center_on(x, y); };
  probe.find_unit = [this](const std::string& spec, double& x, double& y) { return play_find_unit(spec, x, y); };
  probe.find_building = [this](const std::string& spec, double& x, double& y) { return play_find_building_at(spec, x, y); };
  probe.building_cells = [this](const std::string& spec, int& x, int& y, int& w, int& h) {
    return play_building_cells(spec, x, y, w, h);
  };
  // On false the coordinates mean nothing, though they may have changed: "bridge_span" writes its
  // cell before testing it for a low-bridge piece.
  probe.find_point = [this](const std::string& name, double& x, double& y) { return play_find_point(name, x, y); };
  probe.auto_place_near = [this](int x, int y, int& ox, int& oy) { return auto_place_near(x, y, ox, oy); };
  probe.auto_place = [this](int& x, int& y) { return auto_place(x, y); };
  probe.cheat = [this](const std::vector<std::string>& words) { return play_cheat(words); };
}

// PlayIdCache keys its entries on the type name and the two harvester flags, after the same
// roster_id shortcut. If this result comes to depend on another field of the unit, that key must
// grow too, or different units would share one cached id.
std::string GameScene::play_unit_id(const Unit& unit) const {
  if (!unit.roster_id.empty()) return unit.roster_id;
  // The player's roster is searched first and the first match wins, so an image found in both
  // rosters gives the player's entry name.
  for (const UnitRoster* roster : {&player_roster_, &ai_roster_})
    for (const UnitTypeDef& entry : roster->types)
      if (entry.combat.image == unit.type_name) return entry.name;
  // Reached only when no roster entry has the unit's image, so a harvester listed in a roster
  // keeps its entry name. chrono_miner counts only together with harvester; alone it falls through
  // to the type name.
  if (unit.harvester) return unit.chrono_miner ? "CMIN" : "HARV";
  return unit.type_name;
}

}  // namespace qv7engine
