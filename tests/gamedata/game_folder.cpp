#include "tests/gamedata/game_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "assets/theater_name.h"
#include "tests/fixtures/bink_video_writer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/gamedata/audio_front_data.h"
#include "tests/gamedata/building_anim_art.h"
#include "tests/gamedata/dressing_map.h"
#include "tests/gamedata/building_draw_art.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/effects_ini.h"
#include "tests/gamedata/ai_four_map.h"
#include "tests/gamedata/civil_map.h"
#include "tests/gamedata/eight_map.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/probe_map.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/lobby_maps.h"
#include "tests/gamedata/map_preview.h"
#include "tests/gamedata/name_case.h"
#include "tests/gamedata/ore_pip_art.h"
#include "tests/gamedata/pres_cue_art.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/pictures.h"
#include "tests/gamedata/place_art.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/sidebar_art.h"
#include "tests/gamedata/sounds.h"
#include "tests/gamedata/sprites.h"
#include "tests/gamedata/strings.h"
#include "tests/gamedata/terrain.h"
#include "tests/gamedata/theaters.h"
#include "tests/gamedata/trigger_demo_map.h"
#include "tests/gamedata/unit_pip_art.h"
#include "tests/gamedata/voxels.h"
#include "tests/gamedata/winter_ford_map.h"

