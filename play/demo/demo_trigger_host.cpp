/*
 * Bridges a trigger engine that speaks in house types, waypoint numbers and type names to a World
 * that speaks in indices and cells. The tables must be filled first, because the house set-up, the
 * object placement and the host all read them; the map's houses and objects then go into the World
 * before the triggers run. Queries turn a house type into a World house and count from the World's
 * lists without caching. Effects are carried out in apply, and reinforcements share place_unit
 * with the map's own units, so both are recorded by name for later counts.
 */
#include "play/demo/demo_trigger_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "assets/ini_text.h"
#include "engine/scenario/ini_list_values.h"
#include "engine/world/building.h"
#include "engine/world/building_placement.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "game/assets/unit_roster.h"

namespace qv7engine {

namespace {

// Map lines come from other players: split at every comma, keep empty fields, trust no count.
std::vector<std::string> trigger_host_fields(std::string_view value) {
  // A value with n commas gives n + 1 fields: "a,,b" gives "a", "" and "b", and an empty value
  // gives one empty field. The result is therefore never empty, but callers must still check its
  // size before they index.
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = value.find(',', from);
    if (comma == std::string_view::npos) {
      out.emplace_back(value.substr(from));
      return out;
    }
    out.emplace_back(value.substr(from, comma - from));
    from = comma + 1;
  }
}

// atoi's reading (blanks, a sign, digits, anything after ignored, 0 without digits), held within
// int: a map's number too large for int would make atoi undefined.
int trigger_host_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  // One sign at most is taken: "+-5" stops at the second sign and reads 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Capped after each digit, so v never passes 21474836489 and a long run of digits cannot
    // overflow it. The cap is one above the largest int because the negative side reaches that
    // far: "-2147483648" is kept, while "2147483648" is clamped to 2147483647.
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
}

// Both are asked: a unit whose alive flag is still set but whose death_clock is 0 or more counts
// as gone.
bool trigger_host_unit_living(const Unit& u) { return u.alive && u.death_clock < 0; }

// The alive flag alone is not enough: a record in the destroyed state is left out of the counts
// too.
bool trigger_host_building_standing(const Building& b) { return b.alive && b.state != kBuildingDestroyed; }

// Null for -1, for an index past the table and when no building table is set, so callers can pass
// a failed lookup straight in and test only the result.
const BuildingTypeDef* trigger_host_type(const TriggerDemoTables& t, int type) {
  if (!t.building_assets || type < 0 || static_cast<std::size_t>(type) >= t.building_assets->types.size())
    return nullptr;
  return &t.building_assets->types[static_cast<std::size_t>(type)];
}

// Searches by number, as a waypoint's number need not be its position in the list; the first match
// wins if a number is repeated. The pointer goes into the World's map.
const qv7assets::MapWaypoint* trigger_host_waypoint(const World& world, int number) {
  if (!world.map_) return nullptr;
  for (const qv7assets::MapWaypoint& w : world.map_->waypoints)
    if (w.number == number) return &w;
  return nullptr;
}

// Builds the building complete at once, as a map's own structures stand; -1 when the footprint
// is not free or not on land. Next-to-base is not asked: map structures stand anywhere.
int trigger_host_build(World& world, const BuildingTypeDef& d, int type, int x, int y, int owner) {
  const PlacementArea area{&world.passable_, world.grid_w_, world.grid_h_};
  if (!placement_check(x, y, d.foundation_w, d.foundation_h, owner, d.adjacent, area, world.occ_, world.buildings_,
                       true, nullptr, nullptr, nullptr)
           .ok)
    return -1;
  // The building starts at the full strength of its type; place_map_objects lowers it afterwards
  // from the map's health field.
  return world.add_building(type, x, y, d.foundation_w, d.foundation_h, owner, d.strength, d.armor, 0.0, true,
                            d.sight, d.spy_sat);
}

}  // namespace

// ---- Tables -------------------------------------------------------------------------------

void fill_trigger_demo_tables(TriggerDemoTables& tables, const MapTriggerData& data, const qv7assets::Ini& map_ini,
                              const qv7assets::Ini& rules_ini, const BuildingAssets& buildings,
                              const std::vector<const UnitRoster*>& rosters) {
  tables.trigger_data = &data;
  tables.map_ini = &map_ini;
  tables.rules_ini = &rules_ini;
  tables.building_assets = &buildings;
  // Cleared first, so a second fill replaces the list instead of adding to it. Roster order
  // decides which type find_unit_type returns when two share a name. The pointers go into the
  // rosters' own lists, which must stay in place while the tables are in use.
  tables.unit_types.clear();
  for (const UnitRoster* r : rosters)
    if (r)
      for (const UnitTypeDef& t : r->types) tables.unit_types.push_back(&t);
  tables.reveal_radius = rules_ini.get_int("General", "RevealTriggerRadius", 9);
  tables.house_types.clear();
  tables.house_names.clear();
  for (const auto& [key, value] : map_ini.section("Houses")) {
    const std::string name(value);
    // Both lists grow together, so index i means the same house in each. A house with an unknown
    // country still takes its slot; dropping it would shift the numbers of all houses after it.
    tables.house_names.push_back(name);
    tables.house_types.push_back(data.find_house_type(map_ini.get(name, "Country")));
  }
}

