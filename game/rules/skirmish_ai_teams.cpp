// A computer player's team side from the rules, its roster and the AI data file; a skirmish
// slot's whole configuration; and the arming of a skirmish's computer slots.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "app/deferred_scene.h"
#include "app/logging.h"
#include "engine/ai/aimd_parse.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/rules/skirmish_ai.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

namespace {

constexpr std::size_t kAiWaypointCount = 32;
// Read together with the dy table, entry i gives one cell of a ring: i = 0 is (0, -4), i = 1 is
// (4, -4) and i = 2 is (4, 0). The corners are 4 away on both axes, so the ring is a square.
constexpr std::array<int, 8> kAiWaypointDx = {0, 4, 4, 4, 0, -4, -4, -4};
constexpr std::array<int, 8> kAiWaypointDy = {-4, -4, 0, 4, 4, 4, 0, -4};

std::vector<std::int32_t> ai_team_factories(const BuildingAssets& assets, const std::string& id) {
  const std::vector<int> list = factory_types_for(assets, id.c_str());
  return {list.begin(), list.end()};
}

// Catalog entries are -1 when no building was picked; these and other indices outside the table
// give an empty name.
std::string ai_team_building_name(const AiHouseConfig& cfg, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cfg.building_types.size()) return {};
  return cfg.building_types[static_cast<std::size_t>(index)].name;
}

// Item 2 - d of a [General] list by atoi, or the fallback; negative values raised to 0 when asked.
std::int32_t ai_team_slot_value(const qv7assets::Rules& rules, const char* key, AiDifficulty d,
                                std::int32_t fallback) {
  // The position counts back from the third item, so d = 2 reads the first and d = 0 the third.
  // The number is returned with its sign; callers that cannot take a negative one wrap the call in
  // ai_team_nonnegative.
  const std::vector<std::string> items = aiside::csv_tokens(rules.general_string(key, ""));
  const int at = 2 - d;
  if (at < 0 || static_cast<std::size_t>(at) >= items.size()) return fallback;
  return std::atoi(items[static_cast<std::size_t>(at)].c_str());
}

std::int32_t ai_team_nonnegative(std::int32_t v) { return v < 0 ? 0 : v; }

}  // namespace

// The offsets repeat every eight entries, so waypoints 1, 9, 17 and 25 are the same cell until a
// map replaces one of them.
std::vector<Cellxy> make_ai_waypoints(int x, int y) {
  std::vector<Cellxy> out;
  out.reserve(kAiWaypointCount);
  for (std::size_t i = 0; i < kAiWaypointCount; ++i)
    out.push_back({x + kAiWaypointDx[i % 8], y + kAiWaypointDy[i % 8]});
  return out;
}

