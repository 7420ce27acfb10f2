// The fixed unit rosters: the computer players' roster of a match, and the rosters of the
// developer modes.
#include <cstddef>
#include <string>

#include "game/assets/unit_roster.h"

namespace qv7engine {

namespace {

// Each row gives the rules id, the vehicle flag and the factory. This table is loaded with the
// rules' prerequisites on, so the factory counts only for a type whose rules list none. Row order
// becomes the order of the roster's types, less the rows that are left out, so a row's position
// here is not a safe index into the roster. Ids are not checked for duplicates when loading: a
// repeated row would yield a second entry.
constexpr UnitRosterEnt kAiUnits[] = {
    {"E2", false, "NAHAND"}, {"DOG", false, "NAHAND"}, {"FLAKT", false, "NAHAND"},
    {"SHK", false, "NAHAND"}, {"TERROR", false, "NAHAND"}, {"DESO", false, "NAHAND"},
    {"IVAN", false, "NAHAND"}, {"HTNK", true, "NAWEAP"}, {"HTK", true, "NAWEAP"},
    {"APOC", true, "NAWEAP"}, {"V3", true, "NAWEAP"}, {"DRON", true, "NAWEAP"},
    {"TTNK", true, "NAWEAP"}, {"DTRUCK", true, "NAWEAP"}, {"E1", false, "GAPILE"},
    {"GGI", false, "GAPILE"}, {"ADOG", false, "GAPILE"}, {"SNIPE", false, "GAPILE"},
    {"TANY", false, "GAPILE"}, {"CLEG", false, "GAPILE"}, {"GHOST", false, "GAPILE"},
    {"MTNK", true, "GAWEAP"}, {"FV", true, "GAWEAP"}, {"SREF", true, "GAWEAP"},
    {"MGTK", true, "GAWEAP"}, {"TNKD", true, "GAWEAP"}, {"SUB", true, "NAYARD"},
    {"DRED", true, "NAYARD"}, {"HYD", true, "NAYARD"}, {"SQD", true, "NAYARD"},
    {"DEST", true, "GAYARD"}, {"AEGIS", true, "GAYARD"}, {"CARRIER", true, "GAYARD"},
    {"DLPH", true, "GAYARD"}, {"ZEP", true, "NAWEAP"}, {"SHAD", true, "GAWEAP"},
    {"JUMPJET", false, "GAPILE"}, {"HARV", true, "NAWEAP"}, {"CMIN", true, "GAWEAP"},
    {"ENGINEER", false, "GAPILE"}, {"SENGINEER", false, "NAHAND"}, {"SPY", false, "GAPILE"},
    {"AMCV", true, "GAWEAP"}, {"SMCV", true, "NAWEAP"}, {"CCOMAND", false, "GAPILE"},
    {"CIVAN", false, "NAHAND"}, {"ORCA", true, "GAAIRC"}, {"BEAG", true, "GAAIRC"},
    {"ROBO", true, "GAWEAP"}, {"BFRT", true, "GAWEAP"}, {"SCHP", true, "NAWEAP"},
};

// A short list that also takes its prerequisites from the rules first. It shares no id with
// kSoviet.
constexpr UnitRosterEnt kUnits[] = {
    {"E1", false, "GAPILE"}, {"GGI", false, "GAPILE"}, {"MTNK", true, "GAWEAP"},
    {"FV", true, "GAWEAP"}, {"SREF", true, "GAWEAP"},
};

// Loaded with the rules' prerequisites off, so here the factory column is the whole requirement,
// and a wrong or empty name in it would not be made good by the rules.
constexpr UnitRosterEnt kSoviet[] = {
    {"E2", false, "NAHAND"}, {"HTNK", true, "NAWEAP"}, {"APOC", true, "NAWEAP"},
    {"HTK", true, "NAWEAP"},
};

// The fallback factory belongs to the row, not to the type: ORCA names RADAR here and GAAIRC in
// kAiUnits. An edit to one table therefore does not carry over to the other.
constexpr UnitRosterEnt kRosterUnits[] = {
    {"DRON", false, "NAWEAP"}, {"V3", true, "NAWEAP"}, {"ZEP", true, "NAWEAP"},
    {"SHK", false, "NAHAND"}, {"DESO", false, "NAHAND"}, {"APOC", true, "NAWEAP"},
    {"TERROR", false, "NAHAND"}, {"GHOST", false, "GAPILE"}, {"CLEG", false, "GAPILE"},
    {"JUMPJET", false, "GAPILE"}, {"MGTK", true, "GAWEAP"}, {"ORCA", true, "RADAR"},
};

// Shares no id with kRosterUnits, so the two lists complement each other. LCRF, SAPC, BORIS and
// PTROOP appear in this table alone.
constexpr UnitRosterEnt kRoster2Units[] = {
    {"DEST", true, "GAYARD"}, {"AEGIS", true, "GAYARD"}, {"CARRIER", true, "GAYARD"},
    {"LCRF", true, "GAYARD"}, {"SUB", true, "NAYARD"}, {"HYD", true, "NAYARD"},
    {"DRED", true, "NAYARD"}, {"SAPC", true, "NAYARD"}, {"TNKD", true, "GAWEAP"},
    {"TTNK", true, "NAWEAP"}, {"DTRUCK", true, "NAWEAP"}, {"SHAD", true, "GAWEAP"},
    {"BFRT", true, "GAWEAP"}, {"SCHP", true, "NAWEAP"}, {"ROBO", true, "GAWEAP"},
    {"BEAG", true, "RADAR"}, {"IVAN", false, "NAHAND"}, {"SNIPE", false, "GAPILE"},
    {"TANY", false, "GAPILE"}, {"FLAKT", false, "NAHAND"}, {"SENGINEER", false, "NAHAND"},
    {"BORIS", false, "NAHAND"}, {"CCOMAND", false, "GAPILE"}, {"PTROOP", false, "GAPILE"},
    {"CIVAN", false, "NAHAND"},
};

// Takes the table by reference to an array, so that N comes from the table itself and a row can be
// added without touching a count: kUnits gives 5, kSoviet 4. A plain pointer would not compile
// here, as its length is lost.
template <std::size_t N>
UnitRoster load_fixed(const UnitRosterEnt (&rows)[N], bool rules_prerequisites, const std::string& data_dir,
                      const qv7assets::MixFile& main_mix, const UnitAssets& unit_assets,
                      const qv7assets::Rules& rules, const qv7assets::Art& art) {
  return load_unit_roster_table(data_dir, main_mix, unit_assets, rules, art, rows, N, rules_prerequisites);
}

}  // namespace

// Passes true, so a type waits for what the rules ask of it, which may be more than its factory.
UnitRoster load_ai_skirmish_roster(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                   const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                                   const qv7assets::Art& art) {
  return load_fixed(kAiUnits, true, data_dir, main_mix, unit_assets, rules, art);
}

UnitRoster load_unit_roster(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                            const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                            const qv7assets::Art& art) {
  return load_fixed(kUnits, true, data_dir, main_mix, unit_assets, rules, art);
}

// Passes false: HTNK gets exactly NAWEAP as its prerequisite, whatever the rules say.
UnitRoster load_soviet_unit_roster(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                   const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                                   const qv7assets::Art& art) {
  return load_fixed(kSoviet, false, data_dir, main_mix, unit_assets, rules, art);
}

// Passes true, so RADAR for ORCA applies only if the rules name no prerequisite for it.
UnitRoster load_roster_units(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                             const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                             const qv7assets::Art& art) {
  return load_fixed(kRosterUnits, true, data_dir, main_mix, unit_assets, rules, art);
}

// Same route as load_roster_units over the second table; the two results are separate rosters,
// each with its own vehicles list.
UnitRoster load_roster2_units(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                              const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                              const qv7assets::Art& art) {
  return load_fixed(kRoster2Units, true, data_dir, main_mix, unit_assets, rules, art);
}

}  // namespace qv7engine
