// What a spy does inside an enemy building, and a building changing hands to an engineer.
#include <algorithm>

#include "engine/world/building_lookup.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {


// Carries out what happens when a spy enters an enemy building or a building passes to another
// house. infiltrate_building picks one effect by purpose, aimed at the victim or in favour of the
// spy's house, and returns false when nothing was done. Both entry points turn away a building
// that is not standing or already belongs to the house before they change any state. Money moves
// through a computer house's wallet or another house's income account, and ai_enabled decides
// which.
bool valid_house(const World& w, int h) { return h >= 0 && h < w.house_count(); }

// The house's income account, the table grown to hold it; the caller passes a valid house.
double& income_account(World& w, int h) {
  const std::size_t i = static_cast<std::size_t>(h);
  if (w.house_credits_.size() <= i) w.house_credits_.resize(i + 1, 0.0);
  // The reference lasts only until the table grows again, so callers use it within a single
  // expression.
  return w.house_credits_[i];
}

// Money a computer player spends and earns sits in its economy record; everyone else's comes
// and goes through the income account.
void add_money(World& w, int h, double amount) {
  if (w.ai_enabled(h)) {
    w.set_wallet(h, w.credits(h) + amount);
  } else {
    income_account(w, h) += amount;
  }
}

void steal_money(World& w, int victim, int house, double value) {
  if (!valid_house(w, victim) || !valid_house(w, house)) return;
  const bool computer = w.ai_enabled(victim);
  // For a victim that is not a computer, the wallet counts towards the funds but only the income
  // account is charged, so the account can go negative: 100 in the account, 900 in the wallet and
  // a value of 0.5 take 500 and leave -400.
  double funds = computer ? w.credits(victim) : income_account(w, victim) + w.player_wallet(victim);
  funds = std::max(0.0, funds);
  const double amount =
      funds > 0 && value > 0 ? static_cast<double>(om::ftol(funds * value)) : 0.0;
  if (computer) {
    w.set_wallet(victim, w.credits(victim) - amount);
  } else {
    income_account(w, victim) -= amount;
  }
  add_money(w, house, amount);
}

void reset_superweapon_of(World& w, const Building& b, int victim) {
  const std::vector<std::int32_t>& grants = w.an_.sw_building_types;
  const int kind = b.type >= 0 && static_cast<std::size_t>(b.type) < grants.size()
                       ? grants[static_cast<std::size_t>(b.type)]
                       : 0;
  // Only the first superweapon of the kind this building type grants is reset. Without a kind or a
  // match, the choice is left to reset_superweapon.
  if (kind != 0 && victim >= 0 && static_cast<std::size_t>(victim) < w.sw_houses_.size()) {
    for (HouseSuperweapon& s : w.sw_houses_[static_cast<std::size_t>(victim)]) {
      if (static_cast<int>(s.type) != kind) continue;
      s.charge = 0;
      s.ready = false;
      return;
    }
  }
  w.reset_superweapon(victim);
}

}  // namespace

bool World::infiltrate_building(int building, int house, InfiltratePurpose purpose, double value,
                                int param) {
  if (!valid_building(building)) return false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!building_standing(b) || b.house == house) return false;
  // Set before the purpose is looked at, so it stays set even when the switch returns false.
  capture_any_ = true;
  const int victim = b.house;
  switch (purpose) {
    case kInfiltrateStealMoney: steal_money(*this, victim, house, value); break;
    case kInfiltrateBlackout:
      if (valid_house(*this, victim)) {
        if (blackout_frames_.size() <= static_cast<std::size_t>(victim))
          blackout_frames_.resize(static_cast<std::size_t>(victim) + 1, 0);
        // Replaces the remaining blackout instead of adding to it.
        blackout_frames_[static_cast<std::size_t>(victim)] = param;
      }
      break;
    case kInfiltrateResetSuperweapon: reset_superweapon_of(*this, b, victim); break;
    case kInfiltrateVeteranUnits:
      if (valid_house(*this, house)) {
        const BuildingTypeDef* t = building_type_of(*this, b);
        const std::size_t h = static_cast<std::size_t>(house);
        if (produced_veteran_.size() <= h) produced_veteran_.resize(h + 1, 0);
        // The bits are merged, so spying on a second kind of factory keeps what the first one
        // gave.
        produced_veteran_[h] = static_cast<std::uint8_t>(
            produced_veteran_[h] | veteran_bits_of_factory(t != nullptr ? t->factory_kind : 0));
      }
      break;
    case kInfiltrateReshroud: reshroud_house(victim); break;
    case kInfiltrateStealAlliedTech: grant_stolen_tech(house, 1); break;
    case kInfiltrateStealSovietTech: grant_stolen_tech(house, 2); break;
    case kInfiltrateStealThirdTech: grant_stolen_tech(house, 4); break;
    // Nothing to do, and a purpose outside the table does nothing either: the spy is kept.
    case kInfiltrateNone:
    default: return false;
  }
  return true;
}

bool World::capture_building(int building, int house, int bonus) {
  if (!valid_building(building) || house < 0) return false;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!building_standing(b) || b.house == house) return false;
  capture_any_ = true;
  // The old owner is kept, because the transfer calls and the bonus test need it after b.house has
  // changed.
  const int old = b.house;
  b.captured = true;
  b.house = house;
  if (b.grants_superweapon) transfer_superweapon(old, house);
  ai_resync_captured_building(building, old, house);
  b.primary = false;
  // The bonus is paid only for a building taken from the neutral house, which is index 2 when
  // neutral_house() gives none.
  const int neutral = neutral_house() >= 0 ? neutral_house() : 2;
  if (bonus > 0 && old == neutral && valid_house(*this, house)) add_money(*this, house, bonus);
  return true;
}

}  // namespace qv7engine
