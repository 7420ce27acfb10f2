// The presentation's pass for one rendered frame: the effects layer catches up with the World,
// detonations show, production, power, promotion and outcome lines are requested, the radar
// switches, and the audio front's per-frame work runs.
#include "game/assets/building_assets.h"
#include "game/interface/operational_radar.h"
#include "game/presentation/audio_system.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_state.h"

namespace qv7engine {

namespace {

// The same scale that logic_tick applies to event heights.
constexpr double kUpdateLeptonLift = 36.74 / 256;
constexpr double kUpdateLowFunds = 100;

}  // namespace

// Most announcements here fire on a change: the new state is compared with the one kept from the
// last frame and then stored. The World and the palette are kept by pointer, so they must stay in
// place while the presentation uses them.
void Presentation::update(double dt, const World& world, const ProductionQueues& queues,
                          const BuildingAssets& assets, double credits, const InputActions& actions,
                          const Camera& camera, int canvas_w, int canvas_h,
                          const std::vector<World::VetEvent>& vet_events,
                          const std::vector<ProjectileEvent>& events) {
  ++frame_;
  world_ = &world;
  effects_.world = &world;
  if (assets.loaded) effects_.unit_palette_ = &assets.unit_palette;
  effects_.advance(world, assets);
  ambient_sounds(world, assets);

  audio_.view_x_ = camera.x;
  audio_.view_y_ = camera.y;
  audio_.view_w_ = canvas_w;
  audio_.view_h_ = canvas_h;
  audio_.refresh_shots();

  // Neither this loop nor the one in logic_tick checks whether the other has handled an event, so
  // an event should be passed to one of them only.
  for (const ProjectileEvent& e : events) {
    if (e.kind != 2 || !world.valid_unit(e.shooter)) continue;
    if (!seen_at(world, lepton_to_cell(e.x), lepton_to_cell(e.y))) continue;
    const double x = e.x / 256.0, y = e.y / 256.0;
    impact(world.units()[std::size_t(e.shooter)], e.damage, x, y, level_at(world, x, y), e.z * kUpdateLeptonLift);
  }

  audio_.log_frame_ = frame_;
  // Time runs on two scales: clock_ sums the elapsed time for speech and music, while frame_
  // counts calls and spaces the warnings.
  clock_ += dt;
  camera_x_ = camera.x;
  camera_y_ = camera.y;
  canvas_w_ = canvas_w;
  canvas_h_ = canvas_h;

  bool busy = false;
  for (int i = 0; i < 6; ++i) {
    const ProductionState& q = queues[i];
    QueueSeen& seen = queue_seen_[std::size_t(i)];
    // Speaks when a queue goes from empty to holding an item. Replacing item 3 directly with item
    // 5 is silent. The first two queues use the building line, the others the training line.
    if (seen.item < 0 && q.item >= 0) audio_.eva(i <= 1 ? "EVA_Building" : "EVA_Training");
    if (!seen.ready && i <= 1 && q.ready) audio_.eva("EVA_ConstructionComplete");
    busy = busy || (q.item >= 0 && !q.ready);
    seen = {q.item, q.ready};
  }
  // Needs an unfinished item in some queue. The next warning has to wait speak_delay_ frames, or
  // it would be requested on each frame while funds stay low.
  if (busy && credits < kUpdateLowFunds && frame_ >= funds_warn_next_) {
    audio_.eva("EVA_InsufficientFunds");
    funds_warn_next_ = frame_ + speak_delay_;
  }

  // Power is left at its last known state while the building types are not loaded.
  if (assets.loaded) {
    const PowerTotals power = power_totals(world.buildings(), assets.types, g_local_house);
    const bool low = power.drain > power.output;
    // Spoken on the change to low power, and only if the player has a living construction yard.
    // The state is stored either way, so gaining a yard during a shortage does not bring the line
    // late.
    if (low && !low_power_) {
      bool yard = false;
      for (const Building& b : world.buildings())
        yard = yard || (b.alive && b.house == g_local_house && b.type >= 0 &&
                        std::size_t(b.type) < assets.types.size() &&
                        assets.types[std::size_t(b.type)].construction_yard);
      if (yard) audio_.eva("EVA_LowPower");
    }
    low_power_ = g_pres_low_power = low;
    palette_ = &assets.unit_palette;
    fx_.bind(&assets.unit_palette, &world);
  }

  unit_audio(world, actions);
  w5_init_once();
  if (actions.primary_set) audio_.eva("EVA_PrimaryBuildingSelected");
  if (actions.rally_set) audio_.eva("EVA_NewRallyPointEstablished");

  for (const World::VetEvent& e : vet_events) {
    if (!world.valid_unit(e.unit)) continue;
    const Unit& u = world.units()[std::size_t(e.unit)];
    // Promotions of other houses give neither sound nor speech.
    if (u.house != g_local_house) continue;
    audio_.play_at(e.new_rank >= 2 ? upgrade_elite_sound_ : upgrade_veteran_sound_, u.pos_x, u.pos_y, "promotion");
    audio_.eva("EVA_UnitPromoted");
  }
  superweapon_events(world);

  // The outcome is spoken once, and defeat is tested before victory.
  if (!outcome_announced_) {
    if (world.house_defeated(g_local_house)) {
      audio_.eva("EVA_YouHaveLost");
      outcome_announced_ = true;
    } else if (g_local_house >= 0 && std::size_t(g_local_house) < world.house_outcome_.size() &&
               world.house_outcome_[std::size_t(g_local_house)] > 0) {
      audio_.eva("EVA_YouAreVictorious");
      outcome_announced_ = true;
    }
  }

  const bool radar = world.shroud_any_ && house_owns_operational_radar(world, assets, g_local_house);
  if (radar && !radar_on_) {
    // The moment of the switch is stored in simulation ticks, not in frames.
    g_radar_online_since = static_cast<int>(g_pres_tick);
    audio_.play(radar_on_sound_, "radar on");
  } else if (!radar && radar_on_) {
    g_radar_offline_since = static_cast<int>(g_pres_tick);
    audio_.play(radar_off_sound_, "radar off");
  }
  radar_on_ = radar;

  // The ping list is rebuilt on each frame. An event drops out at its expiry frame, and a kind
  // with a visible time of 0 gets no ping.
  g_radar_pings.clear();
  for (const RadarEv& e : radar_events_)
    if (e.expiry > frame_ && radar_visible_[std::size_t(e.kind)] > 0)
      g_radar_pings.push_back({e.x, e.y, frame_ - e.start, radar_visible_[std::size_t(e.kind)]});

  audio_.eva_pump(clock_);
  audio_.music_step(clock_);
  // Runs last, after the sound, speech and music work of this frame.
  if (audio_system_ && audio_system_->ok && audio_system_->mixer) audio_system_->output.pump(*audio_system_->mixer);
}

}  // namespace qv7engine
