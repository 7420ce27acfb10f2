// The presentation object: its set-up from the match's data, the globals it publishes for the
// painters, the radar event gate and its teardown.
#include <algorithm>
#include "game/presentation/presentation.h"

#include <cmath>
#include <cstdio>

#include "app/logging.h"
#include "assets/ini_number.h"
#include "game/assets/game_data_access.h"
#include "game/paint/hidden_markers.h"
#include "game/paint/shroud_pass.h"
#include "game/presentation/pres_radar.h"
#include "game/presentation/audio_system.h"
#include "render/fnt_text.h"
#include "render/obj_bars.h"
#include "render/pres_bld_events.h"
#include "render/pres_layers.h"
#include "render/pres_log.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "render/pres_walk_rates.h"

namespace qv7engine {

std::vector<PresRadarPing> g_radar_pings;
// Starting values for the radar marks: the smallest radius in pixels, then shrinking, turning and
// colour change per step of age. init overwrites those that have a key in [AudioVisual].
double g_radar_min_r = 8, g_radar_speed = 1.2, g_radar_rot = 0.05, g_radar_col = 0.1;

namespace {

// Registered for effects and voices in addition to whatever types the caller's lists hold.
constexpr const char* kPresFixedTypes[] = {"E1", "E2", "HTNK", "HARV", "CMIN"};

// `found` tells a missing entry from an empty one. A failure to open the archive is thrown on to
// the caller, which is why the callers wrap this in a try.
std::vector<std::uint8_t> pres_nested_entry(const qv7assets::MixFile& main, std::string_view archive,
                                            std::string_view entry, bool& found) {
  const qv7assets::MixFile nested = main.open_nested(archive);
  const qv7assets::MixEntry* e = nested.find(entry);
  found = e != nullptr;
  return e ? nested.read(*e) : std::vector<std::uint8_t>();
}

// Up to six comma fields of a [General] list into the first kinds of a table; an empty field
// reads as 0 and reading stops at the first missing one.
template <typename T>
void pres_radar_row(const qv7assets::Ini& rules, std::string_view key, std::array<T, kRadarKinds>& row) {
  const std::string value = pres_clean(rules.get("General", key));
  // Without the key the row keeps the values it had.
  if (value.empty()) return;
  std::size_t at = 0;
  for (int kind = 0; kind < 6 && at <= value.size(); ++kind) {
    // "8,,5" sets the first three kinds to 8, 0 and 5 and leaves the rest alone. At the last field
    // the end of the text stands in for the comma, which moves `at` past the size and ends the
    // loop.
    const std::size_t comma = std::min(value.find(',', at), value.size());
    const std::string field = pres_clean(std::string_view(value).substr(at, comma - at));
    row[std::size_t(kind)] = static_cast<T>(qv7assets::leading_double(field).value_or(0));
    at = comma + 1;
  }
}

}  // namespace

// Reads three comma fields, each held to 0 to 255: "300,20,5" gives 255, 20, 5. Fewer than three
// fields give the fallback whole, never a mix of both. A parsed colour is fully opaque.
SDL_Color pres_parse_color(std::string_view value, SDL_Color fallback) {
  const std::string v = pres_clean(value);
  std::array<int, 3> c{};
  std::size_t at = 0;
  int read = 0;
  while (read < 3 && at <= v.size() && !v.empty()) {
    const std::size_t comma = std::min(v.find(',', at), v.size());
    const std::string field = pres_clean(std::string_view(v).substr(at, comma - at));
    c[std::size_t(read++)] = std::clamp(qv7assets::leading_int(field).value_or(0), 0, 255);
    at = comma + 1;
  }
  if (read < 3) return fallback;
  return {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]), 255};
}

Presentation::Presentation() = default;

Presentation::~Presentation() {
  // Each global is reset only if it still points into this object, so tearing down an old
  // presentation does not unhook a newer one. It has to happen here, before the members are
  // destroyed, or painters would be left with dangling pointers.
  if (g_shroud_shp == shroud_shp_.get()) g_shroud_shp = nullptr;
  if (g_fog_shp == fog_shp_.get()) g_fog_shp = nullptr;
  if (font_ && g_game_font == font_.get()) {
    g_game_font = nullptr;
    g_game_font_pal = nullptr;
  }
  if (g_fx == &fx_) g_fx = nullptr;
  if (g_fx3 == &effects_) g_fx3 = nullptr;
  if (g_pres_image_sections == &effects_.image_units_) g_pres_image_sections = nullptr;
  pres_forget_unit_state();
}

