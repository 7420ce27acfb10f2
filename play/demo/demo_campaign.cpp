// The campaign demo: the first mission of each side played without a player through the campaign
// runtime, drawn and headless, then the same maps with an enemy base destroyed by script, which
// must bring the win, and a mission saved in memory and loaded into a fresh World and runtime,
// which must continue as the one saved.
#include "play/demo/demo_campaign.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/capture.h"
#include "app/deferred_scene.h"
#include "app/demo_window.h"
#include "app/paths.h"
#include "engine/save/host_section.h"
#include "engine/save/save_access.h"
#include "engine/save/trigger_section.h"
#include "engine/scenario/campaign_tables.h"
#include "engine/world/building_lookup.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "game/assets/game_data_access.h"
#include "game/assets/startup_load.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_map_rules.h"
#include "game/campaign/campaign_runtime.h"
#include "game/paint/world_painter.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

// Upper limit on the frames of a mission run; the loop in simulate_campaign ends sooner once the
// mission is finished.
constexpr int kCampaignDemoFrames = 1800;
constexpr int kCampaignKillFrame = 150;
constexpr int kCampaignOrderPeriod = 150;
constexpr int kCampaignCellStride = 7;
// Serves twice in the save/load segment: frames played before the save and frames played after it,
// so both missions end at frame 600.
constexpr int kCampaignSaveFrame = 300;
// The map entry is looked up by name; the id only fills the selection.
constexpr std::uint32_t kCampaignMapId = 0x133a0cb2u;
// kFnvPrime to the eighth power: one byte folded as a 64-bit value is the byte then seven zeros.
constexpr std::uint64_t kCampaignBytePrime = 0x1efac7090aef4a21ull;
// Stops the build if the literal and the shared table of powers ever disagree.
static_assert(kFnvPrimePowers[8] == kCampaignBytePrime);

std::string campaign_demo_lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string campaign_demo_upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The frame count widened for %ld, so that the digits stay those of the 32-bit count.
long campaign_demo_frame_arg(std::int32_t frame) { return static_cast<long>(frame); }

// The drawn run's list of vehicle art, a view on the runtime's bundles: the painter takes a
// list of bundles and finds each by its image, and the facing sets are shared, not copied.
std::vector<VehicleAssets> campaign_demo_vehicle_view(const CampaignRuntime& runtime) {
  std::vector<VehicleAssets> view;
  if (!runtime.types_) return view;
  for (const std::unique_ptr<VehicleAssets>& art : runtime.types_->vehicle_art) {
    // Null entries are dropped, so a position in the view need not match the position in
    // vehicle_art.
    if (!art) continue;
    // Copied field by field: a member added to VehicleAssets stays at its default in the drawn run
    // until it is copied here too.
    VehicleAssets v;
    v.body = art->body;
    v.turret = art->turret;
    v.barrel = art->barrel;
    v.has_turret = art->has_turret;
    v.has_barrel = art->has_barrel;
    v.combat = art->combat;
    v.fire_flh = art->fire_flh;
    v.turret_offset = art->turret_offset;
    v.hva_frames = art->hva_frames;
    v.explosion = art->explosion;
    v.anim_palette = art->anim_palette;
    v.ok = art->ok;
    v.shadow_index = art->shadow_index;
    v.src = art->src;
    view.push_back(std::move(v));
  }
  return view;
}

// The camera over the middle of the map's terrain, then over the player's first unit.
Camera campaign_demo_camera(const World& world, const qv7assets::MapFile& map) {
  // Without terrain bounds and without a unit of house 0 the camera keeps this zero value.
  Camera cam{};
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  if (terrain_screen_bounds(map, left, top, right, bottom))
    cam = Camera{640 - (left + right) / 2, 360 - (top + bottom) / 2};
  for (const Unit& u : world.units_) {
    if (u.house != 0) continue;
    // Puts the unit's projected position at (640, 360). A unit at (10, 4) projects to (6 * 30, 14
    // * 15) = (180, 210), so the camera becomes (460, 150).
    cam = Camera{static_cast<int>(640 - (u.pos_x - u.pos_y) * 30), static_cast<int>(360 - (u.pos_x + u.pos_y) * 15)};
    break;
  }
  return cam;
}

