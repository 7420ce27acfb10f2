// Collecting a crate: which powerup applies, and what each one does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/world/building_lookup.h"
#include "engine/world/crate.h"
#include "engine/world/om.h"
#include "engine/world/veterancy.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr double kRescueMoney = 1500.0;
constexpr int kUnitCrateCap = 50;
constexpr int kSquadCrateCap = 100;
// Width of the money draw: the amount falls between the rules value and that value plus 900.
constexpr int kMoneySpread = 900;
constexpr int kUnitSearchRadius = 8;
constexpr double kMaxPromotion = 3.0;


int live_units_of(const World& w, int house, bool infantry_only) {
  int n = 0;
  for (const Unit& u : w.units_)
    if (u.house == house && u.alive_not_dying() && !(infantry_only && u.vehicle)) ++n;
  return n;
}

// Houses run by the computer keep their money in the econ wallet. Other houses have it in two
// places, which are added up. A missing record counts as zero.
double house_money(const World& w, int house) {
  if (w.ai_enabled(house)) {
    const HouseEcon* e = w.econ(house);
    return e != nullptr ? e->wallet : 0.0;
  }
  const auto h = static_cast<std::size_t>(house);
  const double account = h < w.house_credits_.size() ? w.house_credits_[h] : 0.0;
  return account + w.player_wallet(house);
}

bool starts_with_na(const std::string& name) {
  return name.size() >= 2 && name[0] == 'N' && name[1] == 'A';
}

// A house left with nothing to build from gets its side's construction vehicle from any
// crate; the rescue's profile, or none.
const UnitCombat* mcv_rescue(const World& w, int house) {
  if (!w.mcv_redeploys_ || house < 0 || house >= w.house_count()) return nullptr;
  for (const Building& b : w.buildings_)
    if (b.house == house && building_standing(b)) return nullptr;
  // One living construction vehicle, like one standing building, is enough to rule the rescue out.
  for (std::size_t i = 0; i < w.units_.size(); ++i)
    if (w.units_[i].house == house && w.units_[i].alive_not_dying() &&
        w.is_mcv(static_cast<int>(i)))
      return nullptr;
  // The house must hold more than the limit: exactly 1500 does not qualify.
  if (!(house_money(w, house) > kRescueMoney)) return nullptr;
  const bool soviet = w.house_side(house) == 1;
  const auto& types = w.building_types();
  // The two lists run in parallel, entry k of one describing entry k of the other, so the loop
  // stops at the shorter. For side 1 the first type with the name prefix is taken; for other
  // sides, the first without it.
  for (std::size_t k = 0; k < w.undeploy_types_.size() && k < w.undeploy_units_.size(); ++k) {
    const int t = w.undeploy_types_[k];
    if (t < 0 || static_cast<std::size_t>(t) >= types.size()) continue;
    if (starts_with_na(types[static_cast<std::size_t>(t)].name) == soviet)
      return &w.undeploy_units_[k];
  }
  return nullptr;
}

// The powerup after the collector's circumstances are weighed; anything that cannot apply
// becomes money.
int lowered_powerup(const World& w, int drawn, const Unit& u, int house, bool water) {
  // A crate multiplier of exactly 1.0 means the unit has not had that bonus yet; anything else
  // turns the crate into money, so bonuses do not stack.
  switch (drawn) {
    case kPowerupUnit:
      // Fifty living units still allow a unit crate, fifty-one do not. Passengers are counted as
      // well, and water rules it out at any count.
      return live_units_of(w, house, false) > kUnitCrateCap || water ? kPowerupMoney : drawn;
    case kPowerupSquad:
      // A squad is paid out as money even where it could land.
      return kPowerupMoney;
    case kPowerupArmor:
      return u.vet.crate_armor != 1.0 ? kPowerupMoney : drawn;
    case kPowerupSpeed:
      return u.vet.crate_speed != 1.0 || unit_airborne(u) ? kPowerupMoney : drawn;
    case kPowerupFirepower: {
      const bool unarmed = u.vet.weapon_stats.damage < 1 && u.vet.weapon_stats.range <= 0;
      return unarmed || u.vet.crate_firepower != 1.0 ? kPowerupMoney : drawn;
    }
    case kPowerupVeteran:
      return !u.vet.trainable || is_elite(u.vet.veterancy) ? kPowerupMoney : drawn;
    default:
      // Also bounds the result: collect_crate indexes the rules table with it, so an unknown
      // number must not pass through.
      return drawn >= 0 && drawn < kPowerupCount ? drawn : kPowerupMoney;
  }
}

