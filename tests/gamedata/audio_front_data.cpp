/*
 * Makes the sound side of the synthetic game in memory: bag clips, announcement recordings and INI
 * text. The parts are tied together by name, as sound sections list clips and announcement
 * sections list recordings without their extension. append_front_clips has to run before the bag
 * index is written and damage_front_clip after it, with the same clip list. Some table entries
 * deliberately have nothing behind them, such as a theme without a section.
 */
#include "tests/gamedata/audio_front_data.h"

#include <string>

#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/ini_text.h"
#include "tests/gamedata/sound_list.h"
#include "tests/gamedata/sounds.h"

namespace qv7gamedata {

namespace {

qv7fixtures::BagClipSource clip(const char* name, std::vector<int16_t> samples, int rate, int channels,
                                bool adpcm) {
  qv7fixtures::BagClipSource c;
  c.name = name;
  c.samples = std::move(samples);
  c.sample_rate = uint32_t(rate);
  c.channels = channels;
  c.adpcm = adpcm;
  return c;
}

// Interleaves two tones, left sample first. The right one is quieter and a quarter higher (600 Hz
// gives 750), which tells the channels apart. Both take the same length and rate because the loop
// counts by the left and indexes the right with it.
std::vector<int16_t> stereo(int hz, int ms, int rate) {
  const std::vector<int16_t> l = tone(hz, ms, 11000, rate);
  const std::vector<int16_t> r = tone(hz * 5 / 4, ms, 6000, rate);
  std::vector<int16_t> out;
  for (size_t i = 0; i < l.size(); ++i) {
    out.push_back(l[i]);
    out.push_back(r[i]);
  }
  return out;
}

NamedFile recording(const char* name, int hz, int ms) {
  qv7fixtures::WavImaOptions options;
  std::vector<int16_t> speech = tone(hz, ms, 10000);
  // A second syllable a third higher, so that a recording is not one plain tone.
  const std::vector<int16_t> high = tone(hz * 5 / 4, ms / 2, 8000);
  // The second tone replaces the tail and is not mixed in: 600 ms at 520 Hz becomes 300 ms at 520,
  // then 300 ms at 650. Halving ms keeps the start index from falling below zero.
  for (size_t i = 0; i < high.size(); ++i) speech[speech.size() - high.size() + i] = high[i];
  return {name, qv7fixtures::make_wav_ima(speech, options)};
}

}  // namespace

void append_front_clips(std::vector<qv7fixtures::BagClipSource>& clips) {
  clips.push_back(clip("frshot", tone(800, 150, 10000), 22050, 1, true));
  // The rate is given to both the tone and the clip; if the two differ, pitch and length come out
  // wrong.
  clips.push_back(clip("frst44", stereo(600, 200, 44100), 44100, 2, false));
  clips.push_back(clip("frpcm11", tone(500, 100, 9000, 11025), 11025, 1, false));
  clips.push_back(clip("frengin", tone(120, 120, 9000), 22050, 1, true));
  clips.push_back(clip("frengine", stereo(140, 250, 44100), 44100, 2, true));
  clips.push_back(clip("frengout", tone(100, 150, 9000, 11025), 11025, 1, true));
  clips.push_back(clip("frhum", tone(60, 300, 7000, 11025), 11025, 1, true));
  clips.push_back(clip(kDamagedClip, tone(300, 100, 9000), 22050, 1, true));
}

void damage_front_clip(const std::vector<qv7fixtures::BagClipSource>& clips, std::vector<uint8_t>& idx) {
  // Index layout: a 12-byte header, then per clip a 16-byte name and five 32-bit fields, the
  // last of which is the ADPCM block size.
  for (size_t k = 0; k < clips.size(); ++k) {
    if (clips[k].name != kDamagedClip) continue;
    // Skips the name and four fields of entry k: for k = 2 the block size starts at byte 12 + 72 +
    // 32 = 116. Entries must therefore stand in the order of clips, and idx must already hold
    // them.
    const size_t chunk = 12 + 36 * k + 32;
    idx[chunk] = 3;
    idx[chunk + 1] = idx[chunk + 2] = idx[chunk + 3] = 0;
  }
}

// Clip names must match those of append_front_clips. frbad is spelled out here, so it has to
// change together with kDamagedClip, while frnone has no clip in that function.
void append_front_sounds(qv7fixtures::IniWriter& out) {
  append_lines(out, "[FrontShot];Sounds=frshot;Volume=90;Limit=3;Type=shroud;;"
                    "[FrontBurst];Sounds=frst44 frpcm11;Control=all predelay interrupt;Delay=40 60;Limit=1;"
                    "Type=global;MinVolume=30;Range=12;;"
                    "[FrontEngine];Sounds=frengin,frengine,frengout;Control=loop attack decay;Attack=1;Decay=1;"
                    "Type=local;Range=14;VShift=10;FShift=-5 5;Priority=high;;"
                    "[FrontHum];Sounds=frhum;Control=loop ambient;Delay=40 90;Type=local shroud;;"
                    "[FrontDamaged];Sounds=frbad frshot;;"
                    "[FrontMissing];Sounds=frnone;");
}

std::vector<NamedFile> eva_files(bool expansion) {
  if (expansion) return {recording("ceva065.wav", 660, 300)};
  return {recording("ceva064.wav", 520, 600), recording("reva064.wav", 440, 700)};
}

std::string theme_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Music of the synthetic test game.").raw("");
  out.section("Themes");
  int n = 0;
  // The counter runs on after the loop: with three themes, Silent becomes 4 and NoSuchTheme 5.
  for (const ThemeDef& t : theme_defs()) out.key(std::to_string(++n), t.id);
  out.key(std::to_string(++n), "Silent");
  out.key(std::to_string(++n), "NoSuchTheme");
  out.raw("");
  for (const ThemeDef& t : theme_defs()) {
    out.section(t.id);
    out.key("Name", "THEME:" + std::string(t.id));
    // Cuts the extension: song.wav gives song, or $song when dollar is set. A name without a dot
    // stays whole, as find then returns npos.
    out.key("Sound", (t.dollar ? "$" : "") + std::string(t.file.substr(0, t.file.find('.'))));
    out.key("Normal", t.normal ? "yes" : "No");
    out.key("Repeat", t.repeat ? "YES" : "no");
    if (!t.side.empty()) out.key("Side", t.side);
    out.raw("");
  }
  out.section("Silent").key("Name", "THEME:Silent").key("Normal", "yes");  // no Sound: not a track
  return out.text();
}

