#pragma once
// The sounds of the synthetic game: each sound event of the sound INI and the tone clip of
// the audio bag that plays it.

#include <span>
#include <string_view>

namespace qv7gamedata {

struct SoundDef {
  std::string_view event;  // sound INI section
  std::string_view clip;   // audio bag clip
  int hz;                  // pitch of the tone
  int ms;                  // length
};

std::span<const SoundDef> sound_defs();

// The music: theme name, its file in the theme archive, pitch and length, and how the theme
// INI and the archives present it.
struct ThemeDef {
  std::string_view id;
  std::string_view file;
  int hz;
  int ms;
  int rate = 22050;
  int channels = 1;
  std::string_view side = {};  // Side= of the theme INI; empty: no key
  bool normal = true;
  bool repeat = false;
  bool dollar = false;         // Sound= written with a leading '$'
  bool expansion = false;      // in thememd.mix instead of theme.mix
  bool damaged = false;        // a RIFF WAVE header over data that does not decode
};
std::span<const ThemeDef> theme_defs();

}  // namespace qv7gamedata