// A coordinate in leptons rounded half away from zero; 0 beyond the 32-bit range.
std::int64_t leptons(double cells) {
  // There are 256 leptons to a cell, so 2.5 cells give 640. The negated range test below also
  // turns NaN into 0.
  const double r = std::round(cells * 256.0);
  if (!(r >= std::numeric_limits<std::int32_t>::min() &&
        r <= std::numeric_limits<std::int32_t>::max()))
    return 0;
  return om::ftol(r);
}

std::int64_t lepton_distance(std::int64_t dx, std::int64_t dy) {
  // Squared as doubles, so large offsets cannot overflow an integer. Offsets of 768 and 1024 give
  // 1280, or five cells.
  const double fx = static_cast<double>(dx);
  const double fy = static_cast<double>(dy);
  return om::ftol(om::sqrt(fx * fx + fy * fy));
}

// Measured to the crate cell's whole coordinates, without a half-cell offset: a unit at 10.5 and a
// crate at 12 in the same row are 3072 - 2688 = 384 leptons apart.
std::int64_t unit_distance(const Unit& u, int cx, int cy) {
  return lepton_distance(std::int64_t{cx} * 256 - leptons(u.pos_x),
                         std::int64_t{cy} * 256 - leptons(u.pos_y));
}

// Returned by reference, so the caller can test the multiplier and then set it in place. Any
// powerup other than armor and speed maps to firepower.
double& area_multiplier(Unit& u, int powerup) {
  if (powerup == kPowerupArmor) return u.vet.crate_armor;
  if (powerup == kPowerupSpeed) return u.vet.crate_speed;
  return u.vet.crate_firepower;
}

}  // namespace