std::string eva_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Announcements of the synthetic test game.").raw("");
  out.section("DialogList");
  out.key("1", "EVA_UnitReady");
  out.key("2", "EVA_LowPower");
  out.raw("3=EVA_BuildingReady ; said when a building is placed");
  out.key("4", "EVA_NotInTable");
  out.raw("");
  out.section("EVA_UnitReady").key("Allied", "ceva064");
  // Written raw because its ';' starts an INI comment, while the text given to append_lines uses
  // ';' between lines.
  out.raw("Russian=reva064 ; the soviet voice");
  // The first three keys still belong to EVA_UnitReady, so no section may be opened before this
  // call.
  append_lines(out, "Drem=;Priority=normal;Type=Standard;;"
                    "[EVA_LowPower];Allied=ceva065;Russian=ceva065;Drem=ceva065;Priority=Important;"
                    "Type=interrupt;;"
                    "[EVA_BuildingReady];Allied=ceva066;Russian=ceva066;Drem=ceva066;Priority=Critical;"
                    "Type=queued_interrupt;");
  return out.text();
}

// EVA_UnitReady names ceva066 here but ceva064 in eva_ini, so a lookup shows which table answered.
std::string base_eva_ini() {
  qv7fixtures::IniWriter out;
  out.section("DialogList");
  out.key("1", "Speech01");
  out.key("2", "EVA_UnitReady");
  out.raw("");
  out.section("Speech01").key("Allied", "ceva065").key("Russian", "ceva065").key("Priority", "Important");
  out.raw("");
  out.section("EVA_UnitReady").key("Allied", "ceva066").key("Russian", "ceva066").key("Type", "Queue");
  return out.text();
}

}  // namespace qv7gamedata
