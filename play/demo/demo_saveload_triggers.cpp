// The save/load demo's trigger run: the trigger demo's map saved at frame 900 with its World, its
// trigger state and its host's unit names, then loaded into a second, freshly set-up run.
#include <cstdio>
#include <string>

#include "assets/mix.h"
#include "engine/save/archive.h"
#include "engine/save/save_access.h"
#include "engine/save/save_file.h"
#include "engine/save/save_slots.h"
#include "engine/save/trigger_section.h"
#include "engine/world/world_hash.h"
#include "game/assets/game_data_access.h"
#include "game/assets/unit_roster.h"
#include "game/skirmish/skirmish_launch.h"
#include "play/demo/demo_triggers.h"

namespace qv7engine {

namespace {

// The key by which sl_trigger_leg looks up the map in its archive.
constexpr std::uint32_t kSlTriggerMapId = 0x133a0cb2u;
constexpr std::uint32_t kSlTriggerSaveSeed = 9;
constexpr int kSlTriggerSaveFrame = 900;
// Counted from the start of the run, not from the save: 1900 - 900 leaves 1000 frames to play
// after it.
constexpr int kSlTriggerEndFrame = 1900;

}  // namespace

// Both runs are set up here from the same inputs, so they start out alike. The triggers are not
// started; the caller does that for the first run, while the second takes their state from the
// save.
SlTriggerRig::SlTriggerRig(const Assets& assets, const UnitAssets& unit_assets, const TriggerDemoTables& tables,
                           const MapTriggerData& data, int difficulty, std::uint32_t seed)
    : world(build_world(assets, unit_assets, 0)), host(world, tables), triggers(data, difficulty, seed) {
  world.enable_shroud(true);
  configure_map_houses(world, tables);
  // place_map_objects needs somewhere to put its counts; the rig does not use them.
  int structures = 0, units = 0, skipped = 0;
  place_map_objects(world, host, tables, structures, units, skipped);
}

// The triggers act first, so what they do to the World is part of the same frame's step. Both runs
// must keep this order to stay comparable.
void SlTriggerRig::frame() {
  triggers.tick(host);
  world.step(kDemoFrameDt);
}

// The World and the triggers each enter twice, as save bytes and through their own state hash. The
// host's unit names are not included, so a difference there shows only once it affects the World
// or the triggers.
std::uint64_t SlTriggerRig::hash() const {
  std::uint64_t h = save::fnv1a(save::save_world(world), save::kFnvOffsetBasis);
  h = save::fnv1a(save::save_triggers(triggers), h);
  h = fnv_mix(h, triggers.state_hash());
  return fnv_mix(h, world_hash(world));
}

SlTriggerResult sl_run_triggers_for(const Assets& assets, const UnitAssets& unit_assets,
                                    const TriggerDemoTables& tables, const MapTriggerData& data, int difficulty,
                                    std::uint32_t seed, int frames_before, int frames_after) {
  SlTriggerResult result;
  SlTriggerRig one(assets, unit_assets, tables, data, difficulty, seed);
  // Called for the first run alone: in the second, the loaded trigger state already lies past the
  // start.
  one.triggers.start(one.host);
  for (int f = 0; f < frames_before; ++f) one.frame();
  const int fired_at_save = one.triggers.fires_;

  save::SaveFile file;
  file.version = save::kSaveVersion;
  file.description = "sov07tmd";
  file.campaign = 2;
  file.map_width = assets.map.width;
  file.map_height = assets.map.height;
  file.map_cells = static_cast<std::int32_t>(assets.map.cells.size());
  file.frame = frames_before;
  file.saved_at = 0;
  file.sections[save::kTagWorld] = save::save_world(one.world);
  file.sections[save::kTagTriggers] = save::save_triggers(one.triggers);
  // The host's unit names need a section of their own, because loading the World and the triggers
  // does not fill them in.
  file.sections[save::kTagHost] = save::to_bytes(one.host.unit_types_);
  const std::string folder = sl_save_dir();
  const std::string name = save::new_save_name(folder, kSlTriggerSaveSeed);
  const std::string path = folder + "/" + name;
  const bool written = save::write_file(path, save::encode_save(file));

  for (int f = 0; f < frames_after; ++f) one.frame();
  result.hash_a = one.hash();
  const int fired_total = one.triggers.fires_;

  // A full set-up, so that the load has to replace the starting state with the one of the save
  // frame.
  SlTriggerRig two(assets, unit_assets, tables, data, difficulty, seed);
  save::Bytes bytes;
  // From here on, each step runs only if all before it passed, so the first failure skips the
  // remaining loads and the continued frames.
  bool loaded = written && save::read_file_bytes(path, bytes);
  const std::size_t bytes_read = loaded ? bytes.size() : 0;
  save::SaveFile back;
  loaded = loaded && save::decode_save(bytes, back, false);
  loaded = loaded && back.frame == frames_before;
  // Gives a pointer into `back`, or null when the section is absent; it stays valid while `back`
  // is unchanged.
  const auto section = [&](std::uint32_t tag) -> const save::Bytes* {
    const auto it = back.sections.find(tag);
    return it == back.sections.end() ? nullptr : &it->second;
  };
  const save::Bytes* wrld = section(save::kTagWorld);
  const save::Bytes* trig = section(save::kTagTriggers);
  const save::Bytes* host = section(save::kTagHost);
  // This must come before the loads below, which dereference the three pointers.
  loaded = loaded && wrld && trig && host;
  loaded = loaded && save::load_world(two.world, *wrld);
  loaded = loaded && save::load_triggers(two.triggers, *trig);
  loaded = loaded && save::from_bytes(*host, two.host.unit_types_);
  if (loaded)
    for (int f = 0; f < frames_after; ++f) two.frame();
  result.hash_b = two.hash();
  save::delete_save(path);

  // At least one trigger must fire before the save and at least one after it: 3 at the save and 5
  // in total passes, while 3 and 3 or 0 and 5 fails.
  const bool progress = fired_at_save > 0 && fired_at_save < fired_total;
  const bool match = result.hash_a == result.hash_b;
  // The logs are compared line for line as well, so the two runs must also have recorded the same
  // events.
  result.ok = loaded && match && progress && one.triggers.log_ == two.triggers.log_;
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "[saveload] triggers N=%d M=%d file=%s bytes=%d loaded=%s fired_at_save=%d fired_total=%d "
                "log_lines=%d A=%016llx B=%016llx match=%s",
                frames_before, frames_before + frames_after, name.c_str(), static_cast<int>(bytes_read),
                loaded ? "yes" : "NO", fired_at_save, fired_total, static_cast<int>(one.triggers.log_.size()),
                static_cast<unsigned long long>(result.hash_a), static_cast<unsigned long long>(result.hash_b),
                match ? "yes" : "NO");
  result.line = buf;
  if (!progress) result.line += "\n[saveload] WEDGE: no trigger fired after the save point";
  return result;
}