// Prepares the presentation for a match and publishes its globals. The archive, rules and art are
// kept by address, so they must live as long as this object. Missing sprites, palettes or the font
// do not stop the set-up.
void Presentation::init(const std::string& data_dir, const qv7assets::MixFile& main_archive,
                        AudioSystem* audio, bool load_audio, const qv7assets::Rules& rules,
                        const qv7assets::Ini& rules_ini, const qv7assets::Ini& art_ini,
                        const std::vector<const std::vector<UnitTypeDef>*>& unit_types,
                        int local_side) {
  audio_system_ = audio;
  // The events, crushed and sinking lists and the tick are globals that outlive a match, so
  // leftovers have to be cleared before anything new is recorded.
  voice_slots_.clear();
  g_bld_events.clear();
  g_pres_crushed.clear();
  g_pres_sinkers.clear();
  g_pres_tick = 0;
  // The radar's times count on this match's ticks, not a previous match's.
  g_radar_online_since = -1000;
  g_radar_offline_since = 0;
  pres_forget_unit_state();

  fx_.rules_ = &rules_ini;
  fx_.art_ = &art_ini;
  fx_.archive = &main_archive;
  fx_.fs_ = &asset_fs();
  fx_.theater_shp = [](const std::string& image) -> std::shared_ptr<const qv7assets::ShpFile> {
    auto sprite = std::make_shared<qv7assets::ShpFile>();
    // An empty answer from asset_art_shp means no sprite was read, and the caller gets null.
    return asset_art_shp(image, *sprite).empty() ? nullptr : std::move(sprite);
  };
  fx_.building_shp = [](const std::string& image) -> std::shared_ptr<const qv7assets::ShpFile> {
    auto sprite = std::make_shared<qv7assets::ShpFile>();
    return asset_building_shp(image, *sprite, false) ? std::move(sprite) : nullptr;
  };
  // A sprite archive the game folder lacks leaves the layer with the one it had.
  try {
    fx_.tarrock_mix = main_archive.open_nested("tarrock.mix");
  } catch (const std::exception&) {
  }
  try {
    fx_.tarrmd_mix = qv7assets::MixFile::open_path(data_dir + "qv7md.mix").open_nested("tarrmd.mix");
  } catch (const std::exception&) {
  }
  // Missing or damaged effect palettes leave the layer drawing with what it has.
  try {
    bool found = false;
    const std::vector<std::uint8_t> pal = pres_nested_entry(main_archive, "cache.mix", "anim.pal", found);
    if (found) {
      fx_.anim_palette = qv7assets::Palette::load(pal);
      // Points into fx_ itself, and only after the palette has loaded; a throw in the line above
      // leaves the previous pointer in place.
      fx_.palette_ = &fx_.anim_palette;
    }
  } catch (const std::exception&) {
  }

  for (const std::vector<UnitTypeDef>* list : unit_types)
    for (const UnitTypeDef& t : *list) fx_.add_unit(t.name, rules.image(t.name));
  for (const char* name : kPresFixedTypes) fx_.add_unit(name, rules.image(name));
  fx_.loaded = true;
  fx_.top_layer_used = true;
  // Published once its types are registered, so painters never see a half-filled layer through
  // g_fx.
  g_fx = &fx_;

  fx_.chrono_beam_color = pres_parse_color(rules_ini.get("AudioVisual", "ChronoBeamColor"), {128, 200, 255, 255});
  fx_.rad_color = pres_parse_color(rules_ini.get("Radiation", "RadColor"), {0, 255, 0, 255});

  // Must follow the filling of fx_, which it is given to work with.
  effects_.init(fx_, rules_ini, main_archive, data_dir);
  for (const std::vector<UnitTypeDef>* list : unit_types)
    for (const UnitTypeDef& t : *list) {
      const std::string image = rules.image(t.name);
      if (!t.name.empty() && !image.empty()) effects_.image_units_.emplace(image, t.name);
    }
  g_fx3 = &effects_;
  g_pres_image_sections = &effects_.image_units_;

  rules_ini_ = &rules_ini;
  art_ini_ = &art_ini;
  rules_ = &rules;
  // The sounds are also loaded when the presentation log is on, even if the caller did not ask for
  // audio.
  audio_.open(data_dir, audio, load_audio || g_pres_log_on);
  audio_.side_ = local_side;

  for (const std::vector<UnitTypeDef>* list : unit_types)
    for (const UnitTypeDef& t : *list) add_voices(rules, t.name);
  for (const char* name : kPresFixedTypes) add_voices(rules, name);

  set_health_conditions(fx_condition(rules_ini, "ConditionYellow", 0.5), fx_condition(rules_ini, "ConditionRed", 0.25));

  pres_radar_row(rules_ini, "RadarEventSuppressionDistances", radar_suppress_);
  pres_radar_row(rules_ini, "RadarEventDurations", radar_duration_);
  pres_radar_row(rules_ini, "RadarEventVisibilityDurations", radar_visible_);
  // A key without text leaves its global unchanged, while text that does not start with a number
  // sets 0. A speed of 0 is caught by the lower limit in draw_marks.
  for (auto [key, value] : {std::pair{"RadarEventMinRadius", &g_radar_min_r}, std::pair{"RadarEventSpeed", &g_radar_speed},
                             std::pair{"RadarEventRotationSpeed", &g_radar_rot}, std::pair{"RadarEventColorSpeed", &g_radar_col}})
    if (const std::string v = pres_clean(rules_ini.get("AudioVisual", key)); !v.empty())
      *value = qv7assets::leading_double(v).value_or(0);
  // Marks from a previous match would otherwise still be drawn on the new map.
  g_radar_pings.clear();

  if (const std::string delay = pres_clean(rules_ini.get("General", "SpeakDelay")); !delay.empty())
    speak_delay_ = static_cast<std::int32_t>(qv7assets::leading_double(delay).value_or(0) * 900);

  auto av = [&](std::string_view key) { return pres_clean(rules_ini.get("AudioVisual", key)); };
  base_attack_sound_ = av("BaseUnderAttackSound");
  radar_on_sound_ = av("RadarOn");
  radar_off_sound_ = av("RadarOff");
  building_die_sound_ = av("BuildingDieSound");
  building_damage_sound_ = av("BuildingDamageSound");
  sell_sound_ = av("SellSound");
  upgrade_veteran_sound_ = av("UpgradeVeteranSound");
  upgrade_elite_sound_ = av("UpgradeEliteSound");
  impact_water_sound_ = av("ImpactWaterSound");
  // Prepared now, so that these sounds are known to the audio layer before the match first needs
  // them.
  for (const std::string* s : {&impact_water_sound_, &base_attack_sound_, &building_die_sound_,
                               &building_damage_sound_, &sell_sound_, &upgrade_veteran_sound_,
                               &upgrade_elite_sound_})
    audio_.ensure_sound(*s);

  audio_.track_ = -1;
  audio_.music_on_ = false;
  // Music is on if at least one theme is allowed; the search stops at the first.
  for (int i = 0; i < static_cast<int>(audio_.themes_.size()) && !audio_.music_on_; ++i)
    audio_.music_on_ = audio_.allowed(i);

  try {
    bool found = false;
    const std::vector<std::uint8_t> bytes = pres_nested_entry(main_archive, "cache.mix", "12metfnt.fnt", found);
    if (found) {
      font_ = std::make_unique<qv7assets::Font>(qv7assets::Font::load(bytes));
      // Index 0 is transparent, so the background of a glyph does not show.
      font_palette_[0] = {0, 0, 0, 0};
      for (int i = 1; i < 256; ++i) {
        // The ramp climbs 95, 150, 205 and stays at 255 from index 4 on. Green and blue are scaled
        // down for a warm tint: index 1 is 95, 89, 63.
        const int v = std::min(255, 40 + 55 * i);
        font_palette_[std::size_t(i)] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v * 240 / 255),
                                         static_cast<std::uint8_t>(v * 170 / 255), 255};
      }
      // The font and its palette are published together, after both are complete; if the load
      // throws, neither global is touched.
      g_game_font = font_.get();
      g_game_font_pal = &font_palette_;
    }
  } catch (const std::exception& e) {
    LogLine() << "[pres] 12metfnt.fnt unavailable: " << e.what() << "\n";
  }
  load_shroud(main_archive);
}

