/*
 * Reads walk and idle rates from g_walk_rules once per section and serves them from g_walk_rates
 * afterwards. pres_walk_rates looks in the cache first; on a miss read_rate parses both keys, and
 * missing or too small numbers are replaced by defaults.
 */
#include "render/pres_walk_rates.h"

#include <charconv>
#include <optional>

#include "render/pres_fx.h"

namespace qv7engine {

std::map<std::string, WalkRates, std::less<>> g_walk_rates;
const qv7assets::Ini* g_walk_rules = nullptr;

namespace {

// A decimal integer at the start of the cleaned value; none when it has no digits or does not
// fit.
std::optional<int32_t> read_rate(std::string_view section, std::string_view key) {
  const std::string v = PresFx::rget(g_walk_rules, section, key);
  const char* first = v.data();
  // from_chars does not accept a leading plus sign, so it is stepped over.
  if (!v.empty() && v.front() == '+') ++first;
  int32_t n = 0;
  const auto [end, ec] = std::from_chars(first, v.data() + v.size(), n);
  if (ec != std::errc() || end == first) return std::nullopt;
  return n;
}

}  // namespace

WalkRates& pres_walk_rates(std::string_view section) {
  if (auto it = g_walk_rates.find(section); it != g_walk_rates.end()) return it->second;
  WalkRates rates{1, 0};
  if (g_walk_rules) {
    const std::optional<int32_t> walk = read_rate(section, "WalkRate");
    const std::optional<int32_t> idle = read_rate(section, "IdleRate");
    rates.first = walk && *walk >= 1 ? *walk : 1;
    rates.second = idle && *idle >= 0 ? *idle : 0;
  }
  // Map nodes do not move on later inserts, which keeps returned references valid until a reset.
  return g_walk_rates.emplace(std::string(section), rates).first->second;
}

void reset_walk_rates() { g_walk_rates.clear(); }

}  // namespace qv7engine
