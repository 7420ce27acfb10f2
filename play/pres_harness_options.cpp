/*
 * Turns the command line into an options record, that record into a match set-up, and a capture
 * time into a file name. Numbers are read leniently: text that is not a number gives 0 and raises
 * no error. No state is kept between calls.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/rules.h"
#include "game/skirmish/skirmish.h"
#include "play/pres_harness.h"

namespace qv7engine {

namespace {

// "a,b" split at the first comma; without a comma both numbers come from the whole text.
void shot_pair(const std::string& text, int& a, int& b) {
  const std::size_t comma = text.find(',');
  a = std::atoi(text.substr(0, comma).c_str());
  // An empty second half reads as 0, so "5," gives 5 and 0.
  b = comma == std::string::npos ? a : std::atoi(text.substr(comma + 1).c_str());
}

// Returns at least one time, even for empty text, which gives a single 0; "1,,3" gives 1, 0 and 3.
// The capture loop therefore has a shot to take.
std::vector<double> shot_times(const std::string& text) {
  std::vector<double> times;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For the last piece the length is far beyond the end of the text, and substr cuts it to what
    // is left.
    times.push_back(std::atof(text.substr(start, comma - start).c_str()));
    if (comma == std::string::npos) return times;
    start = comma + 1;
  }
}

}  // namespace

SceneShotOptions parse_scene_shot_options(int argc, char** argv, int pos) {
  SceneShotOptions o;
  if (pos < 0 || pos >= argc) return o;
  o.prefix = argv[pos];
  for (int i = pos + 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves the loop index on, so the value is not read again as an option. The next argument is
    // taken whatever it looks like: "--map --audio" sets the map to "--audio" and leaves the sound
    // off.
    auto value = [&]() -> std::string { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--map") {
      o.map = value();
    } else if (a == "--script") {
      o.script = value();
    } else if (a == "--side") {
      o.side = value();
    } else if (a == "--ai") {
      o.ai = std::atoi(value().c_str());
    } else if (a == "--color") {
      o.color = std::atoi(value().c_str());
    } else if (a == "--audio") {
      o.audio = true;
    } else if (a == "--select") {
      o.select = true;
    } else if (a == "--peek") {
      o.peek = value();
    } else if (a == "--view") {
      shot_pair(value(), o.view_x, o.view_y);
    } else if (a == "--reveal") {
      o.reveal = true;
    } else if (a == "--give") {
      // Repeats add up here, while for the other value options the last one wins.
      o.give.push_back(value());
    } else if (a == "--mouse") {
      shot_pair(value(), o.mouse_x, o.mouse_y);
    } else if (a == "--secs") {
      o.secs = shot_times(value());
    }
  }
  return o;
}

SkirmishConfig scene_shot_config(const SceneShotOptions& o, const qv7assets::Rules& rules) {
  SkirmishConfig cfg = default_skirmish_config(rules);
  // A map of the multiplayer archive: its houses start at its start waypoints.
  cfg.map_file = o.map;
  cfg.use_map_file = !o.map.empty();
  if (o.ai > 0) {
    const std::size_t wanted = std::size_t(o.ai) + 1;
    // With two slots and ai = 3, this adds index 2 (side 0, colour 2) and index 3 (side 1, colour
    // 3), four in all. An empty list has nothing to copy and stays empty.
    while (!cfg.slots.empty() && cfg.slots.size() <= std::size_t(o.ai)) {
      SkirmishSlot s = cfg.slots.back();
      const int index = int(cfg.slots.size());
      s.computer = true;
      s.side = index & 1;
      s.color = index % 8;
      cfg.slots.push_back(s);
    }
    if (cfg.slots.size() > wanted) cfg.slots.resize(wanted);
  }
  if (!cfg.slots.empty()) {
    if (o.side == "soviet") cfg.slots[0].side = kSovietSide;
    if (o.color >= 0) cfg.slots[0].color = o.color;
  }
  return cfg;
}

std::string scene_shot_name(const std::string& prefix, double t) {
  char name[512];
  // Halves round away from zero: prefix "a" at 2.5 gives "a_003.png". Times that round to the same
  // integer share a name.
  std::snprintf(name, sizeof name, "%s_%03d.png", prefix.c_str(), int(std::lround(t)));
  return name;
}

}  // namespace qv7engine