void campaign_demo_draw(const DemoFrame& frame, CampaignMissionData& data, const World& world,
                        const std::vector<VehicleAssets>& vehicles, const Camera& camera, const std::string& png) {
  if (!frame.render || !frame.renderer || !frame.cache) return;
  SDL_SetRenderDrawColor(frame.renderer, 10, 20, 60, 255);
  SDL_RenderClear(frame.renderer);
  // A named local, so that it lives until the function returns and spans both the rendering and
  // the capture.
  const DemoOnlooker onlooker(frame.reveal);
  render_world(frame.renderer, *frame.cache, data.assets, data.units, world, camera, kDemoViewW, kDemoViewH, nullptr,
               &vehicles, &data.buildings, nullptr);
  if (!png.empty()) capture_png(frame.renderer, png, kDemoViewW, kDemoViewH);
}

// Each byte is xored in before the multiply, and the cast keeps bytes above 127 from being
// sign-extended into the upper bits. The caller picks the prime: kFnvPrime for the runtime's log,
// kCampaignBytePrime for the save/load lines. Exchanging them changes the printed hashes.
void campaign_demo_fold_bytes(std::uint64_t& h, const std::string& line, std::uint64_t prime) {
  for (const char c : line) {
    h ^= static_cast<unsigned char>(c);
    h *= prime;
  }
}

// One line formatted into a buffer of `N` bytes, as the mode's lines are.
template <std::size_t N, class... Args>
std::string campaign_demo_line(const char* format, Args... args) {
  // snprintf cuts a longer line at N - 1 characters and still terminates it, so each call has to
  // choose an N that holds its longest map name and numbers.
  char buf[N];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

int campaign_demo_living_units(const World& world, int house) {
  int n = 0;
  for (const Unit& u : world.units_)
    if (u.house == house && u.alive_not_dying()) ++n;
  return n;
}

int campaign_demo_standing_buildings(const World& world, int house) {
  int n = 0;
  for (const Building& b : world.buildings_)
    if (b.house == house && building_standing(b)) ++n;
  return n;
}

// No path, or its path index at or beyond the path's end.
bool campaign_demo_idle(const Unit& u) {
  return u.path.empty() || u.path_step >= static_cast<std::int64_t>(u.path.size());
}

}  // namespace

// The initialisers run in declaration order and depend on it: data_dir opens the archives, main
// feeds the assets and units, and the language archive, rules and art must all exist before the
// buildings are loaded from them. Moving a member in the header changes this order.
CampaignMissionData::CampaignMissionData(const std::string& map)
    : data_dir(env_install_dir()),
      main(qv7assets::MixFile::open_path(data_dir + "qv7.mix")),
      assets(load_assets(data_dir, main,
                         MapSelection{camp::mix_for_map(map), kCampaignMapId, campaign_demo_lower(map)})),
      units(load_unit_assets(data_dir, main)),
      language(qv7assets::MixFile::open_path(data_dir + "language.mix")),
      // The runtime resolves the map's own types and countries through the rules, so the map's
      // rule sections lie over the game's as in a campaign match.
      rules_ini(camp::overlay_map_rules(load_ini_from_qv7md(data_dir, kRulesIniName),
                                        camp::load_map_ini(data_dir, map))),
      rules(qv7assets::Rules::load(rules_ini)),
      art_ini(load_ini_from_qv7md(data_dir, kArtIniName)),
      art(qv7assets::Art::load(art_ini)),
      buildings(load_building_assets(main, language, rules, art)) {}

// The special members are defined here because the header only forward-declares World and
// CampaignRuntime, and unique_ptr needs the complete types to destroy them.
CampaignMission::CampaignMission() = default;
CampaignMission::CampaignMission(CampaignMission&&) noexcept = default;
CampaignMission& CampaignMission::operator=(CampaignMission&&) noexcept = default;
CampaignMission::~CampaignMission() {
  runtime.reset();  // it points into the World
  world.reset();
}

