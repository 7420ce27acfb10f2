// The sound INI ("soundmd.ini"): per sound its clips and how to play them. Every sound starts
// from the [Defaults] section; the keys of its own section override those one by one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qv7assets {

class Ini;

struct SoundEntry {
  std::vector<std::string> sounds;   // clip names in the bag, in order
  int volume = 80;                   // percent
  std::string priority = "normal";   // a word, as written
  int limit = 5;                     // most instances at once
  double range = 10.0;               // in cells
  int min_volume = 50;               // percent, the floor of a global sound
  int vshift = 0;                    // volume variation, percent
  std::array<int, 2> fshift = {0, 0};  // rate variation, percent (either order)
  std::array<int, 2> delay = {0, 0};   // milliseconds, low and high
  std::vector<std::string> control;  // words, as written ("loop", "interrupt", ...)
  int attack = 0;                    // intro clips
  int decay = 0;                     // outro clips
  std::vector<std::string> type;     // words, as written ("global", "local", ...)
};

class Sounds {
 public:
  // A view over a parsed sound INI, which must outlive it.
  static Sounds load(const Ini& ini);

  // The sound's entry: the defaults, overridden by the keys of the section of that name when
  // there is one.
  SoundEntry entry(std::string_view name) const;

  const SoundEntry& defaults() const { return defaults_; }

 private:
  const Ini* ini_ = nullptr;
  SoundEntry defaults_;
};

}  // namespace qv7assets