AiTeamConfig make_ai_team_config(const BuildingAssets& assets, const UnitRoster& roster,
                                 const qv7assets::Rules& rules, const qv7assets::Ini& aimd,
                                 AiDifficulty difficulty, int x, int y, bool triggers_enabled,
                                 const qv7assets::MapFile* map, bool report) {
  AiTeamConfig t;
  t.enabled = true;
  t.unit_types = roster.types;
  // Returns positions in the roster passed in, which is also the one copied to unit_types, so the
  // parsed data and that list must stay together. Names are compared exactly, case included; an
  // unknown one gives -1.
  const AimdResolver unit_of = [&](const std::string& name) -> std::int32_t {
    for (std::size_t i = 0; i < roster.types.size(); ++i)
      if (roster.types[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
  };
  // A building that exists but has no main sprite resolves to -1 just like an unknown name.
  const AimdResolver building_of = [&](const std::string& name) -> std::int32_t {
    for (std::size_t i = 0; i < assets.types.size(); ++i) {
      if (assets.types[i].name != name) continue;
      return i < assets.art.size() && assets.art[i].has_main ? static_cast<std::int32_t>(i) : -1;
    }
    return -1;
  };
  // The task forces, scripts and teams are parsed first, and the trigger parser then works on that
  // same result; assigning it afterwards would discard the triggers.
  t.aimd = parse_aimd(aimd, unit_of);
  parse_ai_triggers(aimd, t.aimd, unit_of, building_of);
  t.triggers_enabled = triggers_enabled;
  // This value, the two factory names and the country below are fixed Soviet-side settings.
  // make_ai_slot_config overwrites them for the slot's own side and country.
  t.trigger_side = 2;
  t.house_level = 10;
  if (report)
    LogLine() << "[ai-trigger] aimd triggers parsed=" << t.aimd.ai_trigger_types.size()
              << " enabled=" << (triggers_enabled ? "yes" : "no");
  t.infantry_factories = ai_team_factories(assets, "NAHAND");
  t.vehicle_factories = ai_team_factories(assets, "NAWEAP");
  t.country = "Russians";
  t.waypoints = make_ai_waypoints(x, y);
  // A map waypoint numbered 0 to 31 takes the place of the generated one; any other number is
  // ignored. If a number occurs twice, the later entry stands.
  if (map != nullptr)
    for (const qv7assets::MapWaypoint& wp : map->waypoints)
      if (wp.number >= 0 && static_cast<std::size_t>(wp.number) < t.waypoints.size())
        t.waypoints[static_cast<std::size_t>(wp.number)] = {wp.x, wp.y};

  // The clamp keeps 2 - d within 0 to 2, as it indexes the three-step difficulty tables below. A
  // difficulty of 5 is treated as 2 and reads element 0.
  const int d = std::clamp(difficulty, 0, 2);
  AiTeamRules& r = t.team_rules;
  r.team_delay = kAiTeamDelayFrames[static_cast<std::size_t>(2 - d)];
  r.autocreate_time = rules.section_double("AI", "AutocreateTime", 1.0);
  r.team_cap = om::ftol32(rules.section_double("General", "TotalAITeamCap", 30));
  r.dissolve_delay = om::ftol32(rules.section_double("General", "DissolveUnfilledTeamDelay", 5000));
  r.credit_reserve = rules.section_double("AI", "CreditReserve", 100);
  r.infantry_reserve = om::ftol32(rules.section_double("AI", "InfantryReserve", 50000));
  r.build_slowdown = kDifficultyBuildSlowdown[static_cast<std::size_t>(2 - d)];
  if (report)
    LogLine() << "[ai-team] aimd parsed: tf=" << t.aimd.task_forces.size() << " sc=" << t.aimd.script_types.size()
              << " teams=" << t.aimd.team_types.size();
  return t;
}

void fill_ai_building_maps(AiTeamConfig& teams, const BuildingAssets& assets, const qv7assets::Rules& rules,
                           const qv7assets::Ini& rules_ini) {
  // Both lists are emptied first, so a second call rebuilds them instead of appending duplicates.
  teams.aimd_building_types.clear();
  teams.building_roles.clear();
  for (const BuildingTypeDef& b : assets.types) {
    // The bits are independent: a building that is a factory and also yields power carries both.
    // One value is pushed per building type, zero included, to keep the list aligned with the
    // roster.
    std::uint8_t roles = 0;
    if (!rules.section_string(b.name, "Factory", "").empty()) roles |= kAiRoleFactory;
    if (rules.section_flag(b.name, "IsBaseDefense", false)) roles |= kAiRoleBaseDefense;
    if (b.power > 0) roles |= kAiRolePower;
    if (rules.section_flag(b.name, "NeedsEngineer", false)) roles |= kAiRoleNeedsEngineer;
    teams.building_roles.push_back(roles);
  }
  if (!rules_ini.has("BuildingTypes")) return;
  for (const auto& entry : rules_ini.section("BuildingTypes")) {
    const std::vector<std::string> items = aiside::csv_tokens(std::string(entry.second));
    // An entry with an empty value still pushes -1. Dropping it would move every later building to
    // a wrong position in the [BuildingTypes] order.
    teams.aimd_building_types.push_back(items.empty() ? -1 : roster_index(assets, items[0]));
  }
}

AiHouseConfig make_ai_slot_config(const SkirmishSlot& slot, double credits, const BuildingAssets& assets,
                                  const qv7assets::Rules& rules, const qv7assets::Ini& rules_ini,
                                  const UnitRoster& roster, const qv7assets::Ini& aimd, int x, int y,
                                  const qv7assets::MapFile* map, bool report) {
  const int s = slot.side;
  const AiDifficulty d = slot.difficulty;
  // The country is settled before anything else, and the base configuration, the roster filter and
  // the naval yard pick below all use this result in place of the slot's own text.
  const std::string c = aiside::house_country(s, slot.country, &rules);
  AiHouseConfig cfg = make_ai_config(assets, rules, d, credits, s, c);
  UnitRoster own;
  // Filtering before the AI data is parsed means that a unit this country cannot own resolves to
  // -1 there, and that unit indices refer to the reduced roster.
  for (const UnitTypeDef& u : roster.types)
    if (aiside::owned_by(rules, u.name, s, c)) own.types.push_back(u);
  cfg.team = make_ai_team_config(assets, own, rules, aimd, d, x, y, true, map, report);
  AiTeamConfig& t = cfg.team;
  // The factories follow the barracks and war factory picked for this country, replacing the fixed
  // ones from make_ai_team_config.
  t.infantry_factories = ai_team_factories(assets, ai_team_building_name(cfg, cfg.catalog.barracks));
  t.vehicle_factories = ai_team_factories(assets, ai_team_building_name(cfg, cfg.catalog.war_factory));
  cfg.catalog.naval_yard = aiside::pick_from_list(rules, "BuildNavalYard", s, c, assets);
  cfg.catalog.naval_yard_adjacency = om::ftol32(rules.general_double("AINavalYardAdjacency", 20));
  t.naval_factories = ai_team_factories(assets, ai_team_building_name(cfg, cfg.catalog.naval_yard));
  // Triggers number the sides one higher than the slots do: slot side 1 becomes 2, and side 0
  // becomes 1.
  t.trigger_side = s == kSovietSide ? 2 : 1;
  t.country = c;
  fill_ai_building_maps(t, assets, rules, rules_ini);
  cfg.protect_flags.clear();
  // One flag per building type, in the order of the house's building table.
  for (const BuildingTypeDef& b : cfg.building_types)
    cfg.protect_flags.push_back(rules.section_flag(b.name, "ToProtect", false) ? 1 : 0);
  cfg.multiple_factory = rules.general_double("MultipleFactory", 0.8);
  t.team_rules.release_unfilled = true;
  t.harvesters_per_refinery = ai_team_slot_value(rules, "HarvestersPerRefinery", d, 1);
  cfg.rules.extra_refineries = ai_team_nonnegative(ai_team_slot_value(rules, "AIExtraRefineries", d, 0));
  cfg.rules.wall_defense_percent = ai_team_nonnegative(ai_team_slot_value(rules, "AIPickWallDefensePercent", d, 0));
  cfg.hate_delays = ai_team_nonnegative(ai_team_slot_value(rules, "AIHateDelays", d, 0));
  cfg.auto_deploy_delay = ai_team_nonnegative(ai_team_slot_value(rules, "AIAutoDeployFrameDelay", d, 0));
  const std::int32_t bonus = ai_team_nonnegative(ai_team_slot_value(rules, "MultiplayerAICM", d, 0));
  cfg.virtual_purifiers = ai_team_nonnegative(ai_team_slot_value(rules, "AIVirtualPurifiers", d, 0));
  const double t1 = static_cast<double>(om::ftol(credits));
  // The bonus is a percentage of the starting credits, added to the amount make_ai_config stored.
  // With 10000 credits and a value of 25 the house starts with 12500. The floor at 0 above keeps a
  // negative value from taking credits away.
  cfg.start_credits += static_cast<double>(om::ftol(bonus * 0.01 * t1));

  if (!report) return cfg;
  std::ostringstream line;
  line << "[ai] slot side=" << (s == kSovietSide ? "Soviet" : "Allied") << " country=" << c << " diff=" << d
       << " roster=" << t.unit_types.size() << " teams=" << t.aimd.team_types.size()
       << " triggers=" << t.aimd.ai_trigger_types.size() << " conyard=" << ai_team_building_name(cfg, cfg.catalog.const_yard)
       << " barracks=" << ai_team_building_name(cfg, cfg.catalog.barracks);
  log_text(line.str());
  return cfg;
}

void arm_skirmish_ai(World& w, const SkirmishConfig& cfg, const BuildingAssets& assets,
                     const qv7assets::Rules& rules, const qv7assets::Ini& rules_ini, const UnitRoster& roster,
                     const qv7assets::Ini& aimd, const qv7assets::MapFile* map, const UnitAssets& unit_art,
                     bool report) {
  load_progress("AI TEAMS");
  // Without building tables no computer house is enabled at all.
  if (!assets.loaded) return;
  const int cx = w.grid_w_ / 2;
  const int cy = w.grid_h_ / 2;
  // A house number is also its slot index, so houses beyond the set-up's slots do not count as
  // human.
  auto human = [&](int house) {
    if (house < 0 || static_cast<std::size_t>(house) >= cfg.slots.size()) return false;
    const SkirmishSlot& s = cfg.slots[static_cast<std::size_t>(house)];
    return s.combatant && !s.computer;
  };
  int x = cx;
  int y = cy;
  for (const Building& b : w.buildings_)
    if (b.alive && human(b.house)) {
      x = b.cell_x;
      y = b.cell_y;
      break;
    }
  // A human player may start with units only, so with the position still at the map centre the
  // first living human unit supplies it.
  if (x == cx && y == cy)
    for (const Unit& u : w.units_)
      if (u.alive && human(u.house)) {
        x = u.cell_x;
        y = u.cell_y;
        break;
      }
  // Every computer slot gets the same position, so their generated waypoints all surround one
  // human player.
  for (std::size_t i = 0; i < cfg.slots.size(); ++i) {
    const SkirmishSlot& slot = cfg.slots[i];
    if (!slot.combatant || !slot.computer) continue;
    AiHouseConfig ai = make_ai_slot_config(slot, cfg.credits, assets, rules, rules_ini, roster, aimd, x, y, map,
                                           report);
    // Emptied after the configuration is complete, since make_ai_config does not know the match
    // setting.
    if (!cfg.superweapons) ai.catalog.superweapon_buildings.clear();
    for (const UnitTypeDef& u : ai.team.unit_types) {
      if (u.kind != kUnitKindInfantry) continue;
      // Each infantry type's image needs an animation in the World; one that the unit art lacks
      // gets the default.
      const auto found = unit_art.anims.find(u.combat.image);
      w.set_anim(u.combat.image, found != unit_art.anims.end() ? found->second : default_anim());
    }
    // The configuration is moved away here, so the loop over its unit types has to come first.
    w.enable_ai_house(static_cast<int>(i), std::move(ai));
  }
}

}  // namespace qv7engine