int find_roster_building(const BuildingAssets& buildings, const std::string& name) {
  const std::string want = qv7assets::to_upper(name);
  for (std::size_t j = 0; j < buildings.types.size(); ++j) {
    if (qv7assets::to_upper(buildings.types[j].name) != want) continue;
    // A name match without main art does not end the search, so a later entry of the same name can
    // still be chosen. The index is tested against art separately because types and art are two
    // lists matched by position.
    if (j < buildings.art.size() && buildings.art[j].has_main) return static_cast<int>(j);
  }
  return -1;
}

const UnitTypeDef* find_unit_type(const TriggerDemoTables& tables, const std::string& name) {
  const std::string want = qv7assets::to_upper(name);
  for (const UnitTypeDef* t : tables.unit_types)
    if (t && qv7assets::to_upper(t->name) == want) return t;
  return nullptr;
}

// A kind that apply learns to carry out belongs in the "host" group here as well, or the demo's
// end line counts it under another category.
const char* trigger_action_category(int id) {
  switch (id) {
    case 0: case 1: case 2: case 3: case 12: case 13: case 22: case 23: case 24: case 25: case 26: case 27:
    case 28: case 29: case 53: case 54: case 56: case 57: case 67: case 68: case 74: case 75:
      return "engine";
    case 4: case 5: case 6: case 7: case 16: case 17: case 80: case 107: case 125:
      return "host";
    case 10: case 11: case 19: case 20: case 21: case 41: case 46: case 47: case 48: case 55: case 99:
    case 100: case 103: case 104: case 112: case 113: case 114: case 115: case 116: case 131:
      return "recorded";
    default:
      return "unimplemented";
  }
}

// ---- Houses and objects -------------------------------------------------------------------

void configure_map_houses(World& world, const TriggerDemoTables& tables) {
  const qv7assets::Ini& map = *tables.map_ini;
  const std::string first = tables.house_names.empty() ? std::string() : tables.house_names.front();
  // The commas around the list and around each name force a whole-name match: ",NORTH2," does not
  // contain ",NORTH,". The first house and the allies it lists form team 0, and the other houses
  // share team 1.
  const std::string allies = "," + qv7assets::to_upper(map.get(first, "Allies")) + ",";
  for (std::size_t i = 0; i < tables.house_names.size(); ++i) {
    const std::string& name = tables.house_names[i];
    const std::string country = map.get(name, "Country");
    const std::string side_word = qv7assets::to_upper(map.get(country, "Side"));
    HouseRec rec;
    // The side comes from the country's section in the map, not in the rules. A missing or
    // different word gives 3, which also makes the house a non-combatant.
    rec.side = side_word == "DIZ" ? 0 : side_word == "VUV" ? 1 : 3;
    rec.combatant = rec.side != 3;
    // Colours repeat after eight houses: house 8 gets colour 0 again.
    rec.color = static_cast<int>(i % 8);
    rec.country = country;
    rec.team = i == 0 || allies.find("," + qv7assets::to_upper(name) + ",") != std::string::npos ? 0 : 1;
    rec.human = false;
    world.set_house(static_cast<int>(i), rec);
  }
}

