// The in-game observer of the World: one per match, owning the animation layer, the effects
// layer and the audio front, and turning what happens in the World into effects, voices and
// sounds. It reads the World and never changes it. Main thread.
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/texture_cache.h"
#include "assets/fnt.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/rules.h"
#include "assets/shp.h"
#include "engine/world/iso_project.h"
#include "engine/world/production.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/world.h"
#include "game/interface/ingame_input.h"
#include "engine/input/input_actions.h"
#include "game/assets/mode_cursor.h"
#include "game/presentation/pres_audio.h"
#include "game/presentation/pres_radar.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"

namespace qv7engine {

struct BuildingAssets;
struct AudioSystem;

// The presentation's kinds of radar event.
inline constexpr int kRadarKinds = 17;

// A radar event the minimap pings: where, how many frames old, and for how many frames.
struct PresRadarPing {
  double x = 0, y = 0;  // cells
  int age = 0;
  int duration = 0;
};
extern std::vector<PresRadarPing> g_radar_pings;
// The ping animation: least radius, growth, rotation and colour speed.
extern double g_radar_min_r, g_radar_speed, g_radar_rot, g_radar_col;

class Presentation {
 public:
  // A voice line of one unit: the line last started and the one waiting for it to end.
  struct UVoice {
    std::uint32_t handle = 0;
    std::string playing;
    std::string pending;
    std::string why;
  };
  struct RadarEv {
    int kind = 0;
    double x = 0, y = 0;  // cells
    int expiry = 0;       // frame it ends
    int start = 0;        // frame it began
  };
  // The ambient loop of one sound source.
  struct Amb {
    std::string sound;
    std::uint32_t handle = 0;
    double x = 0, y = 0;  // cells
    bool seen = false;
  };
  // One mouse cursor: its frames, their pace and where the mouse sits on the sprite (12345
  // centres the sprite on that axis, 54321 puts the mouse on its far edge).
  struct CursorDesc {
    int start = 0, count = 1, rate = 0, hot_x = 0, hot_y = 0;
  };
  struct QueueSeen {
    std::int32_t item = -1;
    bool ready = false;
  };
  // One sound cue of an infantry animation sequence.
  struct SeqSound {
    std::int32_t frame = 0;
    std::string sound;
  };
  // The event-cue state of one unit id.
  struct UnitCue {
    bool seen = false;
    std::int32_t last_strength = 0;
    bool was_sinking = false;
    bool was_crashing = false;
    double last_turret = 0;
    std::uint32_t wreck_loop = 0;
    std::uint32_t turret_loop = 0;
    bool was_alive = true;
    std::int32_t infiltrating = -1;
    std::int32_t purpose = 0;
    std::int32_t last_sequence = -1;
    std::int32_t last_frame = -1;
    bool bomb_attached = false;
    std::uint32_t bomb_loop = 0;
    bool impact_played = false;
    bool airborne = false;
    std::uint32_t flight_loop = 0;
    bool in_water = false;
    double last_x = 0, last_y = 0;
  };
  // The event-cue state of one building id.
  struct BuildingCue {
    bool seen = false;
    std::int32_t last_strength = 0;
    std::int32_t last_house = -1;
    double last_turret = 0;
    bool was_repairing = false;
    std::uint32_t turret_loop = 0;
    bool was_offline = false;
    bool working = false;
    std::uint32_t work_loop = 0;
    bool bomb_attached = false;
    std::uint32_t bomb_loop = 0;
  };
  // What a building looked like at the last step, for the building reactions.
  struct BuildingMemory {
    bool seen = false;
    std::int32_t strength = 0;
    std::int32_t owner = -1;
    bool dying = false;
    bool selling = false;
  };

  Presentation();
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  // One-time set-up from the game folder `data_dir` (a path prefix) and the match's data;
  // publishes the layers to the painters.
  void init(const std::string& data_dir, const qv7assets::MixFile& main_archive, AudioSystem* audio,
            bool load_audio, const qv7assets::Rules& rules, const qv7assets::Ini& rules_ini,
            const qv7assets::Ini& art_ini, const std::vector<const std::vector<UnitTypeDef>*>& unit_types,
            int local_side);

  // One simulation step, right after World::step with that step's projectile events.
  void logic_tick(const World& world, const BuildingAssets& assets, double credits,
                  const std::vector<ProjectileEvent>& events);
  // One rendered frame.
  void update(double dt, const World& world, const ProductionQueues& queues,
              const BuildingAssets& assets, double credits, const InputActions& actions,
              const Camera& camera, int canvas_w, int canvas_h,
              const std::vector<World::VetEvent>& vet_events,
              const std::vector<ProjectileEvent>& events);

