// A house's economy record, its production rules and the money accessors.
#include <cstdio>
#include <cstdlib>

#include "assets/asset_log.h"
#include "engine/world/econ_rules_digest.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Peers of a network game compare these lines to find the rules field in which they differ.
bool econ_dump_wanted() {
  // Only the first character counts, so "10" switches the dump on as well.
  const char* v = std::getenv("QV7_NET_ECON_DUMP");
  return v != nullptr && v[0] == '1';
}

}  // namespace

// The house must not be negative, which enable_player_economy checks first. Growing the table can
// move its records, so a reference or pointer obtained earlier may dangle after this call.
HouseEcon& World::econ_slot(int house) {
  if (econ_.size() < static_cast<std::size_t>(house) + 1)
    econ_.resize(static_cast<std::size_t>(house) + 1);
  return econ_[static_cast<std::size_t>(house)];
}

void World::enable_player_economy(int house, double credits) {
  if (house < 0) return;
  HouseEcon& e = econ_slot(house);
  for (ProductionState& q : e.queues.q) idle(q);
  for (auto& b : e.waiting) b.clear();
  e.held = 0;
  e.active = true;
  e.wallet = credits;
  // Each queue holds its own copy of the balance, so wallet and copies are written together here
  // and in set_wallet.
  for (ProductionState& q : e.queues.q) q.credits = credits;
  // The mask has 64 bits and a wider shift would be undefined; a house from 64 up gets its economy
  // but no bit.
  if (house < 64) human_mask_ |= std::uint64_t{1} << house;
}

void World::set_player_econ_rules(int house, PlayerEconRules rules) {
  if (house < 0) return;
  const std::size_t h = static_cast<std::size_t>(house);
  if (econ_rules_.size() < h + 1) econ_rules_.resize(h + 1);
  // The flag tells rules that were set from blanks made by resizing: if house 3 comes first,
  // houses 0 to 2 stay at 0 and player_econ_rules returns null for them.
  if (econ_rules_set_.size() < h + 1) econ_rules_set_.resize(h + 1, 0);
  econ_rules_[h] = std::move(rules);
  econ_rules_set_[h] = 1;
  // The gate is handed the stored units before the digest is taken, so the digest describes the
  // rules as they are used.
  apply_stolen_tech_gate(econ_rules_[h].units, house);
  if (econ_rules_digest_.size() < h + 1) econ_rules_digest_.resize(h + 1, 0);
  econ_rules_digest_[h] = save::econ_rules_digest(econ_rules_[h]);
  if (!econ_dump_wanted()) return;
  for (const auto& [label, digest] : save::econ_rules_field_digests(econ_rules_[h])) {
    char line[160];
    std::snprintf(line, sizeof(line), "[econdump] house %d %s %016llx", house, label.c_str(),
                  static_cast<unsigned long long>(digest));
    qv7assets::asset_warn(line);
  }
}

// A computer player's house counts too, but only once the table has a record for it.
bool World::econ_active(int house) const {
  if (house < 0 || static_cast<std::size_t>(house) >= econ_.size()) return false;
  return econ_[static_cast<std::size_t>(house)].active || ai_enabled(house);
}

bool World::player_economy(int house) const {
  if (house < 0 || static_cast<std::size_t>(house) >= econ_.size()) return false;
  return econ_[static_cast<std::size_t>(house)].active && !ai_enabled(house);
}

// The pointer refers into the table and lasts only until econ_slot grows it.
HouseEcon* World::econ(int house) {
  return econ_active(house) ? &econ_[static_cast<std::size_t>(house)] : nullptr;
}

const HouseEcon* World::econ(int house) const {
  return econ_active(house) ? &econ_[static_cast<std::size_t>(house)] : nullptr;
}

double World::player_wallet(int house) const {
  return player_economy(house) ? econ_[static_cast<std::size_t>(house)].wallet : 0.0;
}

const PlayerEconRules* World::player_econ_rules(int house) const {
  // Checking the flag table is enough, because the rules table is always grown before it.
  if (house < 0 || static_cast<std::size_t>(house) >= econ_rules_set_.size()) return nullptr;
  if (econ_rules_set_[static_cast<std::size_t>(house)] == 0) return nullptr;
  return &econ_rules_[static_cast<std::size_t>(house)];
}

// The balance has two homes: the wallet while the economy is active, otherwise the plain per-house
// table. set_wallet chooses by the same test, so a value written is read back from the same place.
double World::credits(int house) const {
  if (econ_active(house)) return econ_[static_cast<std::size_t>(house)].wallet;
  if (house < 0 || house >= house_count()) return 0.0;
  const std::size_t h = static_cast<std::size_t>(house);
  return h < house_credits_.size() ? house_credits_[h] : 0.0;
}

void World::set_wallet(int house, double amount) {
  if (econ_active(house)) {
    HouseEcon& e = econ_[static_cast<std::size_t>(house)];
    e.wallet = amount;
    for (ProductionState& q : e.queues.q) q.credits = amount;
    return;
  }
  if (house < 0 || house >= house_count()) return;
  if (house_credits_.size() < static_cast<std::size_t>(house) + 1)
    house_credits_.resize(static_cast<std::size_t>(house) + 1, 0.0);
  house_credits_[static_cast<std::size_t>(house)] = amount;
}

// Returns a factor of 1/divisor for each matching complete building after the first: three
// buildings and a divisor of 1.25 give 0.8 * 0.8 = 0.64. One building, none, or a divisor not
// above zero gives 1.
double World::econ_factory_speedup(int house, const std::vector<std::int32_t>& factories,
                                   double divisor) const {
  int n = 0;
  for (const Building& b : buildings_) {
    if (!b.alive || b.state != kBuildingComplete || b.house != house) continue;
    for (const std::int32_t t : factories) {
      if (t == b.type) {
        ++n;
        // Stopping at the first match counts a building once even if its type is listed twice.
        break;
      }
    }
  }
  if (n >= 2 && divisor > 0) return om::ipow(1.0 / divisor, n - 1);
  return 1.0;
}

}  // namespace qv7engine