void place_map_objects(World& world, WorldTriggerHost& host, const TriggerDemoTables& tables, int& structures,
                       int& units, int& skipped) {
  const qv7assets::Ini& map = *tables.map_ini;
  // Gives the position in the house list, which is also the World house number, in any letter
  // case. An unknown owner gives -1, and its line is counted as skipped.
  const auto owner_of = [&](const std::string& field) {
    const std::string want = qv7assets::to_upper(field);
    for (std::size_t i = 0; i < tables.house_names.size(); ++i)
      if (qv7assets::to_upper(tables.house_names[i]) == want) return static_cast<int>(i);
    return -1;
  };
  // The fields read are 0 owner, 1 type, 2 health, 3 x and 4 y; what follows is ignored. Unit
  // lines below use the same positions but leave the health field unread.
  for (const auto& [key, value] : map.section("Structures")) {
    const std::vector<std::string> f = trigger_host_fields(value);
    if (f.size() < 5) continue;
    const int owner = owner_of(f[0]);
    const int t = tables.building_assets ? find_roster_building(*tables.building_assets, f[1]) : -1;
    const BuildingTypeDef* d = trigger_host_type(tables, t);
    // An unknown name, a type without main art and a missing building table all arrive here as a
    // null d.
    if (owner < 0 || !d) {
      ++skipped;
      continue;
    }
    const int x = trigger_host_number(f[3]), y = trigger_host_number(f[4]);
    const int b = trigger_host_build(world, *d, t, x, y, owner);
    if (b < 0) {
      ++skipped;
      continue;
    }
    // Health is in 256ths of the type's strength: 128 with a strength of 1000 gives 128000 >> 8 =
    // 500. A value outside 1 to 255, or one that is not a number, leaves the building at full
    // strength.
    const int health = trigger_host_number(f[2]);
    if (health >= 1 && health <= 255 && world.valid_building(b)) {
      // Widened: a strength near the top of int would overflow the product.
      const long long product = static_cast<long long>(health) * d->strength;
      // Small products are set to 1 so that the shift cannot leave a standing building at 0:
      // health 1 with strength 200 gives 200, which would shift to 0.
      world.buildings_[static_cast<std::size_t>(b)].strength = product <= 511 ? 1 : static_cast<int>(product >> 8);
    }
    ++structures;
  }
  for (const char* section : {"Units", "Infantry"}) {
    for (const auto& [key, value] : map.section(section)) {
      const std::vector<std::string> f = trigger_host_fields(value);
      if (f.size() < 5) continue;
      const int owner = owner_of(f[0]);
      const UnitTypeDef* u = owner < 0 ? nullptr : find_unit_type(tables, f[1]);
      const int x = trigger_host_number(f[3]), y = trigger_host_number(f[4]);
      // The cell on the line must itself be free. Without this test place_unit would move the unit
      // to a neighbouring cell instead of refusing the line.
      if (!u || !world.walkable(x, y) || world.unit_at_cell(x, y) >= 0) {
        ++skipped;
        continue;
      }
      // Placed through the host rather than straight into the World, so that techno_count can find
      // the unit by name.
      if (host.place_unit(x, y, owner, *u, f[1]))
        ++units;
      else
        ++skipped;
    }
  }
}

// ---- The host -----------------------------------------------------------------------------

int WorldTriggerHost::world_house(int house_type) const {
  // When two map houses share a country, the first one answers for that house type.
  for (std::size_t i = 0; i < tables_->house_types.size(); ++i)
    if (tables_->house_types[i] == house_type) return static_cast<int>(i);
  return -1;
}

// The sign test keeps -1, the mark of an unknown country, from matching a map house that carries
// that mark.
bool WorldTriggerHost::house_exists(int house_type) const { return house_type >= 0 && world_house(house_type) >= 0; }

std::vector<int> WorldTriggerHost::house_instances() const { return tables_->house_types; }

// The first map house stands for the player. It is the same house 0 that leads team 0 and receives
// the reveals in apply.
int WorldTriggerHost::player_house_type() const {
  return tables_->house_types.empty() ? -1 : tables_->house_types.front();
}

// A house that is not on the map answers 0, just like one with no buildings left; house_exists
// tells the two apart.
int WorldTriggerHost::house_buildings(int house_type) const {
  const int h = world_house(house_type);
  if (h < 0) return 0;
  int n = 0;
  for (const Building& b : world_->buildings_)
    if (b.house == h && trigger_host_building_standing(b)) ++n;
  return n;
}

// Ships count as vehicles. Fliers count neither here nor in house_infantry, so the two sums can
// fall short of the house's living units.
int WorldTriggerHost::house_vehicles(int house_type) const {
  const int h = world_house(house_type);
  if (h < 0) return 0;
  int n = 0;
  for (const Unit& u : world_->units_)
    if (u.house == h && trigger_host_unit_living(u) && (u.vehicle || u.naval) && !u.flier) ++n;
  return n;
}

// Infantry is whatever carries none of the three flags, so a new kind of unit would be counted
// here until this test excludes it.
int WorldTriggerHost::house_infantry(int house_type) const {
  const int h = world_house(house_type);
  if (h < 0) return 0;
  int n = 0;
  for (const Unit& u : world_->units_)
    if (u.house == h && trigger_host_unit_living(u) && !u.vehicle && !u.naval && !u.flier) ++n;
  return n;
}