  // Weapon fire and impacts.
  std::string fired_weapon(const World& world, const Unit& u);
  std::array<double, 3> fire_flh(const World& world, const Unit& u);
  void impact(const Unit& u, int damage, double x, double y, int level, double lift);
  bool death_weapon_fx(const std::string& weapon, int damage, double x, double y, int level);

  // Unit voices.
  void add_voices(const qv7assets::Rules& rules, const std::string& type_name);
  // The voices of a type (in capitals) as add_voices reads them, without keeping them or
  // loading their sounds.
  UnitVoices read_voices(const qv7assets::Rules& rules, const std::string& type) const;
  const UnitVoices& voices_of(const Unit& u);
  // voices_of the unit in slot `i` of `units`: found once for the type the slot holds, then
  // taken from the slot as long as it holds that type.
  const UnitVoices& voices_at(const std::vector<Unit>& units, std::size_t i);
  static std::vector<std::string> w5_split(std::string_view list);
  std::string pick_report(const std::string& list);
  void unit_audio(const World& world, const InputActions& actions);
  void queue_voice(int unit, const std::string& sound, const char* why);

  // Loads "shroud.shp", then "fog.shp", from the archive's "tarrock.mix" and publishes each; a
  // failure names its file on stderr and loads nothing more.
  void load_shroud(const qv7assets::MixFile& main_archive);

  // The selection in the order units joined it, and who joined it this frame.
  void observe_selection(const PainterInput& input);
  // The mind-control pairs (controller, controlled) of this frame: sounds, the animation over
  // a controlled unit and the control lines.
  void observe_mind_control(const World& world, const std::vector<std::pair<int, int>>& pairs);

  // Picks and draws the in-game mouse cursor; false only when the cursor art is not loaded.
  // `action` is the input action a click at the mouse would perform, -1 for none.
  bool draw_cursor(SDL_Renderer* r, TextureCache& cache, const ModeCursor& cursor, const World& world,
                   const PainterInput& input, int mx, int my, bool over_sidebar, int view_right, int width,
                   int height, int action);
  static CursorDesc cursor_desc(int id);
  // The cursor id for the mouse at (mx, my), as draw_cursor chooses it.
  int cursor_pick(const World& world, const PainterInput& input, int mx, int my, bool over_sidebar,
                  int view_right, int width, int height, int action);

  // Records a radar event unless one of its kind lies too close; true when recorded.
  bool radar_event(int kind, double x, double y);

  // Opaque magenta without a base palette, else entry 24 of the house's remapped palette;
  // packed red, green, blue, alpha from the most significant byte down.
  uint32_t house_color(const World& world, int house) const;
  // Height level of the map cell nearest to (x, y) in cells; 0 off the map.
  int level_at(const World& world, double x, double y) const;
  // A [General] key of the rules, else the [AudioVisual] one, cleaned and cut at its first
  // comma.
  std::string gen_s(std::string_view key) const;

  // The ambient loops of every unit, building and dressing object that has an AmbientSound:
  // started, moved and stopped with their sources.
  void ambient_sounds(const World& world, const BuildingAssets& assets);
  // One source of the ambient pass.
  void ambient_step(const std::string& key, const std::string& sound, double x, double y);

  // The passes of the event reactions and sound cues, called where their turn comes.
  void unit_fx_tick(const World& world);
  void building_events(const World& world, const BuildingAssets& assets);
  void w5_tick(const World& world, const BuildingAssets& assets);
  void superweapon_events(const World& world);
  // After a load: the loaded World's superweapon events happened before the save and count as
  // handled, so that only what follows is shown and announced; and the units already damaged
  // get their smoke on the next damage pass.
  void resume_marks(const World& world);
  void w5_init_once();
  // A dying vehicle's explosion or water splash and its debris.
  void vehicle_death_fx(const World& world, const Unit& u, std::uint64_t seed);
  // One shot of a unit: report, muzzle flash, beam, line trail and impact.
  void fire_fx(const World& world, const Unit& u, const UnitVoices& v);
  // The muzzle animation of a weapon with `count` of them that fires in the unit's direction.
  static int muzzle_index(const Unit& u, std::size_t count);
  // Crates, ability events and garrison changes the scene took from the World this frame.
  void on_world_events(const World& world, const BuildingAssets& assets,
                       const std::vector<World::CrateEvent>& crates,
                       const std::vector<World::AbilityEvent>& abilities,
                       const std::vector<World::GarrisonEvent>& garrisons);

  // Cue lookups and loop helpers: a memo of cleaned rules values, placed one-shots and loops
  // that count their reason, and the turret and bomb loop state machines their callers keep.
  const std::string& w5_bld_key(const std::string& section, const char* key);
  const std::string& w6_av(const char* key);
  void w6_play(const std::string& sound, double x, double y, const char* why);
  std::uint32_t w5_loop(const std::string& sound, double x, double y, const char* why);
  void w5_turret(std::uint32_t& state, bool turning, const std::string& sound, double x, double y);
  void w6_bomb(bool& attached, std::uint32_t& handle, bool now, double x, double y);

