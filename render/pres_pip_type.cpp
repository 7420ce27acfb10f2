/*
 * Reads what the pips of a unit type need from the rules and remembers it by type name. A first
 * lookup pulls each key through value_of, which cleans and lower-cases it, and turns the text into
 * numbers and kinds; later lookups return the stored entry. The entries outlive a change of
 * g_walk_rules, so reset_pres_pip_types must run when the rules change.
 */
#include "render/pres_pip_type.h"

#include <charconv>
#include <functional>
#include <map>
#include <string>

#include "assets/ini.h"
#include "render/pres_fx.h"
#include "render/pres_walk_rates.h"

namespace qv7engine {

namespace {

// A std::map never moves its entries, so references handed out stay valid until the reset.
std::map<std::string, PresPipType, std::less<>>& pip_types() {
  static std::map<std::string, PresPipType, std::less<>> types;
  return types;
}

// The cleaned value, lower-cased; empty for a missing key.
std::string value_of(std::string_view section, std::string_view key) {
  std::string v = PresFx::rget(g_walk_rules, section, key);
  for (char& c : v)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return v;
}

// A decimal integer with an optional sign at the start of the text; 0 when it has no digits
// or does not fit 32 bits.
std::int32_t to_int(const std::string& v) {
  // from_chars rejects a leading '+', so it is stepped over; text after the digits is ignored, and
  // "12x" gives 12.
  const char* first = v.data();
  if (!v.empty() && v.front() == '+') ++first;
  std::int32_t n = 0;
  const auto [end, ec] = std::from_chars(first, v.data() + v.size(), n);
  if (ec != std::errc() || end == first) return 0;
  return n;
}

// A decimal real at the start of the text; 0 when it has none.
double to_real(const std::string& v) {
  const char* first = v.data();
  if (!v.empty() && v.front() == '+') ++first;
  double d = 0.0;
  const auto [end, ec] = std::from_chars(first, v.data() + v.size(), d);
  if (ec != std::errc() || end == first) return 0.0;
  return d;
}

// Exact comparison, so the text must already be lower-case.
std::int32_t scale_of(std::string_view v) {
  if (v == "ammo") return kPipScaleAmmo;
  if (v == "veviziri") return kPipScaleHarvest;
  if (v == "passengers") return kPipScalePassengers;
  if (v == "power") return kPipScalePower;
  if (v == "mindcontrol") return kPipScaleMindControl;
  return kPipScaleNone;
}

PresPipType read_type(std::string_view name) {
  PresPipType t;
  t.scale = scale_of(value_of(name, "PipScale"));
  t.wrap = to_int(value_of(name, "PipWrap"));
  const std::string ammo = value_of(name, "Ammo");
  // -1 marks a missing Ammo key, distinct from a written 0.
  t.ammo = ammo.empty() ? -1 : to_int(ammo);
  t.spawns = to_int(value_of(name, "SpawnsNumber"));
  t.pip = pip_kind_of(value_of(name, "Pip"));
  t.bracket_delta = to_int(value_of(name, "PixelSelectionBracketDelta"));
  t.storage = to_real(value_of(name, "Storage"));
  const std::string organic = value_of(name, "Organic");
  // Only the first letter decides: "yes", "true" and "1" all count.
  t.organic = !organic.empty() && (organic[0] == 'y' || organic[0] == 't' || organic[0] == '1');
  return t;
}

}  // namespace

// Expects lower-case text; an empty or unknown value gives 1.
std::int32_t pip_kind_of(std::string_view value) {
  if (value == "yellow") return 2;
  if (value == "white") return 3;
  if (value == "red") return 4;
  if (value == "blue") return 5;
  if (value == "persongreen") return 7;
  if (value == "personyellow") return 8;
  return 1;
}

const PresPipType& pres_pip_type(std::string_view name) {
  auto& types = pip_types();
  if (auto it = types.find(name); it != types.end()) return it->second;
  static const PresPipType kDefaults{};
  // Defaults are returned without being stored, so the type is still read once rules are present.
  if (!g_walk_rules) return kDefaults;
  return types.emplace(std::string(name), read_type(name)).first->second;
}

// Every reference from pres_pip_type to a stored entry dangles after this.
void reset_pres_pip_types() { pip_types().clear(); }

}  // namespace qv7engine
