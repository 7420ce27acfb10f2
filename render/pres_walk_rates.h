#pragma once
// The walk and idle animation rates of a unit type's rules section, read once per section for
// the whole process: the presentation and the unit painter pace sprite animations with them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "assets/ini.h"

namespace qv7engine {

// Walk rate, idle rate.
using WalkRates = std::pair<int32_t, int32_t>;

// Rates by exact section name; an entry lives until the process ends. Main thread.
extern std::map<std::string, WalkRates, std::less<>> g_walk_rates;
// The rules of the running match, stored by the presentation at each logic tick; null before.
extern const qv7assets::Ini* g_walk_rules;

// The cached rates of `section`; made on first use from WalkRate= (at least 1) and IdleRate=
// (at least 0) of g_walk_rules, or (1, 0) without rules. The reference stays valid.
WalkRates& pres_walk_rates(std::string_view section);

// Forgets every cached entry. For tests, so that none depends on what an earlier one read.
void reset_walk_rates();

}  // namespace qv7engine