int WorldTriggerHost::house_building_type_count(int house_type, int building_type) const {
  const MapTriggerData* data = tables_->trigger_data;
  if (!data || building_type < 0 || static_cast<std::size_t>(building_type) >= data->building_types.size()) return 0;
  const int h = world_house(house_type);
  if (h < 0) return 0;
  // The argument indexes the trigger data's list while a building's type indexes the asset table,
  // so the two are matched by name and not by number.
  const std::string want = qv7assets::to_upper(data->building_types[static_cast<std::size_t>(building_type)]);
  int n = 0;
  for (const Building& b : world_->buildings_) {
    if (b.house != h || !trigger_host_building_standing(b)) continue;
    const BuildingTypeDef* d = trigger_host_type(*tables_, b.type);
    if (d && qv7assets::to_upper(d->name) == want) ++n;
  }
  return n;
}

int WorldTriggerHost::house_credits(int house_type) const {
  const int h = world_house(house_type);
  if (h < 0 || h >= world_->house_count()) return 0;
  // Halves round away from zero, so 99.5 answers 100. The first bound test is written negated so
  // that NaN falls into it and answers 0; the final cast then sees only values that fit.
  const double c = std::round(world_->credits(h));
  // Held inside int: a wallet beyond it answers the nearest bound.
  if (!(c > -2147483648.0)) return c != c ? 0 : -2147483647 - 1;
  if (c > 2147483647.0) return 2147483647;
  return static_cast<int>(c);
}

double WorldTriggerHost::house_power_ratio(int house_type) const {
  if (world_->buildings_.empty()) return 1.0;
  const int h = world_house(house_type);
  double output = 0, drain = 0;
  if (h >= 0)
    for (const Building& b : world_->buildings_) {
      if (b.house != h || !trigger_host_building_standing(b) || b.type < 0) continue;
      const BuildingTypeDef* d = trigger_host_type(*tables_, b.type);
      if (!d) continue;
      // Positive power is output, negative is drain and zero is neither. The drain is widened
      // before its sign is turned, since the negative of the lowest int does not fit an int.
      if (d->power >= 1)
        output += d->power;
      else if (d->power < 0)
        drain += -static_cast<double>(d->power);
    }
  // Output 50 with drain 200 gives 0.25, and output 200 with drain 100 gives 2.0. Without drain
  // the answer is 1.0 whatever the output, which also avoids a division by zero.
  return drain == 0 ? 1.0 : output / drain;
}

bool WorldTriggerHost::house_has_factory(int house_type) const {
  const int h = world_house(house_type);
  if (h < 0 || !tables_->rules_ini) return false;
  for (const Building& b : world_->buildings_) {
    if (b.house != h || !trigger_host_building_standing(b) || b.type < 0) continue;
    const BuildingTypeDef* d = trigger_host_type(*tables_, b.type);
    // Any value under the type's Factory key is enough; what the building produces is not looked
    // at.
    if (d && !tables_->rules_ini->get(d->name, "Factory").empty()) return true;
  }
  return false;
}

// An empty name counts all standing buildings and living units. A name without a section in the
// rules gives -1, which lets the caller tell an unknown type from a count of 0.
int WorldTriggerHost::techno_count(const std::string& name) const {
  if (name.empty()) {
    int n = 0;
    for (const Building& b : world_->buildings_)
      if (trigger_host_building_standing(b)) ++n;
    for (const Unit& u : world_->units_)
      if (trigger_host_unit_living(u)) ++n;
    return n;
  }
  if (!tables_->rules_ini || !tables_->rules_ini->has(name)) return -1;
  const std::string want = qv7assets::to_upper(name);
  int n = 0;
  for (const Building& b : world_->buildings_) {
    if (!trigger_host_building_standing(b) || b.type < 0) continue;
    const BuildingTypeDef* d = trigger_host_type(*tables_, b.type);
    if (d && qv7assets::to_upper(d->name) == want) ++n;
  }
  // Units are matched by the names this host recorded. That list can be shorter than the World's
  // if units were added by other means, so only the common part is compared, and units without a
  // recorded name are not counted.
  const std::size_t named = std::min(unit_types_.size(), world_->units_.size());
  for (std::size_t i = 0; i < named; ++i)
    if (trigger_host_unit_living(world_->units_[i]) && unit_types_[i] == want) ++n;
  return n;
}

bool WorldTriggerHost::waypoint_cell(int waypoint, int& x, int& y) const {
  const qv7assets::MapWaypoint* w = trigger_host_waypoint(*world_, waypoint);
  if (!w) return false;
  x = w->x;
  y = w->y;
  return true;
}

