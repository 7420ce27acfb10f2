#pragma once
// The roster of the synthetic game: two sides, their countries, and every unit and building
// type with the few numbers that rules, art, sprites, voxels and string tables are made from.
// The ids of types and countries are the ones the engine names and the player's files use, so
// that everything loads from this folder as it does from real files; every value, name and
// look behind them is our own invention.

#include <span>
#include <string>
#include <string_view>

namespace qv7gamedata {

enum class Kind { Infantry, Vehicle, Aircraft, Ship, Building };

// A side (rules [Sides] key) and its display name.
struct SideDef {
  std::string_view key;
  std::string_view title;
};

struct CountryDef {
  std::string_view id;  // rules section and [Countries] value
  std::string_view title;
  int side;  // index into sides(); -1 for the civilians, who belong to no side
  std::string_view colour;  // a [Colors] entry
};

struct TypeDef {
  std::string_view id;  // rules section; also the art image
  Kind kind;
  int side;  // 0 or 1; -1 for both
  std::string_view title;
  int cost;
  int strength;
  int speed;  // 0 for buildings
  int sight;
  int tech_level;
  std::string_view armor;
  std::string_view primary;  // weapon, or empty
  std::string_view prerequisite;  // comma list of building ids or groups, or empty
  // Buildings: foundation and power (negative: drain).
  int foundation_w = 0;
  int foundation_h = 0;
  int power = 0;
  // Extra rules lines, "Key=Value" separated by ';'.
  std::string_view extra = {};
  // Drawing: the main ramp of the body.
  int ramp = 8;
  // Extra art lines, "Key=Value" separated by ';'.
  std::string_view art_extra = {};
};

struct WeaponDef {
  std::string_view id;
  int damage;
  int rof;
  double range;
  std::string_view projectile;
  std::string_view warhead;
  int speed;
  std::string_view report;  // sound, or empty
  // Extra rules lines (Burst, MinimumRange, ...), "Key=Value" separated by ';'.
  std::string_view extra = {};
};

struct WarheadDef {
  std::string_view id;
  std::string_view verses;  // one percentage per armour class
  std::string_view cell_spread = "0";  // cells
  std::string_view percent_at_max = "1";
  // Extra rules lines (AffectsAllies, ...), "Key=Value" separated by ';'.
  std::string_view extra = {};
};

std::span<const SideDef> sides();
std::span<const CountryDef> countries();
// Every type: the buildings in the engine's building-list order, the structures only maps
// place, then the units.
std::span<const TypeDef> types();
std::span<const TypeDef> building_types();
std::span<const TypeDef> map_structure_types();
std::span<const TypeDef> unit_types();
std::span<const WeaponDef> weapons();
std::span<const WarheadDef> warheads();
// Armour classes in the order of every Verses list.
std::span<const std::string_view> armours();

// Overlay types in id order: an overlay id is its position in this list. Bridge pieces, gems
// and ore sit at the ids the engine gives them meaning at.
struct OverlayDef {
  std::string id;
  std::string_view extra;  // rules lines, "Key=Value" separated by ';'
};
std::span<const OverlayDef> overlays();
inline constexpr int kGemFirst = 27;        // kGemKinds kinds
inline constexpr int kGemKinds = 12;
inline constexpr int kLowBridgeFirst = 74;  // 28 pieces
inline constexpr int kOreFirst = 102;       // kOreKinds kinds
inline constexpr int kOreKinds = 4;

}  // namespace qv7gamedata