void Presentation::load_shroud(const qv7assets::MixFile& main_archive) {
  // Tracks the sprite being read so that the message in the handler names the right one. If the
  // archive itself cannot be opened, that is shroud.shp.
  const char* file = "shroud.shp";
  try {
    const qv7assets::MixFile tarrock = main_archive.open_nested("tarrock.mix");
    // An entry that is absent is no error: its global is left as it was, and the fog sprite is
    // still tried.
    if (const qv7assets::MixEntry* e = tarrock.find(file)) {
      shroud_shp_ = std::make_unique<qv7assets::ShpFile>(qv7assets::ShpFile::load(tarrock.read(*e)));
      g_shroud_shp = shroud_shp_.get();
    }
    file = "fog.shp";
    if (const qv7assets::MixEntry* e = tarrock.find(file)) {
      fog_shp_ = std::make_unique<qv7assets::ShpFile>(qv7assets::ShpFile::load(tarrock.read(*e)));
      g_fog_shp = fog_shp_.get();
    }
  } catch (const std::exception& e) {
    LogLine() << "[pres] " << file << " unavailable: " << e.what() << "\n";
  }
}

// Decides whether an event of this kind may be raised at (x, y) and, if so, records it. False
// means an unknown kind, or one held back by an earlier event nearby.
bool Presentation::radar_event(int kind, double x, double y) {
  if (kind < 0 || kind >= kRadarKinds) return false;
  // Expired events go first, so they cannot suppress a new one. With a duration of 50, an event
  // from frame 100 stops counting at frame 150.
  std::erase_if(radar_events_, [&](const RadarEv& e) { return e.expiry <= frame_; });
  const std::size_t k = std::size_t(kind);
  // Only events of the same kind hold each other back. The distance is cut to a whole number: with
  // a limit of 8, an event 7.9 away suppresses and one 8.0 away does not.
  if (radar_suppress_on_[k])
    for (const RadarEv& e : radar_events_)
      if (e.kind == kind && static_cast<int>(std::hypot(e.x - x, e.y - y)) < radar_suppress_[k]) return false;
  radar_events_.push_back({kind, x, y, frame_ + radar_duration_[k], frame_});
  return true;
}

}  // namespace qv7engine