// The World is built first because the runtime is constructed on a reference to it. Both sit
// behind unique_ptr, so returning or moving the mission leaves their addresses unchanged. `data`
// is passed by reference too and has to outlive the mission.
CampaignMission start_campaign_mission(CampaignMissionData& data, const std::string& map, const std::string& side) {
  CampaignMission m;
  // The loading checkpoint, the World without squads and its terrain depth.
  m.world = std::make_unique<World>(build_campaign_world(data.assets, data.units));
  const camp::Launch launch{map, side, 1};
  m.runtime = std::make_unique<CampaignRuntime>(launch, data.data_dir, data.main, data.language, *m.world,
                                                data.assets, data.units, data.buildings, data.rules, data.art,
                                                data.rules_ini);
  for (const auto& [image, seq] : data.units.anims) m.world->set_anim(image, seq);
  return m;
}

bool campaign_mission_finished(const CampaignRuntime& runtime) {
  // An outcome of 0 means undecided. With an outcome set at frame 500 and 60 borrowed frames, the
  // mission counts as finished from frame 560 on. The subtraction is done in 64 bits so that it
  // can't overflow.
  return runtime.end_.outcome != 0 &&
         static_cast<std::int64_t>(runtime.frame_) - runtime.end_.frame >= runtime.end_.borrowed_frames;
}

// Both the prefix and the type names are put in upper case, so the match ignores case. The index
// is kept because the damage call takes one.
int campaign_scripted_kill(World& world, int house, std::string_view prefix) {
  if (house < 0) return 0;
  const std::string wanted = campaign_demo_upper(std::string(prefix));
  int killed = 0;
  for (std::size_t b = 0; b < world.buildings_.size(); ++b) {
    const Building& building = world.buildings_[b];
    if (building.house != house || !building_standing(building)) continue;
    const BuildingTypeDef* type = building_type_of(world, building);
    const std::string name = type ? campaign_demo_upper(type->name) : std::string();
    // Compares just the first characters of the name: "CAWA2" matches "CAWA2A" but not "CAWA1". An
    // empty prefix always compares equal, which also takes in a building without a type, whose
    // name is empty here.
    if (name.compare(0, wanted.size(), wanted) != 0) continue;
    world.ability_damage_building(static_cast<int>(b), building.strength);
    ++killed;
  }
  return killed;
}

std::optional<int> campaign_only_choice() {
  const char* v = std::getenv("QV7_CAMP_ONLY");
  if (!v) return std::nullopt;
  // atoi's reading, without its undefined result for a number out of int's range.
  const long n = std::strtol(v, nullptr, 10);
  // Clamps to the range of int. Where long has 32 bits neither test can hold, because strtol has
  // already stopped at the same limits. The lower limit is written as a subtraction since
  // 2147483648 doesn't fit a 32-bit long.
  if (n > 2147483647L) return 2147483647;
  if (n < -2147483647L - 1) return -2147483647 - 1;
  return static_cast<int>(n);
}

const std::vector<CampaignDemoMission>& campaign_demo_missions() {
  // A row's position is the number QV7_CAMP_ONLY selects and the suffix of its image names, so
  // inserting a row renumbers those after it. run_demo_campaign uses 4 for the save/load segment,
  // which a fifth row would share.
  static const std::vector<CampaignDemoMission> kMissions = {
      {"ALL01t.MAP", "DIZ", "", ""},
      {"SOV01t.MAP", "Vuv", "", ""},
      {"ALL01t.MAP", "DIZ", "BadGuy1 House", ""},
      {"SOV01t.MAP", "Vuv", "Civie1 House", "CAWA2"},
  };
  return kMissions;
}

