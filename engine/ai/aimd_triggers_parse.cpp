// AI trigger types of the AI data file, and the switches that turn single triggers off and on.
#include <map>
#include <vector>

#include "assets/ini_number.h"
#include "engine/ai/aimd_parse.h"
#include "engine/ai/aimd_text.h"

namespace qv7engine {

namespace {

// Returns 0 to 15 for a digit in either case, and -1 otherwise, so that a bad character stays
// distinct from the digit 0.
int aimd_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value's comma fields, trimmed; at most the fields a trigger line uses.
std::vector<std::string_view> aimd_trigger_fields(std::string_view value) {
  // Empty fields are kept so that positions stay fixed: "a,,b" gives three fields. The views point
  // into `value`, so they must not outlive the text behind it.
  std::vector<std::string_view> fields;
  while (fields.size() < aimd_format::kTriggerFields) {
    const std::size_t comma = value.find(',');
    fields.push_back(aimd_text::trim(value.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return fields;
}

// Text that yields no number counts as 0.0 and does not reject the line.
double aimd_real(std::string_view s) { return qv7assets::leading_double(s).value_or(0.0); }

}  // namespace

bool hex_dword(std::string_view text, std::size_t pos, std::int32_t& out) {
  std::uint32_t v = 0;
  for (std::size_t b = 0; b < 4; ++b) {
    const int hi = aimd_hex_digit(text[pos + 2 * b]);
    const int lo = aimd_hex_digit(text[pos + 2 * b + 1]);
    if (hi < 0 || lo < 0) return false;
    // Each digit pair is one byte, and later pairs land higher: "0A000000" gives 10 and "00010000"
    // gives 256. The sum is built unsigned so that a high last byte can be shifted into the top
    // bit.
    v |= static_cast<std::uint32_t>(hi * 16 + lo) << (8 * b);
  }
  out = static_cast<std::int32_t>(v);
  return true;
}

bool decode_comparator(std::string_view text, TriggerComparator& out) {
  if (text.size() != aimd_format::kComparatorChars) return false;
  std::int32_t unused = 0;
  for (std::size_t g = 0; g < aimd_format::kComparatorChars / aimd_format::kComparatorGroupChars; ++g) {
    // Groups after the second are decoded only to check their digits; a bad character in one of
    // them still rejects the field.
    std::int32_t& dest = g == 0 ? out.count : g == 1 ? out.op : unused;
    if (!hex_dword(text, g * aimd_format::kComparatorGroupChars, dest)) return false;
  }
  return true;
}

void parse_ai_triggers(const qv7assets::Ini& ini, AimdData& data, const AimdResolver& unit_of,
                       const AimdResolver& building_of) {
  std::map<std::string, std::int32_t> teams;
  // Team identifiers may repeat, and the later assignment overwrites the earlier, so a trigger
  // naming such a team gets the last record.
  for (std::size_t i = 0; i < data.team_types.size(); ++i)
    teams[data.team_types[i].id] = static_cast<std::int32_t>(i);
  auto team_of = [&](std::string_view field) {
    const auto it = teams.find(aimd_text::upper(field));
    return it == teams.end() ? -1 : it->second;
  };

  for (const auto& [key, value] : ini.section("AITriggerTypes")) {
    const std::vector<std::string_view> f = aimd_trigger_fields(value);
    // Past this check every index up to f[17] is valid.
    if (f.size() < aimd_format::kTriggerFields) continue;
    AITriggerType t;
    t.id = aimd_text::upper(key);
    t.name = std::string(f[0]);
    t.team1 = team_of(f[1]);
    // The first team is required, while an unknown second team merely leaves `team2` at -1.
    if (t.team1 < 0) continue;
    t.owner = std::string(f[2]);
    t.tech_level = aimd_text::to_int(f[3]);
    t.condition = aimd_text::to_int(f[4]);
    const std::string object = aimd_text::upper(f[5]);
    if (!object.empty() && object != "<NONE>") {
      // Units are asked first, so a name both resolvers know becomes a unit type. A name neither
      // knows drops the line, whereas an empty field or <NONE> keeps the trigger with object kind
      // 0.
      if (const std::int32_t u = unit_of(object); u >= 0) {
        t.object_kind = 1;
        t.object_type = u;
      } else if (const std::int32_t b = building_of(object); b >= 0) {
        t.object_kind = 2;
        t.object_type = b;
      } else {
        continue;
      }
    }
    if (!decode_comparator(f[6], t.comparator)) continue;
    t.weight = aimd_real(f[7]);
    t.min_weight = aimd_real(f[8]);
    t.max_weight = aimd_real(f[9]);
    t.usable = aimd_text::flag(f[10]);
    t.side = aimd_text::to_int(f[12]);
    t.blocked = aimd_text::flag(f[13]);
    t.team2 = team_of(f[14]);
    // The flags keep file order and are read by 2 minus the configured difficulty, so f[15]
    // answers for difficulty 2 and f[17] for difficulty 0.
    for (std::size_t d = 0; d < 3; ++d) t.difficulty_flags[d] = aimd_text::flag(f[15 + d]);
    data.ai_trigger_types.push_back(std::move(t));
  }

  // The last line for an identifier decides.
  std::map<std::string, bool> switches;
  // Switches are collected first and then applied to every record with a matching id; a trigger
  // without a switch keeps its default of enabled.
  for (const auto& [key, value] : ini.section("AITriggerTypesEnable"))
    switches[aimd_text::upper(key)] = aimd_text::flag(value);
  if (switches.empty()) return;
  for (AITriggerType& t : data.ai_trigger_types)
    if (const auto it = switches.find(t.id); it != switches.end()) t.enabled = it->second;
}

}  // namespace qv7engine
