// The typed view on the rules INI files. It keeps a reference to the document, which must
// outlive it; every lookup goes to the document at the time of the call. A missing section or
// key is never an error: it gives the accessor's default.
//
// The infantry and vehicle lists are hashed when the view is made, so that membership is one
// probe; should the document be replaced by another parse later, the view reads the lists
// directly instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"
#include "assets/name_set.h"

namespace qv7assets {

class Rules {
 public:
  Rules();  // a view on the empty document: every accessor answers its default
  static Rules load(const Ini& ini);

  // Any section.
  std::string section_string(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The value's leading number by the C library rule (0.0 when none leads it); the fallback only
  // when the value is absent.
  double section_double(std::string_view section, std::string_view key, double fallback) const;
  bool section_flag(std::string_view section, std::string_view key, bool fallback) const;

  // [General], and settings of the whole game.
  std::string general_string(std::string_view key, std::string_view fallback) const;
  // [General], else the same key of [AudioVisual]; the fallback when both are absent or the
  // value found is not a number.
  double general_double(std::string_view key, double fallback) const;
  std::vector<std::string> prerequisite_group(std::string_view group) const;
  double growth_rate_minutes() const;
  int mp_money() const;

  // Object types.
  std::string image(std::string_view type) const;
  int speed(std::string_view type) const;
  int strength(std::string_view type) const;
  int cost(std::string_view type) const;
  int power(std::string_view type) const;
  int adjacent(std::string_view type) const;
  int tech_level(std::string_view type) const;
  int rot(std::string_view type) const;
  int storage(std::string_view type) const;
  int sight(std::string_view type) const;
  std::string armor(std::string_view type) const;
  std::string explosion_first(std::string_view type) const;
  std::string locomotor(std::string_view type) const;
  std::string primary(std::string_view type) const;
  std::string free_unit(std::string_view type) const;
  std::string voice_select(std::string_view type) const;
  std::string voice_move(std::string_view type) const;
  std::string voice_attack(std::string_view type) const;
  std::string die_sound(std::string_view type) const;
  bool has_turret(std::string_view type) const;
  bool balloon_hover(std::string_view type) const;
  bool harvester(std::string_view type) const;
  bool spy_sat(std::string_view type) const;
  bool is_construction_yard(std::string_view type) const;
  bool is_buildcat_combat(std::string_view type) const;
  std::vector<std::string> prerequisite(std::string_view type) const;
  bool is_infantry(std::string_view type) const;
  bool is_vehicle(std::string_view type) const;

  // Weapons and warheads.
  int weapon_damage(std::string_view weapon) const;
  int weapon_rof(std::string_view weapon) const;
  int weapon_speed(std::string_view weapon) const;
  double weapon_range(std::string_view weapon) const;
  std::string weapon_warhead(std::string_view weapon) const;
  std::string weapon_projectile(std::string_view weapon) const;
  std::string weapon_report(std::string_view weapon) const;
  bool weapon_omnifire(std::string_view weapon) const;
  // Percentages, one per armour class in file order.
  std::vector<int> verses(std::string_view warhead) const;

  // Overlays.
  int value(std::string_view overlay) const;
  double growth_percentage(std::string_view overlay) const;
  double spread_percentage(std::string_view overlay) const;

 private:
  struct TypeLists {
    uint64_t revision = 0;
    NameSet infantry;
    NameSet vehicles;
  };

  explicit Rules(const Ini& ini);
  int int_of(std::string_view section, std::string_view key) const;
  bool listed_in(std::string_view list, const NameSet TypeLists::*set, std::string_view type) const;

  const Ini* ini_;
  std::shared_ptr<const TypeLists> lists_;
};

}  // namespace qv7assets