// Each frame runs the runtime before the World's step. After the loop the lines are gathered, the
// state is hashed and the checks are made. Apart from drawing, nothing here may depend on `frame`,
// because the caller compares the drawn run with the headless one.
DemoRun simulate_campaign(const CampaignDemoMission& mission, const DemoFrame& frame) {
  DemoRun run;
  // Declared before the mission so that it is destroyed after it, as the runtime refers to this
  // data.
  std::unique_ptr<CampaignMissionData> data = std::make_unique<CampaignMissionData>(mission.map);
  CampaignMission m = start_campaign_mission(*data, mission.map, mission.side);
  World& world = *m.world;
  CampaignRuntime& rt = *m.runtime;
  const std::vector<VehicleAssets> vehicles =
      frame.render ? campaign_demo_vehicle_view(rt) : std::vector<VehicleAssets>{};
  Camera camera = campaign_demo_camera(world, data->assets.map);

  // A copy, so the order targets stay those of the mission's start whatever becomes of the
  // runtime's own list.
  std::vector<MapCellTag> cells = rt.trigger_data_.cell_tags;
  std::size_t k = 0;
  const bool kill = !mission.kill_house.empty();
  // A kill run is about the base that falls: the pictures look at it, seen whole, before and after.
  DemoFrame view = frame;
  if (kill) {
    camera = demo_camera_on_house(world, rt.engine_house_of_name(mission.kill_house), camera);
    view.reveal = true;
  }
  std::vector<std::string> appended;
  for (std::int32_t f = 0; f < kCampaignDemoFrames && !campaign_mission_finished(rt); ++f) {
    rt.frame();
    if (kill && f == kCampaignKillFrame) {
      const int h = rt.engine_house_of_name(mission.kill_house);
      const int killed = campaign_scripted_kill(world, h, mission.kill_prefix);
      // Held back until the loop ends, so this line follows the whole runtime log in the output
      // although the kill happens at frame 150.
      appended.push_back(campaign_demo_line<96>("[camp] f=%ld scripted kill house=%d killed=%d",
                                                campaign_demo_frame_arg(f), h, killed));
      world.step(kDemoFrameDt);
      // The kill frame has already had its World step above; without the continue it would get a
      // second one.
      continue;
    }
    // Holds at frames 149, 299 and so on up to 1799, at most twelve rounds. Each round sends the
    // idle living units of house 0 to one tagged cell; units still on a path keep their order.
    if (!kill && f % kCampaignOrderPeriod == kCampaignOrderPeriod - 1 && !cells.empty()) {
      const MapCellTag& c = cells[k % cells.size()];
      for (std::size_t u = 0; u < world.units_.size(); ++u) {
        const Unit& unit = world.units_[u];
        if (unit.house == 0 && unit.alive_not_dying() && campaign_demo_idle(unit))
          world.order_unit_move(static_cast<int>(u), c.x, c.y);
      }
      // The index grows without limit and is wrapped where it is read: with 10 tags the rounds
      // visit 0, 7, 4, 1. A tag count divisible by 7 visits only every seventh tag.
      k += kCampaignCellStride;
    }
    world.step(kDemoFrameDt);
    // Drawn after the first step, so the start image shows the mission one frame in.
    if (f == 0) campaign_demo_draw(view, *data, world, vehicles, camera, frame.start_png);
  }

  run.lines = rt.log_;
  run.lines.insert(run.lines.end(), appended.begin(), appended.end());
  const bool finished = campaign_mission_finished(rt);
  if (kill) {
    // The following map is only looked up and reported; it isn't started.
    const std::string next = camp::load_tables(data->main).next_scenario(mission.side, mission.map);
    run.lines.push_back(campaign_demo_line<160>("[camp] victory-run %s outcome=%d finished=%d next=%s",
                                                mission.map.c_str(), rt.end_.outcome, finished ? 1 : 0,
                                                next.c_str()));
    // Winning alone is not enough: the borrowed frames must also have run within the 1800. A win
    // at frame 1790 with 30 borrowed frames would fail here.
    if (rt.end_.outcome != 1 || !finished) {
      run.ok = false;
      run.lines.push_back("[camp] WEDGE: scripted victory did not reach WON");
    }
  }
  // May be null when the runtime has no trigger system. The counters then print 0, the hash starts
  // from the plain basis, and the first check below fails the run.
  const MapTriggerSystem* engine = rt.triggers_.get();
  run.lines.push_back(campaign_demo_line<320>(
      "[camp] end %s frame=%ld fired=%d logic=%d house=%d raises=%d teams=%d objectives=%d outcome=%d "
      "player_units=%d player_buildings=%d units=%d buildings=%d",
      mission.map.c_str(), campaign_demo_frame_arg(rt.frame_), engine ? engine->fires_ : 0,
      engine ? engine->logic_fires_ : 0, engine ? engine->house_fires_ : 0, rt.raised_, rt.teams_created_,
      static_cast<int>(rt.objectives_.size()), rt.end_.outcome, campaign_demo_living_units(world, 0),
      campaign_demo_standing_buildings(world, 0), static_cast<int>(world.units_.size()),
      static_cast<int>(world.buildings_.size())));

  // Folds the trigger state, the runtime's counters, each team and the log text, then joins the
  // result to the World's hash. The order of the folds is part of the value, so adding or moving
  // one changes every hash printed.
  std::uint64_t h = engine ? engine->state_hash() : kFnvOffsetBasis;
  h = fnv_mix(h, rt.frame_);
  h = fnv_mix(h, rt.teams_created_);
  h = fnv_mix(h, rt.raised_);
  h = fnv_mix(h, rt.end_.outcome);
  for (const CampaignRuntime::Team& team : rt.teams_) {
    h = fnv_mix(h, team.type);
    h = fnv_mix(h, team.state.step);
    h = fnv_mix(h, static_cast<std::uint64_t>(team.members.size()));
  }
  for (const std::string& line : rt.log_) campaign_demo_fold_bytes(h, line, kFnvPrime);
  run.hash = fnv_mix(world_hash(world), h);

  // Records a failure and carries on, so one run lists every check that did not hold.
  const auto check = [&run](bool held, const char* line) {
    if (held) return;
    run.ok = false;
    run.lines.push_back(line);
  };
  check(engine && engine->fires_ >= 1, "[camp] WEDGE: no trigger fired");
  check(rt.teams_created_ >= 1, "[camp] WEDGE: no team created");
  check(rt.raised_ >= 1, "[camp] WEDGE: no object/cell raise");
  check(!world.buildings_.empty(), "[camp] WEDGE: no map structure placed");

  // Teams placed during the mission may have brought vehicle art of their own.
  if (frame.render) campaign_demo_draw(view, *data, world, campaign_demo_vehicle_view(rt), camera, frame.end_png);
  return run;
}