  std::uint64_t fire_seen_ = 0;
  std::map<std::string, std::string> weapon_cache_;
  std::map<std::string, std::array<double, 3>> flh_cache_;
  std::uint32_t wake_seed_ = 20932;
  const qv7assets::Palette* palette_ = nullptr;  // base palette of the house colours
  const qv7assets::Rules* rules_ = nullptr;
  const qv7assets::Ini* art_ini_ = nullptr;
  std::map<std::string, std::string> cue_keys_;  // "section|key" to the cleaned rules value
  // The cue keys every frame's building pass reads, found in cue_keys_ once per building type
  // (its entries never change once made).
  struct BuildingCueKeys {
    std::string name;
    const std::string* work = nullptr;
    const std::string* no_work = nullptr;
    const std::string* turret = nullptr;
  };
  std::vector<BuildingCueKeys> building_cue_keys_;
  const BuildingCueKeys& building_cue_keys(std::size_t type, const std::string& name);
  std::map<std::int32_t, std::int32_t> garrison_changes_;
  std::map<std::string, std::int32_t> event_counts_;
  std::map<std::string, std::vector<SeqSound>> seq_sounds_;
  std::vector<UnitCue> unit_cues_;
  std::vector<BuildingCue> building_cues_;
  bool cues_loaded_ = false;
  bool cue_pass_ready_ = false;
  std::string cheer_sound_;
  std::string building_repaired_sound_;
  std::string building_garrisoned_sound_;
  // CrateMoneySound, CrateRevealSound, CrateFireSound, CrateArmourSound, CrateSpeedSound,
  // CrateUnitSound, CratePromoteSound.
  std::array<std::string, 7> crate_sounds_;
  std::string heal_crate_sound_;
  std::string sinking_sound_;
  std::string repair_bridge_sound_;
  std::array<std::string, 2> credit_tick_sounds_;
  std::int32_t credit_tick_count_ = 0;
  double yellow_ratio_ = 0.5;
  std::uint32_t feedback_seed_ = 388821;
  std::int32_t last_bridges_destroyed_ = -1;
  std::int32_t last_bridge_version_ = 0;
  std::int32_t sw_event_seq_ = 0;
  std::vector<BuildingMemory> building_memory_;
  // The unit effects pass: what the last pass saw of each unit.
  struct FxSeen {
    double fire_time = 0;
    double death_time = -1;
  };
  std::vector<FxSeen> fx_seen_;
  std::vector<std::uint8_t> fx_alive_;
  std::vector<std::uint8_t> fx_crushed_;
  std::vector<std::uint8_t> fx_crash_pending_;
  std::uint32_t body_seed_ = 12648430;
  std::size_t units_seen_ = 0;      // units the building animation pass has looked at
  std::size_t buildings_seen_ = 0;  // buildings it has looked at
  std::vector<World::FireEvent> tick_fired_;  // the shots of the step being shown
  std::string spark_;  // DefaultSparkSystem, read until found
  std::uint32_t buildable_count_ = 0xFFFFFFFFu;
  std::uint32_t report_seed_ = 20903;
  std::vector<std::uint8_t> moving_;
  std::vector<std::int32_t> last_strength_;
  std::string impact_water_sound_;
  const World* world_ = nullptr;
  std::map<int, UVoice> voice_queue_;
  std::vector<std::int32_t> move_loops_;
  std::vector<std::uint8_t> deactivated_;
  std::vector<std::int32_t> selected_;        // in the order they were selected
  std::vector<std::int32_t> newly_selected_;  // added to the selection this frame
  const PainterInput* input_ = nullptr;
  std::map<std::int32_t, std::int32_t> controllers_;    // controlled unit to its controller
  std::map<std::int32_t, std::int32_t> control_since_;  // controlled unit to g_pres_tick
  std::map<std::int32_t, std::int32_t> unit_owners_;    // every unit's house at the last look
  std::int32_t line_frames_ = -1;  // control lines' lifetime, read on first use
  int cursor_sw_type_ = 0;
  int cursor_id_ = -1;
  // Milliseconds the cursor animates by; SDL_GetTicks while unset.
  std::function<std::uint32_t()> cursor_clock_;
  std::map<std::string, Amb> ambient_;
  std::map<std::string, std::string> ambient_sound_cache_;
  std::int32_t ambient_starts_ = 0;
  std::vector<std::int32_t> sw_anim_state_;
  std::array<double, kRadarKinds> radar_suppress_{8, 8, 8, 8, 8, 6, 2, 8, 2, 5, 8, 8, 8, 8, 8, 8, 8};
  std::array<int, kRadarKinds> radar_duration_{400, 400, 400, 600, 400, 400, 200, 200, 400,
                                               400, 100, 200, 400, 5, 200, 400, 600};
  std::array<int, kRadarKinds> radar_visible_{200, 200, 200, 200, 200, 200, 0, 0, 0,
                                              0, 0, 200, 200, 0, 0, 0, 200};
  std::array<bool, kRadarKinds> radar_suppress_on_{true, false, false, true, true, true, true, true, true,
                                                   false, false, true, false, false, true, true, true};
  std::vector<RadarEv> radar_events_;
  std::int32_t funds_warn_next_ = 0;
  std::int32_t speak_delay_ = 1800;
  PresAudio audio_;
  PresFx fx_;
  PresEffects effects_;
  std::unique_ptr<qv7assets::ShpFile> shroud_shp_;
  std::unique_ptr<qv7assets::ShpFile> fog_shp_;
  std::unique_ptr<qv7assets::Font> font_;
  qv7assets::Palette font_palette_;
  AudioSystem* audio_system_ = nullptr;
  // voices_at's slots: the entry of audio_system_'s voices each unit slot's type resolved to.
  struct VoiceSlot {
    const UnitVoices* voices = nullptr;
    std::string type;
  };
  std::vector<VoiceSlot> voice_slots_;
  const AudioSystem* voice_slots_system_ = nullptr;
  const qv7assets::Ini* rules_ini_ = nullptr;
  std::int32_t frame_ = 0;
  std::int32_t tick_ = 0;
  double clock_ = 0;
  int camera_x_ = 0, camera_y_ = 0;
  int canvas_w_ = 1280, canvas_h_ = 720;
  std::array<QueueSeen, 6> queue_seen_{};
  bool low_power_ = false;
  bool radar_on_ = false;
  bool outcome_announced_ = false;
  std::string radar_on_sound_, radar_off_sound_;
  std::string base_attack_sound_;
  std::string building_die_sound_;
  std::string building_damage_sound_;
  std::string sell_sound_;
  std::string upgrade_veteran_sound_;
  std::string upgrade_elite_sound_;

