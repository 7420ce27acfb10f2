/*
 * Plays a skirmish match without a player's input and prints what happened. Command words become
 * options, the options reshape the rules' default set-up, and AiSoakProbe::run builds a scene from
 * it and steps it at a fixed rate. In each frame faults come first, then the superweapon state is
 * read, then the scene updates, and the hash, dump and counters follow; the counters depend on
 * that order. The process-wide start list is filled before the scene is built. The closing report
 * and state hash are printed before the optional picture is drawn.
 */
#include "play/ai_soak.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/paths.h"
#include "app/texture_cache.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/save/save_access.h"
#include "engine/save/sync_hash.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/assets/startup_load.h"
#include "game/paint/world_painter.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish.h"
#include "game/skirmish/skirmish_launch.h"
#include "net/net_frame_crc.h"
#include "play/sim_diff.h"

namespace qv7engine {

namespace {

constexpr int kSoakHumanHouse = 0;
constexpr int kSoakAiHouse = 1;
constexpr int kSoakMaxPlayers = 8;
// Must agree with kSoakFramesPerMinute: 15 updates a second times 60 seconds is 900. Changing one
// alone would shift the minute marks and fault times.
constexpr double kSoakFrameSecs = 1.0 / 15;
constexpr int kSoakPngW = 1280;
constexpr int kSoakPngH = 720;

// atoi's reading without its undefined result out of int's range.
int soak_atoi(const std::string& s) {
  // Text without a leading number reads 0. strtoll itself stops at the ends of its range, so the
  // two clamps below cover every input: "99999999999" becomes INT_MAX.
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Minutes x 900 is computed in 64 bits: it overflows int from about 2.4 million minutes on.
std::int64_t soak_minute_frame(int minute) { return static_cast<std::int64_t>(minute) * kSoakFramesPerMinute; }

// The comparison is exact, so "Easy", "medium" and an empty value all give 1, the same as the
// option's default.
int soak_difficulty(const std::string& v) {
  if (v == "easy") return 0;
  if (v == "brutal" || v == "hard") return 2;
  return 1;
}

// Splits at every ","; the piece after a trailing comma is a start too (atoi of "" is 0).
std::vector<std::int32_t> soak_starts(const std::string& v) {
  // An empty value still yields one piece, so the result is never empty: "" gives {0}, and "3,12,"
  // gives {3, 12, 0}.
  std::vector<std::int32_t> out;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = v.find(',', begin);
    // substr takes a length, not an end position, hence comma - begin. For "3,12" the first piece
    // has length 1, begin moves to 2, and the last piece runs to the end.
    out.push_back(soak_atoi(v.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin)));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return out;
}

// Halves house 1's complete buildings (1 below 4 strength); the sum of the new strengths.
long long soak_halve_buildings(World& world) {
  long long sum = 0;
  for (std::size_t i = 0; i < world.buildings_.size(); ++i) {
    Building& b = world.buildings_[i];
    if (b.house != kSoakAiHouse || !b.alive || b.state != kBuildingComplete) continue;
    // Writes the strength directly instead of going through the damage call, and never leaves 0: 5
    // becomes 2, 4 becomes 2, 3 becomes 1. The maximum strength stays as it was.
    b.strength = b.strength >= 4 ? b.strength / 2 : 1;
    sum += b.strength;
  }
  return sum;
}

// One point more than the target has left; at INT_MAX the addition would overflow, so the value
// stays there.
int soak_overkill(int strength) { return strength < INT_MAX ? strength + 1 : INT_MAX; }

// Destroys every standing building of house 1 whose type in the scene's list passes `pick`;
// how many.
template <class Pick>
int soak_destroy_buildings(World& world, const std::vector<BuildingTypeDef>& types, Pick pick) {
  int n = 0;
  // The list is indexed afresh on each turn, so no reference is kept across the damage call, which
  // changes the world.
  for (std::size_t i = 0; i < world.buildings().size(); ++i) {
    const Building& b = world.buildings()[i];
    // Wider than the test in soak_halve_buildings: a building that is not yet complete is taken
    // too.
    if (b.house != kSoakAiHouse || !b.alive || b.state == kBuildingDestroyed) continue;
    // The type indexes the scene's list, so an index outside it is skipped before `pick` can see
    // it.
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    if (!pick(types[static_cast<std::size_t>(b.type)])) continue;
    world.ability_damage_building(static_cast<int>(i), soak_overkill(b.strength));
    ++n;
  }
  return n;
}

// Takes every standing construction yard of house 1, not just the first. The count is dropped; the
// printed line marks the minute.
void soak_kill_conyard(GameScene& scene, int minute) {
  soak_destroy_buildings(scene.world(), scene.building_assets().types,
                         [](const BuildingTypeDef& t) { return t.construction_yard; });
  std::printf("[ai-soak] probe: AI ConYard destroyed at min %d\n", minute);
}

// Cuts the income in three steps: refineries, then harvesters, then the money on hand. Without the
// last step the house could go on buying from its savings.
void soak_ruin_economy(GameScene& scene, int minute) {
  World& world = scene.world();
  const int refineries = soak_destroy_buildings(world, scene.building_assets().types, [](const BuildingTypeDef& t) {
    // Refineries are recognised by type name, so a refinery type with another name would have to
    // be added here.
    return t.name == "NAREFN" || t.name == "GAREFN";
  });
  int miners = 0;
  for (std::size_t i = 0; i < world.units().size(); ++i) {
    const Unit& u = world.units()[i];
    // Units already dying are passed over, so `miners` counts the harvesters struck by this fault.
    if (u.house != kSoakAiHouse || !u.alive_not_dying() || !u.harvester) continue;
    world.ability_damage_unit(static_cast<int>(i), soak_overkill(u.strength), -1);
    ++miners;
  }
  // A computer house keeps its money in its economy record (not an active player economy,
  // which World::econ answers): the wallet and the queues' copies of it.
  if (world.ai_enabled(kSoakAiHouse) && static_cast<std::size_t>(kSoakAiHouse) < world.econ_.size()) {
    HouseEcon& econ = world.econ_[static_cast<std::size_t>(kSoakAiHouse)];
    econ.wallet = 300;
    // The queues hold their own credit figures, so resetting the wallet alone would leave the old
    // amount in them.
    for (ProductionState& q : econ.queues.q) q.credits = 300;
  }
  std::printf("[ai-soak] probe: AI economy ruined at min %d refineries=%d miners=%d credits=300\n", minute,
              refineries, miners);
  std::fflush(stdout);
}

// Centres the picture on house 0's first building, else house 1's; the map's centre without.
Camera soak_png_camera(GameScene& scene) {
  // Used as it stands when neither house has a building alive.
  Camera cam = centered_camera(scene.map_assets().map, kSoakPngW, kSoakPngH);
  const std::vector<Building>& buildings = scene.world().buildings();
  for (const int house : {kSoakHumanHouse, kSoakAiHouse})
    for (const Building& b : buildings)
      if (b.house == house && b.alive) {
        const ScreenPos p = cell_to_screen(b.cell_x, b.cell_y, 0, kCellScreenW, kCellScreenH, kLevelScreenH);
        // Adding the camera to the building's position must give the middle of the picture, (640,
        // 360). A building at (2000, 900) therefore needs the camera (-1360, -540).
        return Camera{kSoakPngW / 2 - p.first, kSoakPngH / 2 - p.second};
      }
  return cam;
}

// The final battlefield as a PNG. A failure costs the picture only, and says so in one line.
void soak_write_png(GameScene& scene, const std::string& path) {
  // SDL counts subsystem starts, so the successful call here is paired with the quit at the end.
  // The early return has nothing to release.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::printf("[ai-soak] png not written: %s: SDL video: %s\n", path.c_str(), SDL_GetError());
    return;
  }
  // The window stays hidden; it is there to give the renderer something to draw into.
  SDL_Window* window = SDL_CreateWindow("ai-soak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kSoakPngW,
                                        kSoakPngH, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  // A headless machine has only the software renderer; the picture is the same.
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    std::printf("[ai-soak] png not written: %s: %s: %s\n", path.c_str(), window ? "renderer" : "window",
                SDL_GetError());
  } else {
    bool written = false;
    {
      // The enclosing block ends the cache's life before the renderer it was built on is destroyed
      // below. Removing the braces would reverse that order.
      TextureCache cache(renderer);
      const Camera cam = soak_png_camera(scene);
      SDL_SetRenderDrawColor(renderer, 10, 20, 60, 255);
      SDL_RenderClear(renderer);
      BuildingAssets& buildings = scene.building_assets();
      const OreArt& ore = scene.ore_art();
      render_world(renderer, cache, scene.map_assets(), scene.infantry_assets(), scene.world(), cam, kSoakPngW,
                   kSoakPngH, nullptr, &scene.vehicle_assets(), buildings.loaded ? &buildings : nullptr,
                   ore.any_ok ? &ore : nullptr);
      // The report is already printed by now, so a failed capture is turned into a line instead of
      // ending the run with an exception.
      try {
        capture_png(renderer, path, kSoakPngW, kSoakPngH);
        written = true;
      } catch (const std::exception& e) {
        std::printf("[ai-soak] png not written: %s: %s\n", path.c_str(), e.what());
      }
    }
    if (written) std::printf("png=%s\n", path.c_str());
  }
  // Released in reverse order of creation. Either pointer can be null here, because the failure
  // branch above also comes this way.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// g_simdiff_starts is process-wide: a soak's starts must not reach the next match in the
// process, so the run clears the list on entry and on every way out.
struct SoakStartsScope {
  SoakStartsScope() { g_simdiff_starts.clear(); }
  ~SoakStartsScope() { g_simdiff_starts.clear(); }
  // A copy would clear the list when it was destroyed, while the run still needed it.
  SoakStartsScope(const SoakStartsScope&) = delete;
  SoakStartsScope& operator=(const SoakStartsScope&) = delete;
};

// Lets a unique_ptr own the dump file, so it is also closed when the match throws.
struct SoakFileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

// Arguments apply from left to right. A repeated option overwrites its earlier value, except that
// "--starts" adds to the list.
AiSoakOptions parse_ai_soak_options(int argc, char** argv) {
  AiSoakOptions o;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i] ? argv[i] : "";
    // Advances the loop's own index, so the value is not read again as an option. It takes
    // whatever comes next: "--png --ai-vs-ai" names the picture "--ai-vs-ai" and leaves the flag
    // off.
    auto value = [&]() -> std::string {
      if (i + 1 < argc) {
        ++i;
        return argv[i] ? argv[i] : "";
      }
      return std::string();
    };
    if (a == "--minutes") {
      o.minutes = std::max(1, soak_atoi(value()));
    } else if (a == "--diff") {
      o.difficulty = soak_difficulty(value());
    } else if (a == "--ai-side") {
      o.ai_allied = value() == "allied";
    } else if (a == "--map") {
      o.map = value();
    } else if (a == "--damage-ai-at") {
      o.damage_at = soak_atoi(value());
    } else if (a == "--png") {
      o.png = value();
    } else if (a == "--ai-vs-ai") {
      o.ai_vs_ai = true;
    } else if (a == "--kill-ai-conyard-at") {
      o.kill_conyard_at = soak_atoi(value());
    } else if (a == "--cash") {
      // Text that is no number gives 0, which ai_soak_config treats like the default: the set-up's
      // credits stay.
      o.cash = std::atof(value().c_str());
    } else if (a == "--ruin-ai-at") {
      o.ruin_at = soak_atoi(value());
    } else if (a == "--diff-dump") {
      o.diff_dump = value();
    } else if (a == "--frames") {
      o.frames = std::strtoll(value().c_str(), nullptr, 10);
    } else if (a == "--players") {
      // Clamped to 2..8, so "1" gives 2 and "20" gives 8. The set-up code relies on at least two
      // playing slots.
      o.players = std::min(kSoakMaxPlayers, std::max(2, soak_atoi(value())));
    } else if (a == "--hash-every") {
      o.hash_every = std::max(0, soak_atoi(value()));
    } else if (a == "--seed") {
      // Base 0 takes the base from the prefix: "0x1F" is 31 and "010" is 8.
      o.seed = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 0));
    } else if (a == "--no-human-deploy") {
      o.no_human_deploy = true;
    } else if (a == "--long-game") {
      o.long_game = true;
    } else if (a == "--ai-passive") {
      o.ai_passive = true;
    } else if (a == "--human-country") {
      o.human_country = value();
    } else if (a == "--ai-country") {
      o.ai_country = value();
    } else if (a == "--starts") {
      const std::vector<std::int32_t> more = soak_starts(value());
      o.starts.insert(o.starts.end(), more.begin(), more.end());
    }
  }
  return o;
}