// Plays one mission to the save frame, loads its state into a second one started afresh, then runs
// both side by side for as many frames again and compares their hashes.
std::vector<std::string> campaign_saveload_segment(bool& ok) {
  const std::string map = "ALL01t.MAP";
  const std::string side = "DIZ";
  std::unique_ptr<CampaignMissionData> data = std::make_unique<CampaignMissionData>(map);
  CampaignMission a = start_campaign_mission(*data, map, side);
  for (int f = 0; f < kCampaignSaveFrame; ++f) {
    a.runtime->frame();
    a.world->step(kDemoFrameDt);
  }
  // The three parts are taken with no frame between them, so they describe the same moment; a step
  // in between would save a World and triggers that don't belong together.
  const save::Bytes world_bytes = save::save_world(*a.world);
  const save::Bytes trigger_bytes = save::save_triggers(*a.runtime->triggers_);
  const save::Bytes host_bytes = save::save_host(a.runtime->capture());

  CampaignMission b = start_campaign_mission(*data, map, side);
  bool loaded = save::load_world(*b.world, world_bytes);
  // Each && stops the chain at the first failure, so later parts are not applied after a part that
  // did not load.
  loaded = loaded && b.runtime->triggers_ && save::load_triggers(*b.runtime->triggers_, trigger_bytes);
  CampaignHostSave host;
  // The reader's ok flag and every byte consumed: a record with bytes left over is not loaded.
  loaded = loaded && save::load_host(host_bytes, host);
  loaded = loaded && b.runtime->restore(host);

  for (int f = 0; f < kCampaignSaveFrame; ++f) {
    a.runtime->frame();
    a.world->step(kDemoFrameDt);
    b.runtime->frame();
    b.world->step(kDemoFrameDt);
  }
  const bool world_same = world_hash(*b.world) == world_hash(*a.world);
  const bool triggers_same = b.runtime->triggers_ && a.runtime->triggers_ &&
                             b.runtime->triggers_->state_hash() == a.runtime->triggers_->state_hash();
  std::vector<std::string> lines;
  lines.push_back(campaign_demo_line<220>(
      "[camp] saveload ALL01t save@%ld loaded=%d continue@%ld world_same=%d triggers_same=%d trig=%zuB host=%zuB",
      campaign_demo_frame_arg(kCampaignSaveFrame), loaded ? 1 : 0, campaign_demo_frame_arg(2 * kCampaignSaveFrame),
      world_same ? 1 : 0, triggers_same ? 1 : 0, trigger_bytes.size(), host_bytes.size()));
  if (!loaded || !world_same || !triggers_same) {
    // Only ever cleared here, so the caller has to pass in true.
    ok = false;
    lines.push_back("[camp] WEDGE: campaign save/load did not continue identically");
  }
  return lines;
}

