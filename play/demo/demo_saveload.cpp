// The save/load demo's driver and its scene leg: it loads the data once, runs the skirmish, the
// trigger and the scene leg one after another and prints their lines and the verdict. It runs
// nothing twice and draws nothing: what it compares is a run against its own saved copy.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/save/save_file.h"
#include "engine/save/save_slots.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish.h"
#include "play/demo/demo_econ_steps.h"
#include "play/demo/demo_saveload.h"
#include "play/demo/demo_saveload_legs.h"

namespace qv7engine {

namespace {

// Only the save's name depends on this seed; the match itself is built from the config.
constexpr std::uint32_t kSlSceneSeed = 11;
constexpr double kSlSceneDt = 1.0 / 15;

}  // namespace

// Scene `a` plays the unbroken game: it is saved after the first stretch and then simply goes on.
// Scene `b` exists only through the save, so a difference between their state bytes means that
// something was lost or changed on the way.
SlLegResult sl_scene_leg(const SkirmishConfig& config, int updates) {
  SlLegResult out;
  // Nobody sees these matches: no voxel facings are drawn ahead for them.
  const HeadlessMatchScope unseen;
  const auto a = std::make_unique<GameScene>(true, config);
  for (int i = 0; i < updates; ++i) a->update(kSlSceneDt);

  const std::string folder = sl_save_dir();
  const std::string path = folder + "/" + save::new_save_name(folder, kSlSceneSeed);
  const bool saved = a->save_game(path, "Scene segment");
  save::Bytes bytes;
  save::SaveFile file;
  const bool read = saved && save::read_file_bytes(path, bytes);
  const bool decoded = read && save::decode_save(bytes, file, false);
  // The decoded copy in `file` is all that the second scene needs, so the file goes before the
  // comparison starts and stays behind in no outcome.
  save::delete_save(path);

  bool at_load = false;
  bool after = false;
  if (decoded) {
    // This scene is built from the save file and not from `config`, which puts the load path under
    // test.
    const auto b = std::make_unique<GameScene>(true, file);
    // Compared before either scene moves, so a fault in the loading shows apart from one that
    // appears only on continuing.
    at_load = a->state_bytes() == b->state_bytes();
    for (int i = 0; i < updates; ++i) {
      a->update(kSlSceneDt);
      b->update(kSlSceneDt);
    }
    after = a->state_bytes() == b->state_bytes();
  }
  // Both flags start false, so a failed save, read or decode fails the leg without a check of its
  // own.
  out.ok = at_load && after;
  char line[200];
  std::snprintf(line, sizeof line,
                "[saveload] scene GameScene save->load file_bytes=%d desc=\"%s\" identical_at_load=%s "
                "identical_after_120=%s",
                read ? static_cast<int>(bytes.size()) : 0, decoded ? file.description.c_str() : "",
                at_load ? "yes" : "NO", after ? "yes" : "NO");
  out.line = line;
  return out;
}

// The scene leg has no hash here; it enters the verdict through its `ok` alone.
std::uint64_t sl_saveload_hash(std::uint64_t skirmish_a, std::uint64_t trigger_a) {
  return fnv_mix(skirmish_a, trigger_a);
}

// A leg's line may already hold a second WEDGE line, so the text can run to more than four lines.
std::string sl_summary(const SlLegResult& skirmish, const std::string& trigger_line, bool trigger_ok,
                       std::uint64_t trigger_a, const SlLegResult& scene) {
  std::string out = skirmish.line + "\n" + trigger_line + "\n" + scene.line + "\n";
  const bool identical = skirmish.ok && trigger_ok && scene.ok;
  char verdict[96];
  std::snprintf(verdict, sizeof verdict, "[demo-saveload] identical=%s saveload_hash=%016llx",
                identical ? "yes" : "NO",
                static_cast<unsigned long long>(sl_saveload_hash(skirmish.hash_a, trigger_a)));
  out += verdict;
  out += "\n";
  return out;
}

int run_demo_saveload() {
  const std::unique_ptr<EconDemoData> d = load_econ_demo_data();
  if (!d->buildings.loaded) {
    std::fputs("[demo-saveload] FAILED: building assets unavailable\n", stderr);
    return 1;
  }
  DemoData& data = d->data;
  const UnitRoster units = load_unit_roster(data.data_dir, *data.main, data.units, *d->rules, *d->art);
  const UnitRoster soviet = load_soviet_unit_roster(data.data_dir, *data.main, data.units, *d->rules, *d->art);
  const MinerAssets miners = load_miner_assets(data.data_dir, *data.main, data.units.pal, *d->rules);

  // The environment only borrows: its pointers lead to `d`, `data` and the rosters above, which
  // must outlive it. They are set before sl_fill_skirmish_env, which reads the rules, the
  // buildings and the unit roster through them.
  SlSkirmishEnv env;
  env.assets = &data.assets;
  env.unit_assets = &data.units;
  env.building_assets = &d->buildings;
  env.rules = d->rules.get();
  env.unit_roster = &units;
  env.soviet_roster = &soviet;
  env.miner_assets = &miners;
  env.rules_ini = d->rules_ini.get();
  sl_fill_skirmish_env(env);

  const SlLegResult skirmish = sl_skirmish_leg(env);
  const std::optional<SlTriggerResult> triggers = sl_trigger_leg(
      SlTriggerInputs{data.data_dir, data.assets, data.units, *d->rules_ini, d->buildings, units, soviet});
  // The skirmish leg has run by now, but its line is not printed, since the summary is written
  // only once all three results exist.
  if (!triggers) return 1;
  // With the default of 120 updates at 1/15 s, the first scene plays 8 s before the save and 8 s
  // after it.
  const SlLegResult scene = sl_scene_leg(default_skirmish_config(*d->rules));

  const std::string summary = sl_summary(skirmish, triggers->line, triggers->ok, triggers->hash_a, scene);
  std::fputs(summary.c_str(), stdout);
  std::fflush(stdout);
  return skirmish.ok && triggers->ok && scene.ok ? 0 : 1;
}

}  // namespace qv7engine