// The default 15 minutes give 13500 frames. A positive "--frames" wins even when "--minutes" is
// also given.
std::int64_t ai_soak_frame_limit(const AiSoakOptions& o) {
  return o.frames > 0 ? o.frames : soak_minute_frame(o.minutes);
}

// Minute 2 means frame 1800, and the fault goes in before that frame's update, after 1799 updates.
// A fault minute past the frame limit is never reached.
bool ai_soak_fault_due(int minute, std::int64_t frame) { return minute >= 0 && frame == soak_minute_frame(minute); }

int ai_soak_country_side(const std::string& country) {
  if (country == "DremCountry") return 2;
  if (country == "Russians" || country == "Confederation" || country == "Africans" || country == "Arabs") return 1;
  return 0;
}

// The order of the steps matters. Extra players copy slots 0 and 1 after "--ai-side" has acted but
// before the country options, which therefore change the first two slots alone.
SkirmishConfig ai_soak_config(const AiSoakOptions& o, const qv7assets::Rules& rules) {
  SkirmishConfig cfg = default_skirmish_config(rules);
  // The rules' set-up has a human, a computer and the civilian slot; the steps below read the
  // first two, so a set-up with fewer is completed the same way.
  while (cfg.slots.size() < 3) cfg.slots.push_back(SkirmishSlot{});
  if (!o.map.empty() && o.map != "default") {
    cfg.map_file = o.map;
    cfg.use_map_file = true;
  }
  cfg.slots[1].difficulty = o.difficulty;
  if (o.cash > 0) cfg.credits = o.cash;
  if (o.ai_allied) {
    cfg.slots[0].side = 1;
    cfg.slots[0].country = "Russians";
    cfg.slots[1].side = 0;
    cfg.slots[1].country = "Americans";
  }
  if (o.ai_vs_ai) cfg.slots[0].computer = true;
  // Extra players go in ahead of the civilian slot and copy slots 0 and 1 in turn. With 4 players,
  // slot 2 follows slot 0, slot 3 follows slot 1, and the civilian moves from 2 to 4. Each gets
  // its own team.
  for (int i = 2; i < o.players; ++i) {
    const SkirmishSlot& from = cfg.slots[(i % 2) == 1 ? 1 : 0];
    SkirmishSlot s;
    s.side = from.side;
    s.country = from.country;
    s.combatant = from.combatant;
    s.color = i;
    s.team = i;
    s.computer = true;
    s.difficulty = o.difficulty;
    // The insertion can move the vector's storage, so `from` must not be used after this line.
    cfg.slots.insert(cfg.slots.begin() + i, s);
  }
  if (o.players > 2)
    for (std::size_t i = static_cast<std::size_t>(o.players); i < cfg.slots.size(); ++i) {
      // The slots behind the players take their own index as team, so none shares a team with an
      // inserted player. With 8 players, slot 8 gets team 8 and colour 0.
      cfg.slots[i].team = static_cast<std::int32_t>(i);
      cfg.slots[i].color = static_cast<std::int32_t>(i % 8);
    }
  if (o.long_game) cfg.short_game = false;
  if (o.seed != 0) cfg.session_seed = o.seed;
  if (o.ai_passive) cfg.slots[1].computer = false;
  if (!o.human_country.empty()) {
    cfg.slots[0].country = o.human_country;
    // The side is set along with the country so that the two agree; this overrides what
    // "--ai-side" chose for the slot.
    cfg.slots[0].side = ai_soak_country_side(o.human_country);
  }
  if (!o.ai_country.empty()) {
    cfg.slots[1].country = o.ai_country;
    cfg.slots[1].side = ai_soak_country_side(o.ai_country);
  }
  return cfg;
}

