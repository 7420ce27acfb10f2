// The AI soak: one skirmish match played headless for a fixed number of 1/15 s updates, house 0
// standing for the human (it only deploys its construction vehicle) and house 1 run by the
// computer player under test. It prints a status line every game minute, optional sync-hash
// samples and fault injections against the computer house, end-of-run lines and a hash of the
// whole World state, so that two runs of one set-up can be compared for identical play; it can
// also write the frame-by-frame object dump of sim_diff.h and one PNG of the final battlefield.
// Everything goes to the standard output. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/skirmish_config.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

class GameScene;
class World;
struct BuildingTypeDef;

// One game minute in soak frames (15 frames a second).
inline constexpr std::int64_t kSoakFramesPerMinute = 900;
// The state hash's own start value (FNV-1a with the usual 64-bit prime).
inline constexpr std::uint64_t kSoakStateHashStart = 0x14650fb0739d0383ull;

// The run settings as the command line gives them, with the mode's defaults.
struct AiSoakOptions {
  int minutes = 15;
  int difficulty = 1;  // 0..2
  bool ai_allied = false;
  std::string map = "xmp31s2.map";
  int damage_at = -1;  // minutes; below 0: off
  std::string png;
  bool ai_vs_ai = false;
  int kill_conyard_at = -1;
  double cash = -1.0;  // above 0: replaces the set-up's starting credits
  int ruin_at = -1;
  std::string diff_dump;
  std::int64_t frames = -1;  // above 0: the frame limit, else minutes x 900
  int players = 2;           // 2..8
  int hash_every = 0;        // 0: no hash samples
  std::uint32_t seed = 0;    // 0: the set-up's own session seed
  bool no_human_deploy = false;
  bool long_game = false;
  bool ai_passive = false;
  std::string human_country;
  std::string ai_country;
  std::vector<std::int32_t> starts;  // start waypoints, one per playing slot in slot order
};

// Reads argv[2] to the last argument (argv[1] is the mode word). An option compared exactly
// takes the next argument as its value, or "" when it stands last; unknown arguments are
// skipped. Numbers read as atoi, atoll, atof and strtoul (base 0) do, without their undefined
// results out of range.
AiSoakOptions parse_ai_soak_options(int argc, char** argv);

// The frame limit: "--frames" when above 0, else minutes x 900 (64-bit).
std::int64_t ai_soak_frame_limit(const AiSoakOptions& o);

// Whether a fault set for `minute` fires at soak frame `frame` (which starts at 1): exactly
// at minute x 900, so that minute 0 never fires.
bool ai_soak_fault_due(int minute, std::int64_t frame);

// The side a country belongs to: 2 for "DremCountry", 1 for the Soviet countries, else 0.
int ai_soak_country_side(const std::string& country);

// The match set-up: the rules' default skirmish with the options' map, difficulty, credits,
// sides, extra computer players, game length, seed, passive computer and countries.
SkirmishConfig ai_soak_config(const AiSoakOptions& o, const qv7assets::Rules& rules);

// 64-bit FNV-1a from kSoakStateHashStart over the bytes.
std::uint64_t ai_soak_state_hash(const std::vector<std::uint8_t>& bytes);

// The tracked hit points of the human base: a drop below the tracked value while the maximum
// stays is the first damage (recorded once); a changed maximum starts the tracking afresh.
struct AiSoakBaseTrack {
  std::int64_t hp = 0;
  std::int64_t max = 0;
  std::int64_t first_damage_frame = -1;
  void start(std::int64_t base_hp, std::int64_t base_max) {
    hp = base_hp;
    max = base_max;
  }
  void update(std::int64_t frame, std::int64_t base_hp, std::int64_t base_max);
  // "-1" without damage, else the frame in minutes in the default number format ("2", "2.5").
  std::string first_damage_minutes() const;
};

// The counters of one run that the minute and end-of-run lines print.
struct AiSoakCounters {
  std::int64_t units_built = 0;
  std::int64_t seen_units = 0;
  int units_alive = 0;
  int max_units_alive = 0;
  int sw_shots = 0;
  bool sw_ever_ready = false;
  std::int64_t repair_frames = 0;
  std::int64_t sell_frames = 0;
  AiSoakBaseTrack human;
  // Hash samples: count, sums and maxima of the two timings in microseconds.
  std::int64_t hash_samples = 0;
  double sync_us_sum = 0, sync_us_max = 0;
  double crc_us_sum = 0, crc_us_max = 0;
};

// Strength (negative counted as 0) and maximum strength summed over a house's standing
// buildings.
void ai_soak_base_hp(const World& world, int house, std::int64_t& hp, std::int64_t& max);

// The frame's counter update after the scene's update: superweapon shots of house 1 newer than
// `sw_seq_before`, units built, the human base and house 1's units alive, repair and sell frames.
void ai_soak_frame_update(const World& world, std::int64_t frame, std::int32_t sw_seq_before,
                          AiSoakCounters& c);

// The minute line of soak frame `frame` (a multiple of 900), with its line end. `types` is the
// scene's building type list.
std::string ai_soak_minute_line(const World& world, const std::vector<BuildingTypeDef>& types,
                                const AiSoakCounters& c, std::int64_t frame);

// The end-of-run lines: teams, miners, the computer base, the hash cost (with samples only)
// and the result line.
std::string ai_soak_end_lines(const World& world, const AiSoakCounters& c);

class AiSoakProbe {
 public:
  // Parses the options, plays the match and prints its lines; writes the dump and the PNG
  // when asked. A game file that cannot be read throws.
  static void run(int argc, char** argv);
};

// Runs the soak; 0 whatever the run found.
int run_ai_soak(int argc, char** argv);
// The same for the words after "--ai-soak" on the command line.
int run_ai_soak_words(const std::vector<std::string>& words);

}  // namespace qv7engine