bool WorldTriggerHost::apply(const TriggerEffect& effect) {
  switch (effect.kind) {
    case 7:    // Reinforcement
    case 80:   // ReinforcementAt
    case 107:  // ReinforcementByChrono, placed like the others
      return reinforce(effect);
    case 16:  // RevealAllMap: always to the first house, whatever the effect's
      world_->reveal_all_house(0);
      return true;
    case 17: {  // RevealAroundWaypoint
      const qv7assets::MapWaypoint* w = trigger_host_waypoint(*world_, effect.waypoint);
      if (!w) return false;
      world_->reveal_source(0, w->x, w->y, tables_->reveal_radius);
      return true;
    }
    case 125: {  // CreateBuilding
      const int t = tables_->building_assets ? find_roster_building(*tables_->building_assets, effect.text) : -1;
      const int owner = world_house(effect.house);
      const BuildingTypeDef* d = trigger_host_type(*tables_, t);
      if (!d || owner < 0) return false;
      const qv7assets::MapWaypoint* w = trigger_host_waypoint(*world_, effect.waypoint);
      if (!w) return false;
      // Only the waypoint's own cell is tried, unlike the ring search for units, so a blocked site
      // makes the effect fail.
      return trigger_host_build(*world_, *d, t, w->x, w->y, owner) >= 0;
    }
    default:
      return false;
  }
}

std::string WorldTriggerHost::take_note() {
  std::string note = std::move(note_);
  // The move leaves the string's content unspecified, so it is cleared to keep a note from being
  // reported twice.
  note_.clear();
  return note;
}

bool WorldTriggerHost::place_unit(int x, int y, int owner, const UnitTypeDef& type, const std::string& name) {
  // Rings 0 to 6: the cell itself, then each ring row by row from the top left.
  for (int r = 0; r <= 6; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        // Only the border of the square is tried, as smaller rings have already refused the cells
        // inside. Ring 1 has 8 cells and ring 2 has 16; all rings together cover 13 x 13 = 169.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const int cx = x + dx, cy = y + dy;
        if (!world_->walkable(cx, cy) || world_->unit_at_cell(cx, cy) >= 0) continue;
        world_->add_combat_unit(cx, cy, owner, type.combat);
        // Brings the list to the World's length, which leaves empty names for units added
        // elsewhere. The last slot is then the new unit's, which relies on the World appending it
        // at the end.
        unit_types_.resize(world_->units_.size());
        if (!unit_types_.empty()) unit_types_.back() = qv7assets::to_upper(name);
        return true;
      }
  return false;
}

bool WorldTriggerHost::reinforce(const TriggerEffect& effect) {
  const qv7assets::Ini& map = *tables_->map_ini;
  const std::string& team = effect.team;
  const MapTriggerData* data = tables_->trigger_data;
  const int house_type = data ? data->find_house_type(map.get(team, "House")) : -1;
  const int owner = world_house(house_type);
  // Kind 7 takes the waypoint from the team's own record, written in letters; the other kinds
  // bring the number in the effect.
  const int waypoint = effect.kind == 7 ? map_waypoint_letters(map.get(team, "Waypoint")) : effect.waypoint;
  const qv7assets::MapWaypoint* w = trigger_host_waypoint(*world_, waypoint);
  if (owner < 0 || !w) {
    note_ = "[no house/waypoint]";
    return false;
  }
  int placed = 0, skipped = 0;
  const std::string force = map.get(team, "TaskForce");
  for (const auto& [key, value] : map.section(force)) {
    // These keys describe the task force and are not members. The other lines read as count,
    // comma, type: "3,ABC" asks for three units of ABC.
    if (key == "NAME" || key == "GROUP") continue;
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) continue;
    const std::string type(value.substr(comma + 1));
    // A count from another player's map: held to the cap before it drives the loop.
    const int count = std::min(trigger_host_number(value.substr(0, comma)), kTriggerTaskForceCap);
    const UnitTypeDef* u = find_unit_type(*tables_, type);
    // An unknown type still runs the loop, so the note shows how many units did not arrive:
    // "4,XYZ" adds 4 to skipped. A count of 0 or less places nothing and skips nothing.
    for (int k = 0; k < count; ++k) {
      if (u && place_unit(w->x, w->y, owner, *u, type))
        ++placed;
      else
        ++skipped;
    }
  }
  char buf[160];
  std::snprintf(buf, sizeof buf, "[house=%d wp=%d(%d,%d) placed=%d skipped=%d]", owner, waypoint, w->x, w->y, placed,
                skipped);
  note_ = buf;
  // One placed unit makes the effect a success; the note carries the shortfall.
  return placed > 0;
}

}  // namespace qv7engine