// Each byte is mixed in before the multiplication, so order matters as well as content. Empty
// input returns the start value.
std::uint64_t ai_soak_state_hash(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = kSoakStateHashStart;
  for (const std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

void AiSoakProbe::run(int argc, char** argv) {
  // Declared first, so that the refusal below and any exception also clear the list. The options'
  // starts must be assigned after it, since its constructor empties the list.
  SoakStartsScope starts_scope;
  const AiSoakOptions o = parse_ai_soak_options(argc, argv);
  g_simdiff_starts = o.starts;

  const std::string data_dir = with_trailing_slash(env_install_dir());
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data_dir, kRulesIniName);
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  const SkirmishConfig cfg = ai_soak_config(o, rules);
  // The map is an entry of the game's map archive: a name that would reach the file system is
  // refused before anything is built.
  if (!setup_names_are_entries(cfg)) {
    std::printf("[ai-soak] --map names a map of the game's archive, not a path: %s\n", o.map.c_str());
    std::fflush(stdout);
    return;
  }

  auto scene = std::make_unique<GameScene>(true, cfg);
  // Refers into the scene, so it must not be used after the scene is reset at the end.
  World& world = scene->world();
  // Orders the first construction vehicle of house 0 to deploy, before frame 1, and leaves any
  // others alone.
  if (!o.no_human_deploy)
    for (std::size_t i = 0; i < world.units().size(); ++i)
      if (world.units()[i].house == kSoakHumanHouse && world.is_mcv(static_cast<int>(i))) {
        world.order_deploy_mcv(static_cast<int>(i));
        break;
      }

  std::unique_ptr<std::FILE, SoakFileCloser> dump;
  std::string dump_buf;
  if (!o.diff_dump.empty()) {
    dump.reset(std::fopen(o.diff_dump.c_str(), "w"));
    if (dump) {
      dump_buf = simdiff_header(world, cfg.map_file);
      std::fwrite(dump_buf.data(), 1, dump_buf.size(), dump.get());
    } else {
      // The match still runs; `dump` stays null and the frame loop skips its writes.
      std::printf("[ai-soak] diff dump not written: cannot open %s\n", o.diff_dump.c_str());
    }
  }

  AiSoakCounters c;
  // Units present at the start count as seen, so they do not appear as built.
  c.seen_units = static_cast<std::int64_t>(world.units().size());
  {
    std::int64_t hp = 0, max = 0;
    // Measured before the first update. A house without buildings starts at 0 of 0, and its first
    // building then restarts the tracking instead of counting as damage.
    ai_soak_base_hp(world, kSoakHumanHouse, hp, max);
    c.human.start(hp, max);
  }
  std::printf("[ai-soak] map=%s ai_side=%s diff=%d minutes=%d\n",
              cfg.map_file.empty() ? "<default>" : cfg.map_file.c_str(), o.ai_allied ? "Allied" : "Soviet",
              o.difficulty, o.minutes);

  const std::int64_t limit = ai_soak_frame_limit(o);
  const std::vector<BuildingTypeDef>& types = scene->building_assets().types;
  using SoakClock = std::chrono::steady_clock;
  for (std::int64_t f = 1; f <= limit; ++f) {
    if (ai_soak_fault_due(o.damage_at, f)) {
      const long long sum = soak_halve_buildings(world);
      std::printf("[ai-soak] probe: AI buildings halved at min %d ai_base_hp=%lld\n", o.damage_at, sum);
    }
    if (ai_soak_fault_due(o.kill_conyard_at, f)) soak_kill_conyard(*scene, o.kill_conyard_at);
    if (ai_soak_fault_due(o.ruin_at, f)) soak_ruin_economy(*scene, o.ruin_at);

    // Read before the update, because a weapon fired during it may no longer be ready afterwards.
    // The result reaches the counters at the end of the frame.
    bool ready = false;
    for (const SuperweaponType t : world.sw_types(kSoakAiHouse)) ready = ready || world.sw_ready(kSoakAiHouse, t);
    // Marks the end of the event log before the update. If the last number is 7 and the update
    // adds 8 and 9, those two are examined for shots. An empty log gives 0.
    const std::int32_t sw_seq = world.an_.sw_events.empty() ? 0 : world.an_.sw_events.back().seq;

    scene->update(kSoakFrameSecs);

    if (o.hash_every > 0 && f % o.hash_every == 0) {
      const SoakClock::time_point t0 = SoakClock::now();
      const std::uint64_t h = save::world_sync_hash(world, nullptr);
      // Ends the first timing and starts the second. The printing comes after the last reading, so
      // it is in neither.
      const SoakClock::time_point t1 = SoakClock::now();
      const std::uint32_t crc = net_frame_crc(world, nullptr);
      const SoakClock::time_point t2 = SoakClock::now();
      const double sync_us = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()) / 1000.0;
      const double crc_us = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count()) / 1000.0;
      c.sync_us_sum += sync_us;
      c.crc_us_sum += crc_us;
      c.sync_us_max = std::max(c.sync_us_max, sync_us);
      c.crc_us_max = std::max(c.crc_us_max, crc_us);
      ++c.hash_samples;
      std::printf("[ai-soak] hash f=%lld h=%016llx crc=%08x\n", static_cast<long long>(f),
                  static_cast<unsigned long long>(h), static_cast<unsigned>(crc));
    }
    if (dump) {
      dump_buf.clear();
      // The dump numbers frames from 0 while this loop counts from 1.
      simdiff_frame(dump_buf, world, f - 1);
      std::fwrite(dump_buf.data(), 1, dump_buf.size(), dump.get());
    }
    // Needs seen_units from before the update, so that field is refreshed at the end of the loop
    // body. The minute line follows because it prints these counters.
    ai_soak_frame_update(world, f, sw_seq, c);
    // A run that ends between two minutes gets no line for the rest: 2000 frames print at 900 and
    // 1800.
    if (f % kSoakFramesPerMinute == 0) std::fputs(ai_soak_minute_line(world, types, c, f).c_str(), stdout);
    c.sw_ever_ready = c.sw_ever_ready || ready;
    c.max_units_alive = std::max(c.max_units_alive, c.units_alive);
    c.seen_units = static_cast<std::int64_t>(world.units().size());
  }

  std::fputs(ai_soak_end_lines(world, c).c_str(), stdout);
  // Hashes the saved form of the world, taken before any picture is drawn.
  const std::vector<std::uint8_t> bytes = save::save_world(world);
  std::printf("[ai-soak] state_hash=%016llx bytes=%zu\n", static_cast<unsigned long long>(ai_soak_state_hash(bytes)),
              bytes.size());
  std::fflush(stdout);
  if (!o.png.empty()) soak_write_png(*scene, o.png);
  std::fflush(stdout);
  dump.reset();
  scene.reset();
}

// A refused map name also ends in 0, while an exception from the run passes on to the caller.
int run_ai_soak(int argc, char** argv) {
  AiSoakProbe::run(argc, argv);
  return 0;
}

int run_ai_soak_words(const std::vector<std::string>& words) {
  // Two leading words fill the places of the program name and the mode word, since parsing starts
  // at index 2. Two words from the caller thus give a count of 4.
  std::vector<std::string> args{"qv7engine", "--ai-soak"};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which must not be changed or resized until the
  // run returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return run_ai_soak(static_cast<int>(args.size()), argv.data());
}

}  // namespace qv7engine