// Settles which powerup applies, then frees the slot, then carries out the effect and records one
// event. The event is pushed even when nothing was affected, and it holds both the drawn and the
// applied powerup.
void World::collect_crate(int slot, int unit) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= crates_.size() || !valid_unit(unit)) return;
  // A copy, because the slot is emptied below while the cell is still needed.
  const Crate crate = crates_[static_cast<std::size_t>(slot)];
  if (crate.cell_x == -1) return;
  const int cx = crate.cell_x;
  const int cy = crate.cell_y;
  const int h = units_[static_cast<std::size_t>(unit)].house;
  const bool valid_house = h >= 0 && h < house_count();
  const bool water = cell_is_water(cx, cy);

  // A stored -1 means the powerup is drawn only now. A crate laid with a fixed powerup draws
  // nothing from the generator here.
  const int drawn = crate.powerup == -1 ? pick_powerup(crate_rng_, crate_rules_.powerups)
                                        : crate.powerup;
  // A rescue overrides whatever was drawn and skips the lowering, but not the water rule that
  // follows.
  const UnitCombat* rescue = mcv_rescue(*this, h);
  int applied = rescue != nullptr
                    ? kPowerupUnit
                    : lowered_powerup(*this, drawn, units_[static_cast<std::size_t>(unit)], h,
                                      water);
  if (water && !crate_rules_.powerups[static_cast<std::size_t>(applied)].water)
    applied = kPowerupMoney;
  // A unit crate without a rescue draws from the pool; an empty pool has nothing to draw.
  if (applied == kPowerupUnit && rescue == nullptr && crate_pool_.empty())
    applied = kPowerupMoney;

  // Emptied before the replacement is placed, so the replacement can use this slot. Placement
  // draws from the same generator as the money and unit choices below, so moving it would change
  // their results for a given seed.
  crates_[static_cast<std::size_t>(slot)] = Crate{};
  if (crates_any_) place_random_crate();

  const double a = crate_rules_.powerups[static_cast<std::size_t>(applied)].argument;
  CrateEvent ev{drawn, applied, h, unit, cx, cy, 0, 0};
  switch (applied) {
    case kPowerupMoney: {
      // The upper end leaves room for the spread, so low + 900 still fits in an int. A rules value
      // of 2000 gives 2000 to 2900.
      constexpr double kTop = std::numeric_limits<std::int32_t>::max() - kMoneySpread;
      constexpr double kBottom = std::numeric_limits<std::int32_t>::min();
      const double m = crate_rules_.powerups[kPowerupMoney].argument;
      // Rules money beyond the int range is held at its ends rather than wrapped.
      const int low = m >= kTop ? static_cast<int>(kTop)
                      : m <= kBottom ? static_cast<int>(kBottom)
                                     : static_cast<int>(om::ftol(m));
      const int amount = crate_rng_.ranged(low, low + kMoneySpread);
      if (valid_house) {
        // The credits table may be shorter than the house number; it grows with zeros before the
        // money is added.
        if (house_credits_.size() <= static_cast<std::size_t>(h))
          house_credits_.resize(static_cast<std::size_t>(h) + 1, 0.0);
        house_credits_[static_cast<std::size_t>(h)] += amount;
      }
      ev.value = amount;
      break;
    }
    case kPowerupUnit: {
      const UnitCombat profile =
          rescue != nullptr
              ? *rescue
              : crate_pool_[static_cast<std::size_t>(
                    crate_rng_.ranged(0, static_cast<int>(crate_pool_.size()) - 1))];
      // Searches square rings outward from the crate's cell, up to eight cells away. The affected
      // count ends the two outer loops once a unit is placed, as the break leaves only the
      // innermost. With no free cell the event reports 0 affected.
      for (int r = 0; r <= kUnitSearchRadius && ev.affected == 0; ++r)
        for (int dy = -r; dy <= r && ev.affected == 0; ++dy) {
          // Top and bottom rows are walked in full, other rows only at their two ends. For r = 2
          // the middle row visits just -2 and 2.
          const int step = (dy == -r || dy == r || r == 0) ? 1 : 2 * r;
          for (int dx = -r; dx <= r; dx += step) {
            const int x = cx + dx;
            const int y = cy + dy;
            if (!walkable(x, y) || unit_at_cell(x, y) >= 0 || !occ_.inside(x, y) ||
                occ_.at(x, y) != Occupancy::kEmpty)
              continue;
            add_combat_unit(x, y, h, profile);
            ev.value = static_cast<std::int32_t>(units_.size()) - 1;
            ev.affected = 1;
            break;
          }
        }
      break;
    }
    case kPowerupHealBase:
      for (Building& b : buildings_)
        if (b.house == h && building_standing(b) && b.strength < b.max_strength) {
          b.strength = b.max_strength;
          ++ev.affected;
        }
      break;
    case kPowerupReveal:
      reveal_all_house(h);
      break;
    case kPowerupArmor:
    case kPowerupSpeed:
    case kPowerupFirepower:
      // Reaches units of every house within the radius, not only the collector's. Passengers are
      // left out.
      for (std::size_t i = 0; i < units_.size(); ++i) {
        Unit& u = units_[i];
        if (!u.alive_not_dying() || u.carrier >= 0) continue;
        if (applied == kPowerupSpeed && unit_airborne(u)) continue;
        // The radius is in leptons and its edge is outside: with 768, a unit exactly three cells
        // away gets nothing.
        if (unit_distance(u, cx, cy) >= crate_rules_.radius) continue;
        double& mul = area_multiplier(u, applied);
        if (mul != 1.0) continue;
        mul = a;
        // Called after the multiplier is written, so the refresh works from the new value.
        refresh_vet_stats(static_cast<int>(i));
        ++ev.affected;
      }
      // Only armor goes on to buildings; speed and firepower end with the units.
      if (applied != kPowerupArmor) break;
      for (Building& b : buildings_) {
        if (!building_standing(b) || b.armor_factor != 1.0) continue;
        // Here centre is measured to centre. A crate in column 12 lies at 3200, and a building two
        // cells wide at column 10 has its centre at 2816, so dx is 384.
        const std::int64_t dx = std::int64_t{cx} * 256 + 128 -
                                (std::int64_t{b.cell_x} * 256 + std::int64_t{b.width} * 128);
        const std::int64_t dy = std::int64_t{cy} * 256 + 128 -
                                (std::int64_t{b.cell_y} * 256 + std::int64_t{b.height} * 128);
        if (lepton_distance(dx, dy) >= crate_rules_.radius) continue;
        b.armor_factor = a;
        ++ev.affected;
      }
      break;
    case kPowerupVeteran:
      // Zero, negative and NaN arguments promote nobody.
      if (!(a > 0)) break;
      for (Unit& u : units_) {
        if (!u.alive_not_dying() || u.carrier >= 0 || !u.vet.trainable) continue;
        if (unit_distance(u, cx, cy) >= crate_rules_.radius) continue;
        const float before = u.vet.veterancy;
        // Three levels already reach elite from any value: a rules argument in the billions
        // must not spin the promotion loop that long.
        u.vet.veterancy = promote_levels(before, a < kMaxPromotion ? a : kMaxPromotion);
        // Counts only units whose veterancy really changed, so one already at the top does not add
        // to the total.
        if (u.vet.veterancy != before) ++ev.affected;
      }
      break;
    default:
      break;
  }
  crate_events_.push_back(ev);
}

}  // namespace qv7engine
