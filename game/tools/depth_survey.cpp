/*
 * Surveys the catalog's maps one at a time and prints a line for each that has something to count.
 * For each map a fresh tally passes through the cell count, which classifies overlays, and the
 * structure count, which looks up each placed type in the shared rules. The line builder then
 * turns the tally into text, or into nothing when all counters are zero.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/ini_text.h"
#include "engine/world/bridges.h"
#include "game/assets/game_data_access.h"
#include "game/tools/depth_tools.h"
#include "mp/map_catalog.h"

namespace qv7engine {

namespace {

// The structure list stops growing once it has reached this many characters.
constexpr std::size_t kDepthSurveyListCap = 60;

// The fields of a [Structures] value, split at every comma and kept as written.
std::vector<std::string_view> depth_survey_fields(std::string_view value) {
  // The views point into the value, so its text must outlive them. There is always at least one
  // field: an empty value gives one empty field, and "a,b," gives "a", "b" and an empty third.
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(value.substr(start));
      return fields;
    }
    fields.push_back(value.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

std::int64_t DepthSurveyTally::total() const {
  // Widening the first operand makes the whole sum 64-bit, so five large int counters cannot
  // overflow it.
  return std::int64_t{low_bridge} + low_concrete + high_head + huts + garrisonable;
}

bool depth_survey_true(std::string_view value) {
  if (value.empty()) return false;
  // Adding 32 turns an ASCII capital into its small letter: 'Y' is 89 and becomes 121, 'y'. Only
  // the first character counts, so a leading blank makes the flag false.
  const char c = static_cast<char>(value.front() >= 'A' && value.front() <= 'Z' ? value.front() + 32 : value.front());
  return c == 'y' || c == 't' || c == '1';
}

void depth_survey_cells(const qv7assets::MapFile& map, DepthSurveyTally& tally) {
  for (const qv7assets::MapCell& cell : map.cells) {
    switch (bridge_class_of_overlay(map.overlay_at(cell.x, cell.y))) {
      case 1: ++tally.low_bridge; break;
      case 2: ++tally.low_concrete; break;
      case 3: ++tally.high_head; break;
      default: break;
    }
  }
}

void depth_survey_structures(const qv7assets::Ini& map_ini, const qv7assets::Ini& rules, DepthSurveyTally& tally) {
  for (const auto& [key, value] : map_ini.section("Structures")) {
    (void)key;
    const std::vector<std::string_view> fields = depth_survey_fields(value);
    if (fields.size() < 5) continue;
    const std::string type = qv7assets::to_upper(fields[1]);
    // No continue here: a type with both flags counts once as a hut and once as garrisonable, and
    // so twice in the total.
    if (depth_survey_true(rules.find(type, "BridgeRepairHut"))) ++tally.huts;
    if (!depth_survey_true(rules.find(type, "CanBeOccupied"))) continue;
    ++tally.garrisonable;
    // Only the list stops here; the counter above goes on. The length is tested before a whole
    // entry is added, so the list can pass the cap: with entries of 14 characters the fifth is
    // added at 56 and makes 70, and the sixth is left out.
    if (tally.list.size() >= kDepthSurveyListCap) continue;
    tally.list += type;
    tally.list += '@';
    tally.list += fields[3];
    tally.list += ',';
    tally.list += fields[4];
    tally.list += ' ';
  }
}

std::string depth_survey_line(std::string_view file, std::string_view title, const DepthSurveyTally& tally) {
  if (tally.total() <= 0) return {};
  std::string line = "depth-survey ";
  line += file;
  line += " \"";
  line += title;
  line += "\" lowbridge=" + std::to_string(tally.low_bridge) + " lowconcrete=" + std::to_string(tally.low_concrete) +
          " highhead=" + std::to_string(tally.high_head) + " huts=" + std::to_string(tally.huts) +
          " garrisonable=" + std::to_string(tally.garrisonable) + " " + tally.list + "\n";
  return line;
}

int run_depth_survey() {
  const std::string dir = env_install_dir();
  const qv7assets::Ini rules = load_ini_from_qv7md(dir, "rulesmd.ini");
  // The catalog keeps "multimd.mix" open for the lobby's previews; the survey reads from it too.
  const MapCatalog catalog = load_df_map_catalog(dir, "standard");
  for (const MapEntry& e : catalog.maps) {
    const qv7assets::MixEntry* entry = catalog.archive.find(e.file);
    if (!entry) continue;
    std::vector<uint8_t> bytes = catalog.archive.read(*entry);
    // The map reader keeps the whole map INI; the structure lines are read from it.
    const qv7assets::MapFile map = qv7assets::MapFile::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    DepthSurveyTally tally;
    depth_survey_cells(map, tally);
    depth_survey_structures(map.ini, rules, tally);
    const std::string line = depth_survey_line(e.file, e.title, tally);
    // An empty line writes zero bytes, so a map with nothing to count leaves no trace in the
    // output.
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace qv7engine
