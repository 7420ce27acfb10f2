/*
 * Builds the roster in three passes. collect filters the three rules lists down to the types this
 * player may have, load_unit_roster_table turns those rows into type definitions, and complete
 * then fills in what the table leaves open, matching each definition to its source list by name.
 */
#include "game/assets/player_roster.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/world/stolen_tech.h"
#include "engine/scenario/ini_list_values.h"
#include "game/rules/player_rules.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

struct RosterList {
  const char* section;
  bool vehicle;
  bool aircraft;
};

// Aircraft carry the vehicle flag as well, so complete has to rule them out before it reads Naval.
constexpr RosterList kLists[] = {
    {"InfantryTypes", false, false}, {"VehicleTypes", true, false}, {"AircraftTypes", true, true}};

struct Collected {
  std::string id;
  bool vehicle;
  bool aircraft;
};

std::vector<Collected> collect(const qv7assets::Rules& rules, const qv7assets::Ini& rules_ini,
                               const std::string& country, int tech_cap,
                               const std::vector<std::string>* allowed) {
  std::vector<Collected> out;
  for (const RosterList& list : kLists) {
    for (std::string& id : ini_list_values(rules_ini, list.section)) {
      const int tl = rules.tech_level(id);
      // With a tech_cap of 5, levels 1 to 5 pass; 0, negative levels and 6 are dropped.
      if (tl < 1 || tl > tech_cap) continue;
      if (!rp_country_allows(rules, id, country)) continue;
      if (std::any_of(out.begin(), out.end(), [&](const Collected& c) { return c.id == id; })) continue;
      if (allowed != nullptr && !allowed->empty() &&
          std::find(allowed->begin(), allowed->end(), pres_upper(id)) == allowed->end())
        continue;
      // The move empties id, so it has to come after the checks that read it.
      out.push_back({std::move(id), list.vehicle, list.aircraft});
    }
  }
  return out;
}

// What the roster table leaves to its caller: the list's flags, the harvester fields and the
// stolen-technology gate.
void complete(UnitTypeDef& t, const Collected& c, const qv7assets::Rules& rules) {
  t.aircraft = c.aircraft;
  t.naval = c.vehicle && !c.aircraft && rp_flag(rules, t.name, "Naval");
  t.harvester = rules.harvester(t.name);
  if (t.harvester) {
    t.storage = rules.storage(t.name);
    t.teleport_harvester = pres_upper(t.name) == "CMIN";
  }
  t.stolen_tech_bits = requires_stolen_bits(rules, t.name);
  // The level is saved before the next line zeroes it: a type at level 7 that needs stolen
  // technology ends with base_tech_level 7 and tech_level 0.
  t.base_tech_level = t.tech_level;
  if (t.stolen_tech_bits != 0) t.tech_level = 0;
}

}  // namespace

UnitRoster load_player_unit_roster(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                   const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                                   const qv7assets::Art& art, const qv7assets::Ini& rules_ini,
                                   const std::string& country, int tech_cap,
                                   const std::vector<std::string>* allowed) {
  const std::vector<Collected> collected = collect(rules, rules_ini, country, tech_cap, allowed);
  std::vector<UnitRosterEnt> rows;
  rows.reserve(collected.size());
  std::map<std::string, const Collected*, std::less<>> by_id;
  for (const Collected& c : collected) {
    // Rows borrow the id's characters and by_id points at the elements, so collected must stay
    // unchanged while either is in use.
    rows.push_back({c.id.c_str(), c.vehicle, ""});
    by_id.emplace(c.id, &c);
  }
  UnitRoster roster =
      load_unit_roster_table(data_dir, main_mix, unit_assets, rules, art, rows.data(), rows.size(), true);
  // The lookup throws if the table returns a name that was not among the rows.
  for (UnitTypeDef& t : roster.types) complete(t, *by_id.at(t.name), rules);
  SDL_Log("[realplay-roster] country=%s tech<=%d producible=%zu", country.c_str(), tech_cap,
          roster.types.size());
  return roster;
}

}  // namespace qv7engine