 private:
  // The weapon choice both lookups share: display name, elite, numbered or single, index.
  struct WeaponPick {
    std::string name;
    bool elite = false;
    int multi = 0;
    int index = 0;
  };
  WeaponPick weapon_pick(const World& world, const Unit& u) const;
  std::string rules_value(std::string_view section, std::string_view key) const;
  std::string art_value(std::string_view section, std::string_view key) const;
  bool seen_at(const World& world, int x, int y) const;
  // A mind-control key of [AudioVisual], else [General], else [CombatDamage].
  std::string mind_control_key(const char* key) const;
  // The targeting cursor of a superweapon type; 0 stands for the local house's own.
  int cursor_sw_of_house(const World& world, int armed) const;
  void tick_chrono(const World& world);
  void tick_defence_fire(const World& world, const std::vector<World::FireEvent>& fired);
  void tick_fragments(const World& world);
  void tick_superweapon_anims(const World& world, const BuildingAssets& assets);
  void tick_walk_steps(const World& world);
  void tick_wakes();
  // The event-cue pass: one unit's first look or changes, the building and bridge half.
  void unit_cue_step(const World& world, const BuildingAssets& assets, int index);
  void unit_cue_changes(const World& world, const BuildingAssets& assets, int index);
  bool unit_in_water(const World& world, const Unit& u) const;
  void building_cue_pass(const World& world, const BuildingAssets& assets);
  void building_cue_step(const World& world, const BuildingAssets& assets, int index);
  void bridge_cue_pass(const World& world, const BuildingAssets& assets);
  // The sound cues of an infantry type's sequence, read from the art once.
  const std::vector<SeqSound>& seq_sounds(const std::string& type, int sequence);
  // The unit effects pass: infantry deaths, the start of a death, one shot.
  void infantry_death_fx(const World& world, int index, bool starts_dying);
  void unit_death_start(const World& world, int index, const UnitVoices& v);
  // A rocket's end: its explosion when shot down, else a splash or its warhead's animations.
  void rocket_end_fx(const World& world, const Unit& u);
  std::string infantry_death_anim(int kind) const;
  // The die sound, explosions, debris and rubble of a building seen destroyed.
  void building_destroyed(const World& world, const BuildingAssets& assets, const Building& b);
  void attack_voice(const World& world, int u, const UnitVoices& v, int attack_building);
};

// Packs a colour as house_color returns it.
constexpr uint32_t pres_rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

// Forgets where every unit stood at the last logic tick, the World it belonged to and the
// parachutes: the per-unit state of a match that has ended.
void pres_forget_unit_state();

// A colour key's value: three comma fields, each clamped to 0..255; the default whole when
// fewer than three fields are read.
SDL_Color pres_parse_color(std::string_view value, SDL_Color fallback);

}  // namespace qv7engine
