// Set-up of the in-game audio front from the player's game folder, and its teardown.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "game/assets/game_data_access.h"
#include "game/presentation/pres_audio.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Every step of the set-up is optional: a failure is reported and the next step runs.
template <typename Step>
void guarded(const char* what, Step step) {
  // Only exceptions derived from std::exception stop here; any other type leaves open(). What a
  // step stored before it threw stays, so a walk that fails halfway keeps the entries it had
  // already added.
  try {
    step();
  } catch (const std::exception& e) {
    SDL_Log("[pres-audio] %s unavailable: %s", what, e.what());
  }
}

std::string value_of(const qv7assets::Ini& ini, const std::string& section, const char* key,
                     const char* fallback) {
  return pres_clean(ini.get(section, key, fallback));
}

// An unknown or empty word falls through to 1, the same rank as NORMAL. The caller upper-cases the
// word first, because the match is exact.
int priority_of(const std::string& word) {
  if (word == "LOW") return 0;
  if (word == "IMPORTANT") return 2;
  if (word == "CRITICAL") return 3;
  return 1;
}

int type_of(const std::string& word) {
  if (word == "QUEUE") return 1;
  if (word == "INTERRUPT") return 2;
  if (word == "QUEUED_INTERRUPT") return 3;
  return 0;
}

// Removes every leading character found in chars, in any order: "$#Track" becomes "Track". If
// nothing else is in the string, find_first_not_of gives npos and the erase empties it, which
// theme_walk then treats as a theme without sound.
void strip_leading(std::string& s, const char* chars) {
  s.erase(0, s.find_first_not_of(chars));
}

}  // namespace

// DialogList only names the entries; each needs a section of its own or it is skipped. With
// fallback set, a name already in evas_ keeps its definition. Without it, a later entry of the
// same name replaces the earlier one.
void PresAudio::eva_walk(const qv7assets::Ini& ini, bool fallback) {
  for (const auto& entry : ini.section("DialogList")) {
    const std::string name = pres_clean(entry.second);
    if (name.empty() || !ini.has(name)) continue;
    if (fallback && evas_.count(name)) continue;
    EvaDef def;
    def.files[0] = value_of(ini, name, "Allied", "");
    def.files[1] = value_of(ini, name, "Russian", "");
    def.files[2] = value_of(ini, name, "Drem", "");
    def.priority = priority_of(pres_upper(value_of(ini, name, "Priority", "NORMAL")));
    def.type = type_of(pres_upper(value_of(ini, name, "Type", "STANDARD")));
    evas_[name] = std::move(def);
  }
}

void PresAudio::theme_walk(const qv7assets::Ini& ini) {
  for (const auto& entry : ini.section("Themes")) {
    const std::string id = pres_clean(entry.second);
    if (id.empty() || !ini.has(id)) continue;
    Theme t;
    t.id = id;
    t.sound = value_of(ini, id, "Sound", "");
    strip_leading(t.sound, "#$");
    const std::string normal = to_lower(value_of(ini, id, "Normal", "yes"));
    // The two flags lean opposite ways: normal stays true unless the value starts with n, while
    // repeat needs a value starting with y.
    t.normal = normal.empty() || normal[0] != 'n';
    t.repeat = to_lower(value_of(ini, id, "Repeat", "no")).rfind('y', 0) == 0;
    t.side = to_lower(value_of(ini, id, "Side", ""));
    t.scenario = std::atoi(value_of(ini, id, "Scenario", "0").c_str());
    t.name = value_of(ini, id, "Name", "");
    // A theme without a sound is dropped here, so each entry this walk adds to themes_ has
    // something to look up.
    if (!t.sound.empty()) themes_.push_back(std::move(t));
  }
}

void PresAudio::add_eva_fallback(const qv7assets::Ini& ini) { eva_walk(ini, true); }

// The system pointer is kept, not owned, and the destructor still uses it, so the AudioSystem must
// outlive this object if one is given.
void PresAudio::open(const std::string& data_dir, AudioSystem* system, bool load_banks) {
  system_ = system;
  guarded("soundmd.ini", [&] {
    sound_ini_ = std::make_unique<qv7assets::Ini>(load_ini_from_qv7md(data_dir, "soundmd.ini"));
    // Runs only if the INI loaded. After a failure on the first call sounds_ stays null, and
    // ensure_sound then registers nothing.
    sounds_ = std::make_unique<qv7assets::Sounds>(qv7assets::Sounds::load(*sound_ini_));
  });
  guarded("evamd.ini", [&] { eva_walk(load_ini_from_qv7md(data_dir, "evamd.ini"), false); });
  guarded("theme.ini", [&] {
    const qv7assets::MixFile local =
        qv7assets::MixFile::open_path(game_file_path(data_dir, "qv7.mix")).open_nested("local.mix");
    if (const qv7assets::MixEntry* e = local.find("theme.ini")) {
      theme_walk(qv7assets::Ini::parse(local.read(*e)));
      theme_mix_ = "theme.mix";
    }
  });
  // Second source, read only when the first gave no usable theme, whether the archive failed,
  // theme.ini was absent or all its entries were skipped.
  if (themes_.empty()) {
    guarded("thememd.ini", [&] {
      const qv7assets::Ini ini = load_ini_from_qv7md(data_dir, "thememd.ini");
      theme_walk(ini);
      theme_mix_ = "thememd.mix";
    });
  }
  // Without banks the theme archives below stay unopened too, and the closing summary is not
  // logged.
  if (!load_banks) return;

  // The order sets precedence: ensure_sound takes a clip from the first bank that holds it, so a
  // clip in both pairs comes from audiomd.mix.
  const char* pairs[2][2] = {{"langmd.mix", "audiomd.mix"}, {"language.mix", "audio.mix"}};
  for (const auto& pair : pairs) {
    const std::string what = std::string(pair[0]) + "/" + pair[1];
    guarded(what.c_str(), [&] {
      const qv7assets::MixFile nested =
          qv7assets::MixFile::open_path(game_file_path(data_dir, pair[0])).open_nested(pair[1]);
      Bank bank;
      if (const qv7assets::MixEntry* e = nested.find("audio.idx")) {
        const std::vector<uint8_t> bytes = nested.read(*e);
        bank.index = qv7assets::AudioIdx::load(bytes.data(), bytes.size());
      }
      if (const qv7assets::MixEntry* e = nested.find("audio.bag")) bank.bag = nested.read(*e);
      // Stored only after both reads, so an archive that throws midway leaves no half-filled bank
      // behind.
      banks_.push_back(std::move(bank));
      bank_mixes_.push_back(nested);
    });
  }

  // The archive that belongs to the loaded theme list goes first and the other one follows it.
  const std::string other = theme_mix_ == "theme.mix" ? "thememd.mix" : "theme.mix";
  for (const std::string& name : {theme_mix_, other}) {
    try {
      theme_mixes_.push_back(qv7assets::MixFile::open_path(game_file_path(data_dir, name)));
    } catch (const std::exception&) {
      // A missing theme archive only means fewer tracks.
    }
  }
  SDL_Log("[pres-audio] eva=%zu themes=%zu bags=%zu", evas_.size(), themes_.size(),
          banks_.size());
}

PresAudio::~PresAudio() {
  // Takes the music away from the mixer, which belongs to the system and goes on existing after
  // this object.
  if (system_ && system_->mixer) system_->mixer->set_music(nullptr);
}

bool PresAudio::ready() const { return system_ && system_->ok && system_->mixer; }

}  // namespace qv7engine