int run_demo_campaign() {
  const std::optional<int> only = campaign_only_choice();
  bool ok = true;
  std::size_t total = 0;
  std::uint64_t hash = kFnvOffsetBasis;
  const std::vector<CampaignDemoMission>& missions = campaign_demo_missions();
  for (std::size_t i = 0; i < missions.size(); ++i) {
    if (only && *only != static_cast<int>(i)) continue;
    const CampaignDemoMission& mission = missions[i];
    // "ALL01t.MAP" in row 0 gives "all01t_0". The index keeps rows that play the same map, such as
    // 0 and 2, from overwriting each other's images.
    const std::string stem = campaign_demo_lower(mission.map).substr(0, 6) + "_" + std::to_string(i);
    DemoFrame drawn;
    drawn.render = true;
    drawn.start_png = demo_image_dir() + "demo_campaign_" + stem + "_start.png";
    drawn.end_png = demo_image_dir() + "demo_campaign_" + stem + "_end.png";
    DemoRun r1;
    {
      // The window lives only for the drawn run. The renderer and cache pointers in `drawn` are
      // dead after this block and must not be used by the headless run.
      DemoWindow window("QV7 Engine (demo-campaign)", kDemoViewW, kDemoViewH);
      drawn.renderer = window.renderer();
      drawn.cache = &window.cache();
      r1 = simulate_campaign(mission, drawn);
    }
    const DemoRun r2 = simulate_campaign(mission, DemoFrame{});
    const bool identical = demo_runs_identical(r1, r2);
    std::fprintf(stderr, "[demo-campaign] %s run1 lines=%zu run2 lines=%zu ok=%s/%s identical=%s\n",
                 mission.map.c_str(), r1.lines.size(), r2.lines.size(), r1.ok ? "Y" : "n", r2.ok ? "Y" : "n",
                 identical ? "Y" : "n");
    // Only the headless run's lines are printed and counted; the drawn run serves for the
    // comparison and the images.
    for (const std::string& line : r2.lines) std::printf("%s\n", line.c_str());
    ok = ok && r1.ok && r2.ok && identical;
    total += r2.lines.size();
    hash = fnv_mix(hash, r2.hash);
  }
  if (!only || *only == 4) {
    bool seg_ok = true;
    const std::vector<std::string> lines = campaign_saveload_segment(seg_ok);
    for (const std::string& line : lines) {
      std::printf("%s\n", line.c_str());
      // Folds every character as a 64-bit value, unlike the single-byte folds of the log in
      // simulate_campaign.
      campaign_demo_fold_bytes(hash, line, kCampaignBytePrime);
    }
    total += lines.size();
    ok = ok && seg_ok;
  }
  // The word covers more than the comparison of the two runs: a failed check or a failed save/load
  // also prints "no" and makes the exit code 1.
  std::printf("[demo-campaign] deterministic=%s lines=%zu campaign_hash=%016llx\n", ok ? "yes" : "no", total,
              static_cast<unsigned long long>(hash));
  std::fflush(stdout);
  std::fflush(stderr);
  return ok ? 0 : 1;
}

}  // namespace qv7engine
