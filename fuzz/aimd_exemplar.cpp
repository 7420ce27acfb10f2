// The trigger demo's exemplar choice and the enemy buildings it asks for, over AI data from a
// mod: the chosen trigger passes every filter, its task force holds at most six units however
// large the file's counts, and the buildings needed fit in the row on the grid.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"
#include "engine/ai/aimd_parse.h"
#include "play/demo/demo_econ_steps.h"

namespace {

std::int32_t fuzz_exemplar_unit(const std::string& name) {
  if (name == "E2") return 0;
  if (name == "HTNK") return 1;
  return name.size() == 1 ? 2 : -1;
}

std::int32_t fuzz_exemplar_building(const std::string& name) {
  if (name == "GATECH") return 0;
  if (name == "GAPOWR") return 1;
  return name == "WIDE" ? 2 : -1;
}

void fuzz_exemplar_check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv7assets::Ini ini = qv7assets::Ini::parse(text);
  qv7engine::AimdData d = qv7engine::parse_aimd(ini, fuzz_exemplar_unit);
  qv7engine::parse_ai_triggers(ini, d, fuzz_exemplar_unit, fuzz_exemplar_building);
  std::vector<qv7engine::BuildingTypeDef> types(3);
  types[0].name = "GATECH";
  types[0].foundation_w = 2;
  types[1].name = "GAPOWR";
  types[2].name = "WIDE";
  types[2].foundation_w = 0;  // a mod's zero width still leaves a cell between buildings
  const int ex = qv7engine::choose_exemplar(d);
  fuzz_exemplar_check(ex >= -1 && ex < static_cast<int>(d.ai_trigger_types.size()));
  for (std::size_t i = 0; i < d.ai_trigger_types.size(); ++i) {
    const qv7engine::AITriggerType& t = d.ai_trigger_types[i];
    const bool pass = qv7engine::exemplar_filters_pass(d, t);
    if (static_cast<int>(i) == ex) fuzz_exemplar_check(pass);
    if (pass) {
      std::int64_t units = 0;
      const auto& tf = d.task_forces[static_cast<std::size_t>(d.team_types[static_cast<std::size_t>(t.team1)].task_force)];
      for (const auto& m : tf.members) units += m.count;
      fuzz_exemplar_check(units <= 6);
    }
    // Start cells at the grid's corners and beyond: the row never leaves the grid.
    for (const int s : {-20, 0, 30, 300}) {
      const qv7engine::ExemplarNeed n = qv7engine::exemplar_need(t, types, s, s, 64, 64);
      fuzz_exemplar_check(n.need >= 0 && n.need <= 64);
      if (n.need > 0) {
        const std::int64_t w = std::max(1, types[static_cast<std::size_t>(n.type)].foundation_w);
        fuzz_exemplar_check(s + 1 >= 0 && s + 1 + (n.need - 1) * (w + 1) + w <= 64);
      }
      fuzz_exemplar_check(n.need <= n.wanted || n.wanted < 0);
    }
  }
  return 0;
}