namespace qv7gamedata {

namespace {

using qv7fixtures::MixMember;
using Members = std::vector<MixMember>;

std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

void add(Members& m, std::string name, std::vector<uint8_t> bytes) { m.emplace_back(std::move(name), std::move(bytes)); }
void add_text(Members& m, std::string name, std::string_view text) { add(m, std::move(name), bytes_of(text)); }
void add_all(Members& m, std::vector<NamedFile> files) {
  for (NamedFile& f : files) add(m, std::move(f.name), std::move(f.bytes));
}
MixMember archive(std::string name, const Members& members) { return {std::move(name), qv7fixtures::write_mix(members)}; }

// Palettes of the menus, the interface, the temperate and snow theaters and the map structures.
Members cache_archive() {
  Members m;
  const std::vector<uint8_t> game = palette_file(game_palette());
  const std::vector<uint8_t> shell = palette_file(shell_palette());
  for (const char* name : {"palette.pal", "anim.pal", "unittem.pal", "mousepal.pal", "cameo.pal", "sidebar.pal"})
    add(m, name, game);
  for (const char* name : {"isotem.pal", "temperat.pal"}) add(m, name, palette_file(terrain_palette()));
  for (const char* name : {"shell.pal", "shell2.pal"}) add(m, name, shell);
  add(m, "12metfnt.fnt", classic_font());
  for (const char* name : {"isosno.pal", "snow.pal"}) add(m, name, palette_file(snow_terrain_palette()));
  // The snow theater's units take the same colours as the temperate theater's.
  add(m, "unitsno.pal", game);
  add_all(m, civil_map_files());
  return m;
}

// The base game's own INI files, the voxel lighting, the HUD font and the menu pictures.
Members local_archive() {
  Members m;
  add_text(m, "temperat.ini", theater_ini());
  add_text(m, "theme.ini", theme_ini());
  add_text(m, "eva.ini", base_eva_ini());
  add_text(m, "mission.ini", mission_ini());
  add_text(m, "battle.ini", battle_ini());
  add_text(m, "mapsel.ini", mapsel_ini());
  add_text(m, "credits.txt", credits_txt());
  add(m, "voxels.vpl", voxel_lighting());
  add_all(m, turret_voxels());
  add(m, "game.fnt", unicode_font());
  add_all(m, menu_pictures());
  const std::vector<uint8_t> shell = palette_file(shell_palette());
  for (const char* name : {"dialog.pal", "mainbttn.pal"}) add(m, name, shell);
  for (NamedFile& f : menu_sprites())
    if (f.name == "mnbttn.shp" || f.name.rfind("pudlgbg", 0) == 0) add(m, std::move(f.name), std::move(f.bytes));
  return m;
}

// The main menu's screens and buttons.
Members neutral_archive() {
  Members m;
  for (NamedFile& f : menu_sprites())
    if (f.name != "mnbttn.shp" && f.name.rfind("pudlgbg", 0) != 0) add(m, std::move(f.name), std::move(f.bytes));
  const std::vector<uint8_t> shell = palette_file(shell_palette());
  for (const char* name : {"fsscrn.pal", "sdbtnanm.pal"}) add(m, name, shell);
  return m;
}

Members sidebar_archive(int side) {
  Members m;
  add_all(m, sidebar_sprites(side));
  add(m, "sidebar.pal", palette_file(game_palette()));
  add(m, "uibkgd.pal", palette_file(shell_palette()));
  return m;
}

// The name under which a building's sprite serves every theater: an id whose first two
// letters mark it as theater-dependent is stored under its generic variant ("GACNST" as
// "ggcnst"), the other ids as they are.
std::string generic_building_name(std::string_view image) { return qv7assets::art_base_names(image, 'G').back(); }

// Sprites of infantry, buildings and effects.
Members unit_sprite_archive() {
  Members m;
  for (const TypeDef& t : types()) {
    if (t.kind == Kind::Infantry) add(m, lower(t.id) + ".shp", infantry_shp(t));
    if (t.kind == Kind::Building) {
      const auto drawn = building_draw_shp(t);
      add(m, generic_building_name(t.id) + ".shp", drawn ? *drawn : building_shp(t));
      add(m, generic_building_name(std::string(t.id) + "MK") + ".shp", buildup_shp(t));
    }
  }
  add_all(m, effect_sprites());
  add_all(m, building_anim_sprites());
  add_all(m, place_sprites());
  return m;
}

Members theater_archive() {
  Members m;
  add_all(m, ore_sprites());
  add_all(m, gem_sprites());
  add_all(m, crate_sprites());
  add_all(m, dressing_sprites());
  add_all(m, tile_anim_sprites());
  add_all(m, bridge_sprites());
  return m;
}

Members tile_archive() {
  Members m;
  add_all(m, theater_tiles());
  return m;
}

// The snow theater's ore and gems: the temperate sprites under the snow theater's extension.
Members snow_theater_archive() {
  Members m;
  for (std::vector<NamedFile> files : {ore_sprites(), gem_sprites()})
    for (NamedFile& f : files) add(m, f.name.substr(0, f.name.rfind('.')) + ".sno", std::move(f.bytes));
  return m;
}

Members snow_tile_archive() {
  Members m;
  add_all(m, snow_theater_tiles());
  return m;
}

Members cameo_archive() {
  Members m;
  for (const TypeDef& t : types()) add(m, lower(t.id) + "icon.shp", cameo_shp(t));
  add_all(m, cameo_extras());
  return m;
}

std::vector<uint8_t> main_archive() {
  Members m;
  m.push_back(archive("local.mix", local_archive()));
  Members load;
  add_all(load, loading_screen_files());
  m.push_back(archive("load.mix", load));
  m.push_back(archive("cache.mix", cache_archive()));
  m.push_back(archive("neutral.mix", neutral_archive()));
  m.push_back(archive("sidec01.mix", sidebar_archive(0)));
  m.push_back(archive("sidec02.mix", sidebar_archive(1)));
  m.push_back(archive("tarrock.mix", unit_sprite_archive()));
  m.push_back(archive("isotemp.mix", tile_archive()));
  m.push_back(archive("temperat.mix", theater_archive()));
  m.push_back(archive("generic.mix", {}));
  m.push_back(archive("isosnow.mix", snow_tile_archive()));
  m.push_back(archive("snow.mix", snow_theater_archive()));
  return qv7fixtures::write_mix(m);
}

// The expansion's archive: the rules, art, sound and AI INI files at its top level, the voxel
// models in its local archive.
std::vector<uint8_t> expansion_archive() {
  Members local;
  for (const TypeDef& t : types())
    if (t.kind == Kind::Vehicle || t.kind == Kind::Aircraft || t.kind == Kind::Ship) add_all(local, vehicle_voxels(t));
  add_all(local, projectile_voxels());
  add_all(local, expansion_turret_voxels());
  add_text(local, "snowmd.ini", snow_theater_ini());
  Members m;
  add_text(m, "rulesmd.ini", rules_ini());
  add_text(m, "artmd.ini", art_ini());
  add_text(m, "soundmd.ini", sound_ini());
  add_text(m, "aimd.ini", ai_ini());
  add_text(m, "evamd.ini", eva_ini());
  add_text(m, "thememd.ini", theme_ini());
  add_text(m, "mpmodesmd.ini", modes_ini());
  add_text(m, "MPBattleMD.ini", battle_mode_ini());
  add_text(m, "MPFixedMD.ini", fixed_mode_ini());
  add_text(m, "MPNoAllyMD.ini", mode_rules_ini("no"));
  add_text(m, "MPOneAllyMD.ini", mode_rules_ini("1"));
  add_text(m, "MPEmptyAllyMD.ini", mode_rules_ini(""));
  m.push_back(archive("localmd.mix", local));
  m.push_back(archive("cachemd.mix", {}));
  Members tarr;
  add_all(tarr, expansion_pip_sprites());
  add_all(tarr, expansion_small_pips());
  m.push_back(archive("tarrmd.mix", tarr));
  return qv7fixtures::write_mix(m);
}

}  // namespace

qv7fixtures::BinkTestMovie game_folder_movie(GameMovie which) {
  using qv7fixtures::BinkTestSound;
  switch (which) {
    case GameMovie::small:
      return qv7fixtures::make_bink_test_movie(33, 17, 4, {0, 2}, BinkTestSound::mono_dct, &qv7fixtures::bink_writer_tables(), 11);
    case GameMovie::clip_mono_dct:
      return qv7fixtures::make_bink_test_movie(64, 48, 30, {0, 10}, BinkTestSound::mono_dct, &qv7fixtures::bink_writer_tables(), 12);
    case GameMovie::clip_stereo_fft:
      break;
  }
  return qv7fixtures::make_bink_test_movie(64, 48, 30, {0, 10}, BinkTestSound::stereo_fft, &qv7fixtures::bink_writer_tables(), 13);
}

namespace {

std::vector<uint8_t> language_archive() {
  Members m;
  add(m, "qv7.csf", base_strings());
  add(m, "qv7ts_s.bik", game_folder_movie(GameMovie::small).file);
  m.push_back(archive("cameo.mix", cameo_archive()));
  SoundBank bank = sound_bank();
  Members audio;
  add(audio, "audio.idx", std::move(bank.idx));
  add(audio, "audio.bag", std::move(bank.bag));
  add_all(audio, eva_files(false));
  m.push_back(archive("audio.mix", audio));
  return qv7fixtures::write_mix(m);
}

// The music. The menu plays "grinder.wav" from the base theme archive.
std::vector<uint8_t> theme_archive() {
  Members m;
  add_all(m, theme_files());
  return qv7fixtures::write_mix(m);
}

Members expansion_theme_archive() {
  Members m;
  add_all(m, theme_files(true));
  return m;
}

// The expansion's campaign maps: the default map of a skirmish without a chosen map, the gorge
// of the movement and bridge tests, and one mission per side, where a campaign reads its map.
std::vector<uint8_t> campaign_map_archive() {
  Members m;
  add_text(m, "sov07tmd.map", trigger_demo_map());
  for (int side = 0; side < 2; ++side) add_text(m, kCampaignMapNames[side], campaign_map(side));
  for (int side = 0; side < 2; ++side) add_text(m, kLastMissionNames[side], last_mission_map(side));
  add_text(m, kGorgeMapName, gorge_map());
  add_text(m, kSnowMapName, snow_map());
  add_text(m, kLunarMapName, lunar_map());
  add_text(m, kDressingMapName, dressing_map());
  return qv7fixtures::write_mix(m);
}

// The computer players' own match map, outside the map list.
void add_ai_match_maps(Members& m) { add_text(m, kAiFourMapName, ai_four_map()); }

// A map the lobby offers, with the preview picture of its ground that the lobby shows.
void add_offered_map(Members& m, std::string name, const std::string& text) {
  add_text(m, std::move(name), text + "\n" + terrain_preview_sections(text));
}

// The multiplayer maps that the map list names: two for four players, one for eight and the
// snow map for two, then the lobby's own maps; besides them the eight-player fields with
// civilians on them and the gorge as a skirmish map, plain and with the probes' features.
std::vector<uint8_t> multiplayer_map_archive() {
  Members m;
  add_offered_map(m, kFordlandsMapName, default_map("Fordlands"));
  add_offered_map(m, kWinterFordMapName, winter_ford_map());
  add_offered_map(m, "twinford.map", twin_ford_map("Twinford"));
  add_offered_map(m, kEightMapName, eight_map());
  add_text(m, kCivilMapName, civil_map());
  add_text(m, kGorgeFieldMapName, gorge_field_map());
  add_text(m, kProbeFieldMapName, probe_field_map());
  for (int side = 0; side < 2; ++side) add_text(m, kCampaignMapNames[side], campaign_map(side));
  for (const auto& [name, text] : lobby_map_files()) add_text(m, name, text);
  add_ai_match_maps(m);
  return qv7fixtures::write_mix(m);
}

std::vector<uint8_t> expansion_language_archive() {
  Members m;
  add(m, "qv7md.csf", expansion_strings());
  add_text(m, "missionsmd.pkt", map_list_pkt());
  Members audio;
  add_all(audio, eva_files(true));
  m.push_back(archive("audiomd.mix", audio));
  return qv7fixtures::write_mix(m);
}

std::vector<GameFile> game_folder_build_files() {
  std::vector<GameFile> files;
  files.push_back({"qv7.mix", main_archive()});
  files.push_back({"qv7md.mix", expansion_archive()});
  files.push_back({"language.mix", language_archive()});
  files.push_back({"langmd.mix", expansion_language_archive()});
  files.push_back({"theme.mix", theme_archive()});
  files.push_back({"thememd.mix", qv7fixtures::write_mix(expansion_theme_archive())});
  files.push_back({"multimd.mix", multiplayer_map_archive()});
  files.push_back({"mapsmd03.mix", campaign_map_archive()});
  // Each side's first mission in its own archive; the training ground sits beside the first.
  for (int side = 0; side < 2; ++side) {
    std::vector<MixMember> maps{MixMember{kFirstMissionNames[side], bytes_of(first_mission_map(side))}};
    if (side == 0) maps.push_back(MixMember{kTrainingMapFile, bytes_of(training_mission_map())});
    files.push_back({kFirstMissionArchives[side], qv7fixtures::write_mix(maps)});
  }
  // The string table loose as well as in the language archive: the loose one is read first.
  files.push_back({"qv7.csf", base_strings()});
  files.push_back({"expandmd01.mix", qv7fixtures::write_mix({})});
  files.push_back({"expand01.mix", qv7fixtures::write_mix({MixMember{"rules.ini", bytes_of(expansion_rules_ini() + base_rules_lists())}})});
  files.push_back({"Keyboard.ini", bytes_of(keyboard_ini())});
  files.push_back({"KeyboardMD.ini", bytes_of(keyboard_md_ini())});
  // The movies: one in the movie folder, one in a movie archive (whose presence also enables
  // the movies page) and a small one in the language archive.
  files.push_back({"Movies/DIZintro.bik", game_folder_movie(GameMovie::clip_mono_dct).file});
  files.push_back({"movmd01.mix", qv7fixtures::write_mix({{"DIZwin.bik", game_folder_movie(GameMovie::clip_stereo_fft).file}})});
  std::sort(files.begin(), files.end(), [](const GameFile& a, const GameFile& b) { return a.name < b.name; });
  return files;
}

}  // namespace

// Building compresses every map and sprite of the folder, seconds under the sanitizers, and many
// suites of one test program each ask for the folder: the bytes never differ, so one build
// serves the whole process and every caller gets its own copy to move from or edit.
std::vector<GameFile> build_game_folder() {
  static const std::vector<GameFile> built = game_folder_build_files();
  return built;
}

std::vector<std::string> write_built_game_folder(const std::string& dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> names;
  for (const GameFile& f : build_game_folder()) {
    const std::filesystem::path path = std::filesystem::path(dir) / f.name;
    std::filesystem::create_directories(path.parent_path());
    qv7fixtures::write_file(path.string(), f.bytes);
    names.push_back(f.name);
  }
  return names;
}

}  // namespace qv7gamedata