SlTriggerResult sl_run_triggers(const Assets& assets, const UnitAssets& unit_assets, const TriggerDemoTables& tables,
                                const MapTriggerData& data, int difficulty, std::uint32_t seed) {
  return sl_run_triggers_for(assets, unit_assets, tables, data, difficulty, seed, kSlTriggerSaveFrame,
                             kSlTriggerEndFrame - kSlTriggerSaveFrame);
}

std::optional<SlTriggerResult> sl_trigger_leg(const SlTriggerInputs& in) {
  qv7assets::Ini map_ini = qv7assets::Ini::parse("");
  const qv7assets::MixFile maps = qv7assets::MixFile::open_path(game_file_path(in.data_dir, "mapsmd03.mix"));
  // A missing entry ends the leg before anything is built, and the driver then returns 1.
  const qv7assets::MixEntry* entry = maps.find(kSlTriggerMapId);
  if (!entry) {
    std::fprintf(stderr, "[demo-saveload] FAILED: gate map entry not found\n");
    std::fflush(stderr);
    return std::nullopt;
  }
  const std::vector<std::uint8_t> text = maps.read(*entry);
  map_ini = qv7assets::Ini::parse(std::string(text.begin(), text.end()));
  const MapTriggerData data = parse_trigger_demo_map(map_ini, in.rules_ini);
  TriggerDemoTables tables;
  // The tables are filled from the parsed trigger data, so the parse has to come first. Both are
  // locals that last until the run below returns, since the rigs are built on them.
  fill_trigger_demo_tables(tables, data, map_ini, in.rules_ini, in.buildings, {&in.units, &in.soviet_units});
  // Difficulty and seed are fixed here and passed to both rigs; different values would make them
  // diverge on their own.
  return sl_run_triggers(in.assets, in.unit_assets, tables, data, 1, kTriggerDemoSeed);
}

}  // namespace qv7engine
