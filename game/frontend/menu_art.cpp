// Loading the front end's art. Nothing here stops the front end: every missing or damaged file
// leaves its member empty with one line in the log, and the drawing falls back.
#include "game/frontend/menu_art.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "assets/audio_bag.h"
#include "assets/ini.h"
#include "assets/sounds.h"
#include "assets/wav.h"
#include "game/assets/game_data_access.h"
#include "game/movies/movie_player.h"
#include "game/presentation/audio_system.h"

namespace qv7engine {

// Borrowed from the store most recently passed to load_menu_art; the store owns the object.
AudioSystem* g_movie_audio = nullptr;

MenuArtStore::MenuArtStore() = default;
MenuArtStore::~MenuArtStore() {
  // The movie scenes keep no pointer into a store that is gone.
  if (audio) {
    // Each global is cleared only if it points into this store, so destroying one store leaves
    // alone a pointer that was set from another.
    if (audio->mixer && g_movie_mixer == audio->mixer.get()) g_movie_mixer = nullptr;
    if (g_movie_audio == audio.get()) g_movie_audio = nullptr;
  }
}

namespace {

// The interface sounds of the menu, by mixer key and sound INI entry.
constexpr const char* kMenuSoundEvents[][2] = {
    {"menu:click", "MenuClick"}, {"menu:acbopen", "MenuACBOpen"}, {"menu:acbclose", "MenuACBClose"}};

void menu_art_log(const std::string& line) { SDL_Log("[menu-art] %s", line.c_str()); }

// Builds a 256-entry brightness ramp and lets the callback turn each level into a colour. The
// label, yellow and red palettes differ in that callback alone.
template <class Build>
qv7assets::Palette menu_ramp_palette(Build colour) {
  qv7assets::Palette p;
  for (int i = 0; i < 256; ++i) {
    // The ramp climbs quickly and then stays flat: index 1 gives 95, 2 gives 150, 3 gives 205, and
    // 4 would give 260, so it and everything after it are held at 255.
    const int v = std::min(40 + 55 * i, 255);
    p[static_cast<size_t>(i)] = colour(v);
  }
  // Set after the loop, since the callbacks return opaque colours and index 0 has to be fully
  // transparent.
  p[0] = {0, 0, 0, 0};
  return p;
}

// A palette of the archive into `out`; false (and `out` untouched) when the file is absent.
bool menu_art_palette(const qv7assets::MixFile& archive, const char* name, qv7assets::Palette& out) {
  const qv7assets::MixEntry* e = archive.find(name);
  if (!e) return false;
  out = qv7assets::Palette::load(archive.read(*e));
  return true;
}

// For palettes where a null pointer means absent. Logging a missing file is up to the caller,
// through report_missing. A damaged file throws out of here and ends the surrounding archive step.
void menu_art_owned_palette(const qv7assets::MixFile& archive, const char* name,
                            std::unique_ptr<qv7assets::Palette>& out, bool report_missing) {
  qv7assets::Palette p;
  if (menu_art_palette(archive, name, p)) {
    out = std::make_unique<qv7assets::Palette>(p);
  } else if (report_missing) {
    menu_art_log(std::string(name) + " not found");
  }
}

// For palettes stored by value, which cannot be null and so need a separate flag. The flag is
// raised on success and left untouched otherwise, so it relies on starting out false.
void menu_art_held_palette(const qv7assets::MixFile& archive, const char* name, qv7assets::Palette& out,
                           bool& ok) {
  if (menu_art_palette(archive, name, out)) {
    ok = true;
  } else {
    menu_art_log(std::string(name) + " not found");
  }
}

// One nested archive's step, under its own guard: an exception ends the step, not the load.
template <class Step>
void menu_art_step(const qv7assets::MixFile& main, const char* name, Step step) {
  try {
    // The nested archive lives until the step returns, so a step must leave no reference to it in
    // the store.
    const qv7assets::MixFile nested = main.open_nested(name);
    step(nested);
  } catch (const std::exception& e) {
    menu_art_log(std::string(name) + ": " + e.what());
  }
}

// Fills the store from the archives nested in one main archive. The four steps are independent: if
// one cannot be opened, the others still run. Without the main archive nothing is loaded, and a
// fresh store then ends up with art.ok false.
void load_menu_archives(const std::string& folder, MenuArtStore& s) {
  qv7assets::MixFile main;
  try {
    main = qv7assets::MixFile::open_path(game_file_path(folder, "qv7.mix"));
  } catch (const std::exception& e) {
    menu_art_log(std::string("qv7.mix: ") + e.what());
    return;
  }
  menu_art_step(main, "neutral.mix", [&](const qv7assets::MixFile& m) {
    s.bg = load_menu_shp(m, "mnscrnl.shp");
    s.bg_s = load_menu_shp(m, "mnscrns.shp");
    s.lwscrn = load_menu_shp(m, "lwscrns.shp");
    s.sdtp = load_menu_shp(m, "sdtp.shp");
    s.sdbtm = load_menu_shp(m, "sdbtm.shp");
    s.sdbtnbkgd = load_menu_shp(m, "sdbtnbkgd.shp");
    s.sdbtnanm = load_menu_shp(m, "sdbtnanm.shp");
    s.sdwrnanm = load_menu_shp(m, "sdwrnanm.shp");
    s.fsbkgdsm = load_menu_shp(m, "fsbkgdsm.shp");
    menu_art_owned_palette(m, "fsscrn.pal", s.fsscrn_pal, false);
    menu_art_held_palette(m, "sdbtnanm.pal", s.sdbtnanm_pal, s.sdbtnanm_pal_ok);
  });
  menu_art_step(main, "local.mix", [&](const qv7assets::MixFile& m) {
    s.btn = load_menu_shp(m, "mnbttn.shp");
    s.logo = load_menu_pcx(m, "logo.pcx");
    s.title = load_menu_pcx(m, "title.pcx");
    s.trakgrip = load_menu_pcx(m, "trakgrip.pcx");
    s.trofl = load_menu_pcx(m, "trofl.pcx");
    s.trofm = load_menu_pcx(m, "trofm.pcx");
    s.trofr = load_menu_pcx(m, "trofr.pcx");
    s.cue_i = load_menu_pcx(m, "cue_i.pcx");
    s.cce_i = load_menu_pcx(m, "cce_i.pcx");
    // Images keep the index of their name in kFlags, so a flag that fails to load leaves a null in
    // its own place and does not shift the rest.
    for (size_t i = 0; i < kFlags.size(); ++i) s.flag_images[i] = load_menu_pcx(m, kFlags[i]);
    s.pudlgbga = load_menu_shp(m, "pudlgbga.shp");
    s.pudlgbgs = load_menu_shp(m, "pudlgbgs.shp");
    menu_art_owned_palette(m, "dialog.pal", s.dialog_pal, false);
    menu_art_held_palette(m, "mainbttn.pal", s.mainbttn_pal, s.mainbttn_pal_ok);
  });
  menu_art_step(main, "cache.mix", [&](const qv7assets::MixFile& m) {
    menu_art_owned_palette(m, "palette.pal", s.pal, true);
    // The font has its own guard inside the step. Without it, a damaged font would end the step
    // and the two shell palettes after it would not be loaded.
    try {
      if (const qv7assets::MixEntry* e = m.find("12metfnt.fnt")) {
        s.font = std::make_unique<qv7assets::Font>(qv7assets::Font::load(m.read(*e)));
      } else {
        menu_art_log("12metfnt.fnt not found");
      }
    } catch (const std::exception& e) {
      menu_art_log(std::string("12metfnt.fnt: ") + e.what());
    }
    menu_art_held_palette(m, "shell.pal", s.shell_pal, s.shell_pal_ok);
    menu_art_held_palette(m, "shell2.pal", s.shell2_pal, s.shell2_pal_ok);
  });
  menu_art_step(main, "sidec01.mix", [&](const qv7assets::MixFile& m) {
    s.dlg = load_menu_shp(m, "bkgdlg.shp");
    menu_art_owned_palette(m, "uibkgd.pal", s.uibkgd_pal, true);
  });
}

// Resolves the menu's interface sounds into a list instead of registering them, because the mixer
// does not exist yet at this point. If one throws, those already in the list are kept and still
// get registered.
void menu_interface_sounds(const std::string& folder, AudioSystem& audio,
                           std::vector<std::pair<std::string, MixerSound>>& kept) {
  try {
    const qv7assets::Ini sound_ini = load_ini_from_qv7md(folder, "soundmd.ini");
    const qv7assets::Sounds sounds = qv7assets::Sounds::load(sound_ini);
    const qv7assets::MixFile language = qv7assets::MixFile::open_path(game_file_path(folder, "language.mix"));
    const qv7assets::MixFile audio_mix = language.open_nested("audio.mix");
    const qv7assets::MixEntry* idx_entry = audio_mix.find("audio.idx");
    const qv7assets::MixEntry* bag_entry = audio_mix.find("audio.bag");
    // Index and data are useless without each other, so lacking either one means no interface
    // sounds.
    if (!idx_entry || !bag_entry) return;
    const std::vector<uint8_t> idx_bytes = audio_mix.read(*idx_entry);
    const qv7assets::AudioIdx idx = qv7assets::AudioIdx::load(idx_bytes.data(), idx_bytes.size());
    const std::vector<uint8_t> bag = audio_mix.read(*bag_entry);
    for (const auto& [key, event] : kMenuSoundEvents) {
      MixerSound sound = resolve_sound_event(audio, sounds, idx, bag, event);
      // These fields are set after resolving, so they replace whatever the sound entry supplied
      // for them.
      sound.global = true;
      sound.range = 1000.0;
      sound.bus = static_cast<int>(AudioBus::Sound);
      kept.emplace_back(key, std::move(sound));
    }
  } catch (const std::exception& e) {
    SDL_Log("[menu-music] GUI sounds unavailable: %s", e.what());
  }
}

// Hands the store an AudioSystem in every case, even when loading fails. A failure before the
// mixer is made leaves audio->mixer null, so users have to test the mixer and not just the audio
// pointer.
void load_menu_audio(const std::string& folder, MenuArtStore& store) {
  auto audio = std::make_unique<AudioSystem>();
  try {
    const qv7assets::MixFile theme = qv7assets::MixFile::open_path(game_file_path(folder, "theme.mix"));
    const qv7assets::MixEntry* entry = theme.find("grinder.wav");
    if (!entry) {
      SDL_Log("[menu-music] grinder.wav not in theme.mix");
      // Without the music file the function ends here, before the interface sounds are looked up
      // and before a mixer or output is made.
      store.audio = std::move(audio);
      return;
    }
    const std::vector<uint8_t> bytes = theme.read(*entry);
    qv7assets::WavInfo info;
    std::vector<int16_t> samples = qv7assets::load_wav_ima(bytes.data(), bytes.size(), info);
    const bool stereo = info.channels == 2;
    if (stereo) {
      // Stereo samples alternate left and right, so the mono clip has half as many. Each pair is
      // averaged in int: 30000 and 20000 add up to 50000, which would not fit in 16 bits, and give
      // 25000.
      std::vector<int16_t> mono(samples.size() / 2);
      for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = static_cast<int16_t>((samples[2 * i] + samples[2 * i + 1]) / 2);
      samples = std::move(mono);
    }
    const int clip = audio->bank.add(std::move(samples));
    std::vector<std::pair<std::string, MixerSound>> kept;
    menu_interface_sounds(folder, *audio, kept);
    // The order matters: the music clip and interface sounds are prepared first, then the mixer is
    // built over the bank, and only then can the kept sounds be registered with it.
    audio->mixer = std::make_unique<Mixer>(audio->bank, kAudioMixerSeed);
    for (auto& [key, sound] : kept) audio->mixer->register_sound(key, std::move(sound));
    MixerSound music;
    music.clips = {clip};
    music.volume = 100;
    music.priority = 1;
    music.limit = 1;
    music.global = true;
    music.range = 1000.0;
    music.min_volume = 100;
    music.bus = static_cast<int>(AudioBus::Music);
    audio->mixer->register_sound("menu:grinder", std::move(music));
    // If no output opens, ok is false but the mixer and its registered sounds remain in place.
    audio->ok = audio->output.open();
    SDL_Log("[audio] menu handle %s: sdl_devices=%d", audio->ok ? "ok" : "none", AudioOutput::open_device_count());
    SDL_Log("[menu-music] grinder.wav %s @%dHz device=%s", stereo ? "stereo->mono" : "mono", info.sample_rate,
            audio->ok ? "ok" : "none");
  } catch (const std::exception& e) {
    SDL_Log("[menu-music] unavailable: %s", e.what());
  }
  // Outside the guard, so that the store receives the object after an exception as well.
  store.audio = std::move(audio);
}

// Rebuilds the view that drawing code reads. Its pointers are borrowed from the store, and some
// point at palettes held directly inside it, so the view holds good only while the store stays at
// its address and keeps those members.
void fill_menu_view(MenuArtStore& s) {
  MenuArt& a = s.art;
  // Clearing first drops the movie fields too, which are not filled here; load_menu_art sets them
  // after this call.
  a = MenuArt{};
  a.bg = s.bg.get();
  a.btn = s.btn.get();
  a.dlg = s.dlg.get();
  a.pal = s.pal.get();
  a.uibkgd_pal = s.uibkgd_pal.get();
  a.logo = s.logo.get();
  a.title = s.title.get();
  a.font = s.font.get();
  a.label_pal = &s.label_pal;
  a.audio = s.audio.get();
  a.bg_s = s.bg_s.get();
  a.lwscrn = s.lwscrn.get();
  a.sdtp = s.sdtp.get();
  a.sdbtm = s.sdbtm.get();
  a.sdbtnbkgd = s.sdbtnbkgd.get();
  a.sdbtnanm = s.sdbtnanm.get();
  a.sdwrnanm = s.sdwrnanm.get();
  // Palettes held by value are copied along with their flags, so the copy has to be read together
  // with its _ok field.
  a.shell_pal = s.shell_pal;
  a.shell2_pal = s.shell2_pal;
  a.sdbtnanm_pal = s.sdbtnanm_pal;
  a.mainbttn_pal = s.mainbttn_pal;
  a.shell_pal_ok = s.shell_pal_ok;
  a.shell2_pal_ok = s.shell2_pal_ok;
  a.sdbtnanm_pal_ok = s.sdbtnanm_pal_ok;
  a.mainbttn_pal_ok = s.mainbttn_pal_ok;
  a.trakgrip = s.trakgrip.get();
  a.trofl = s.trofl.get();
  a.trofm = s.trofm.get();
  a.trofr = s.trofr.get();
  a.cue_i = s.cue_i.get();
  a.cce_i = s.cce_i.get();
  for (size_t i = 0; i < kFlags.size(); ++i) a.flag_images[i] = s.flag_images[i].get();
  a.yellow_pal = &s.yellow_pal;
  a.red_pal = &s.red_pal;
  a.pudlgbga = s.pudlgbga.get();
  a.pudlgbgs = s.pudlgbgs.get();
  a.dialog_pal = s.dialog_pal.get();
  a.fsbkgdsm = s.fsbkgdsm.get();
  a.fsscrn_pal = s.fsscrn_pal.get();
  // A background and its palette are the minimum for ok; other missing pieces show up as null
  // pointers or false flags.
  a.ok = a.bg && a.pal;
  a.font_ok = a.font != nullptr;
}

const char* menu_art_yn(bool b) { return b ? "y" : "n"; }

}  // namespace

// A warm tint with green at 92 and blue at 55 percent of red, rounded down: level 95 becomes (95,
// 87, 52) and full level 255 becomes (255, 234, 140).
qv7assets::Palette menu_label_palette() {
  return menu_ramp_palette([](int v) {
    return qv7assets::Palette::Color{static_cast<uint8_t>(v), static_cast<uint8_t>(v * 92 / 100),
                                     static_cast<uint8_t>(v * 55 / 100), 255};
  });
}

qv7assets::Palette menu_yellow_palette() {
  return menu_ramp_palette([](int v) {
    return qv7assets::Palette::Color{static_cast<uint8_t>(v), static_cast<uint8_t>(v), 0, 255};
  });
}

qv7assets::Palette menu_red_palette() {
  // Red is scaled so that the brightest level, 255, comes out as 159; the first step, 95, comes
  // out as 59.
  return menu_ramp_palette([](int v) { return qv7assets::Palette::Color{static_cast<uint8_t>(v * 159 / 255), 0, 0, 255}; });
}

// Returns null for both a missing and a damaged file, after logging which it was. Catching here
// rather than in the archive step lets the loads that follow in the same step go on.
std::unique_ptr<qv7assets::ShpFile> load_menu_shp(const qv7assets::MixFile& archive, std::string_view name) {
  const qv7assets::MixEntry* e = archive.find(name);
  if (!e) {
    menu_art_log(std::string(name) + " not found");
    return nullptr;
  }
  try {
    return std::make_unique<qv7assets::ShpFile>(qv7assets::ShpFile::load(archive.read(*e)));
  } catch (const std::exception& ex) {
    menu_art_log(std::string(name) + ": " + ex.what());
    return nullptr;
  }
}

// The same contract as load_menu_shp: null plus a log line on failure, with no exception from
// decoding passed on.
std::unique_ptr<qv7assets::PcxImage> load_menu_pcx(const qv7assets::MixFile& archive, std::string_view name) {
  const qv7assets::MixEntry* e = archive.find(name);
  if (!e) {
    menu_art_log(std::string(name) + " not found");
    return nullptr;
  }
  try {
    return std::make_unique<qv7assets::PcxImage>(qv7assets::decode_pcx(archive.read(*e)));
  } catch (const std::exception& ex) {
    menu_art_log(std::string(name) + ": " + ex.what());
    return nullptr;
  }
}

namespace {

// The main menu's background movie from "language.mix". Frame 0 is decoded here once, so that a
// movie the engine cannot decode says why in the log instead of leaving the background empty.
void load_menu_movie(const std::string& folder, MenuArtStore& s) {
  // A worker of an earlier load still reads the old decoder: it stops before that goes.
  s.bink_async.reset();
  // The decoder is constructed from *bink_file, so it is released before the file.
  s.bink_decoder.reset();
  s.bink_file.reset();
  try {
    const qv7assets::MixFile mix = qv7assets::MixFile::open_path(folder + "language.mix");
    const qv7assets::MixEntry* e = mix.find("qv7ts_s.bik");
    if (!e) {
      menu_art_log("qv7ts_s.bik not found in language.mix");
      return;
    }
    s.bink_file = std::make_unique<qv7assets::BinkFile>(qv7assets::BinkFile::parse(mix.read(*e)));
    // Built on the file object owned by the store, not on a local one, so that both last beyond
    // this function.
    s.bink_decoder = std::make_unique<qv7assets::BinkVideoDecoder>(*s.bink_file);
    const qv7assets::BinkFile& f = *s.bink_file;
    menu_art_log("qv7ts_s.bik " + std::to_string(f.width) + "x" + std::to_string(f.height) + " " +
                 std::to_string(f.frames) + "fr @" + std::to_string(f.fps_num) + "/" + std::to_string(f.fps_den));
    // Runs on the calling thread before a worker exists for this decoder. If it throws, decoder
    // and file are both dropped, and load_menu_art then treats the movie as absent.
    s.bink_decoder->decode_frame(0);
  } catch (const std::exception& ex) {
    menu_art_log(std::string("language.mix/qv7ts_s.bik: ") + ex.what());
    s.bink_decoder.reset();
    s.bink_file.reset();
  }
}

}  // namespace

// Loads everything into the store first and derives the view afterwards, since fill_menu_view
// copies pointers as they stand at that moment. Members replaced later would leave the view
// pointing at freed objects.
void load_menu_art(const std::string& folder, bool no_audio, MenuArtStore& store) {
  store.label_pal = menu_label_palette();
  load_menu_archives(folder, store);
  load_menu_movie(folder, store);
  // When audio is skipped store.audio is not touched, so in a fresh store both the view's audio
  // pointer and g_movie_audio are null.
  if (!no_audio) load_menu_audio(folder, store);
  store.yellow_pal = menu_yellow_palette();
  store.red_pal = menu_red_palette();
  fill_menu_view(store);
  g_movie_audio = store.audio.get();
  if (store.bink_decoder && store.bink_file) {
    // The explicit reset destroys any earlier worker before the new one is constructed; plain
    // assignment would construct first and have both on the same decoder for a moment.
    store.bink_async.reset();
    store.bink_async = std::make_unique<BinkAsync>(store.bink_decoder.get(), store.bink_file->frames);
    store.art.bink_decoder = store.bink_decoder.get();
    store.art.bink_async = store.bink_async.get();
    store.art.bink_frames = store.bink_file->frames;
    store.art.bink_width = store.bink_file->width;
    store.art.bink_height = store.bink_file->height;
  }
  const MenuArt& a = store.art;
  // Reports from the finished view rather than the store, so the line shows what drawing code will
  // find. Pointers and flags share one helper because a pointer converts to bool.
  SDL_Log("[menu-art] bg=%s pal=%s btn=%s logo=%s title=%s font=%s dlg=%s bg_s=%s lwscrn=%s sdtp=%s sdbtm=%s "
          "sdbtnbkgd=%s sdbtnanm=%s sdwrnanm=%s shell_pal=%s shell2_pal=%s sdbtnanm_pal=%s mainbttn_pal=%s "
          "bink=%s ok=%s",
          menu_art_yn(a.bg), menu_art_yn(a.pal), menu_art_yn(a.btn), menu_art_yn(a.logo), menu_art_yn(a.title), menu_art_yn(a.font), menu_art_yn(a.dlg), menu_art_yn(a.bg_s),
          menu_art_yn(a.lwscrn), menu_art_yn(a.sdtp), menu_art_yn(a.sdbtm), menu_art_yn(a.sdbtnbkgd), menu_art_yn(a.sdbtnanm), menu_art_yn(a.sdwrnanm),
          menu_art_yn(a.shell_pal_ok), menu_art_yn(a.shell2_pal_ok), menu_art_yn(a.sdbtnanm_pal_ok), menu_art_yn(a.mainbttn_pal_ok),
          menu_art_yn(a.bink_decoder != nullptr), menu_art_yn(a.ok));
}

}  // namespace qv7engine
