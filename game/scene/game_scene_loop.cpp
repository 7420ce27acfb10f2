// The frame loop: wall time into logic frames of 1/15 s, each frame's fixed order of work, and
// the once-per-frame work after them.
#include "game/scene/game_scene.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "app/perf_overlay.h"
#include "app/settings.h"
#include "app/shell_geometry.h"
#include "engine/commands/apply_command.h"
#include "engine/commands/command_log.h"
#include "game/skirmish/start_base.h"
#include "render/local_house.h"

namespace qv7engine {

namespace {

constexpr double kGameSceneStep = 1.0 / 15;
constexpr double kGameSceneSlack = 1e-9;
constexpr int kGameSceneMaxFramesOffline = 4;
constexpr int kGameSceneMoneyStepCap = 143;
constexpr int kGameSceneEdge = 24;               // pixels of the edge zone that scrolls
constexpr double kGameSceneScrollTick = 0.016;   // seconds per scroll step

}  // namespace

// How much game time one second of wall time is worth offline: 60 / min(s, 6) / 15 at speed s
// above 0, 4 at 0 or below; a set-up speed below 0 follows the player's setting.
double game_scene_speed_factor(int config_speed) {
  int s = config_speed;
  if (s < 0) {
    if (g_user_settings == nullptr) return 1.0;
    s = g_user_settings->GameSpeed;
  }
  if (s <= 0) return 4.0;
  return 60.0 / std::min(s, 6) / 15.0;
}

std::uint32_t GameScene::ticks_now() const { return tick_clock_ ? tick_clock_() : SDL_GetTicks(); }

void GameScene::update(double dt) {
  update_frame(dt);
  watch_probe_state();
}

void GameScene::update_frame(double dt) {
  net_menu_flags();
  if (pointer_x_ == hover_x_ && pointer_y_ == hover_y_) {
    hover_time_ += dt;
  } else {
    hover_x_ = pointer_x_;
    hover_y_ = pointer_y_;
    hover_time_ = 0;
  }
  touch_frame(dt);
  touch_hint_tick(dt);
  if (movie_.playing()) {
    movie_.update(dt);
    if (!no_audio_ && audio_.ok && audio_.mixer) audio_.output.pump(*audio_.mixer);
    last_update_ticks_ = ticks_now();
    return;
  }
  if (!net_ && (menu_.open || save_dialog_.is_open || user_paused_)) {
    last_update_ticks_ = ticks_now();
    return;  // logic time stops: no catch-up afterwards
  }
  messages_tick(dt);
  scroll_step(dt);
  last_update_ticks_ = ticks_now();
  if (replaying_)
    logic_acc_ = replay_at_end() ? 0.0 : kGameSceneStep;
  else if (net_)
    logic_acc_ += std::min(dt, 1.0) * net_tick_fps() / 15.0;
  else
    logic_acc_ += std::min(dt, 1.0) * game_scene_speed_factor(config_.game_speed);
  select_notify_tick();

  int ran = 0;
  while (logic_acc_ + kGameSceneSlack >= kGameSceneStep && ran < (net_ ? 1 : kGameSceneMaxFramesOffline)) {
    const auto frame_start = std::chrono::steady_clock::now();
    if (net_ && !net_gate()) break;  // the lockstep holds this frame back
    logic_acc_ -= kGameSceneStep;
    ++g_perf_logic_ticks;
    apply_due_commands();
    logic_frame_step();
    ++ran;
    drain_tick_events();
    ++logic_frame_;
    if (net_)
      net_->game->session().note_process_time(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start).count() +
          render_ms_);
    // Every frame reached is looked at, also those an update passes in the middle of its frames.
    rec_checkpoint();
  }
  if (net_) {
    // A stalled gate keeps at most one step of time back.
    logic_acc_ = std::min(logic_acc_, kGameSceneStep);
    net_frame();
  }
  input_.selection_.prune(world_);
  for (int i = 0; i < ran; ++i) money_counter_step();

  follow_step();
  deploy_countdown_step(dt);
  take_interface_actions();
  fill_painter_input();
  if (presentation_runs()) {
    pres_.observe_selection(painter_input_);
    pres_.observe_mind_control(world_, campaign_ ? campaign_->mind_control_pairs() : std::vector<std::pair<int, int>>{});
  }
  // Offline, what the interface did after the frames is taken in this update too.
  if (!net_) drain_tick_events();
  std::vector<ProjectileEvent> projectiles = std::exchange(tick_projectile_events_, {});
  if (presentation_runs())
    pres_.update(dt, world_, local_queues(), building_assets_, world_.credits(local_house_), actions_, camera_,
                 view_w_ > 0 ? view_w_ : kWinW, kWinH, vet_events_, std::move(projectiles));
  actions_ = InputActions{};
  vet_events_.clear();
  if (!net_) drain_tick_events();
  // Fire events are the presentation's per-step business and were seen by its logic tick.
  tick_fire_events_.clear();
  std::vector<World::AbilityEvent> abilities = std::exchange(tick_ability_events_, {});
  std::vector<World::GarrisonEvent> garrisons = std::exchange(tick_garrison_events_, {});
  if (presentation_runs()) pres_.on_world_events(world_, building_assets_, crate_events_, abilities, garrisons);
  crate_events_.clear();
  rec_checkpoint();
  // Offline, what this frame's interface issued takes effect before the next logic frame;
  // online the lockstep hands every command back at its own frame.
  if (!net_) apply_due_commands();
}

// A touch deploy waits a moment for a second tap; when the wait runs out the selection deploys.
void GameScene::deploy_countdown_step(double dt) {
  if (input_.deploy_delay_ < 0) return;
  input_.deploy_delay_ -= dt;
  if (input_.deploy_delay_ > 0) return;
  input_.deploy_delay_ = -1.0;
  input_.actions_.deploy_now = true;
}

// The presentation answers the World's events once its set-up gave it the match's sound
// system; a scene whose set-up did not get that far steps without it.
bool GameScene::presentation_ready() const { return pres_.audio_system_ != nullptr; }

bool GameScene::presentation_runs() const { return !headless_ && presentation_ready(); }

// Arrow keys and the pointer at a screen edge scroll the view, faster the longer they do.
void GameScene::scroll_step(double dt) {
  int hs = 0, vs = 0;
  if (!input_locked_) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    auto held = [&](SDL_Scancode k) { return keys != nullptr && static_cast<int>(k) < count && keys[k] != 0; };
    hs = int(held(SDL_SCANCODE_LEFT)) - int(held(SDL_SCANCODE_RIGHT));
    vs = int(held(SDL_SCANCODE_UP)) - int(held(SDL_SCANCODE_DOWN));
    if (pointer_known_) {
      hs += (pointer_x_ <= kGameSceneEdge ? 1 : 0) - (pointer_x_ >= kWinW - kGameSceneEdge ? 1 : 0);
      vs += (pointer_y_ <= kGameSceneEdge ? 1 : 0) - (pointer_y_ >= kWinH - kGameSceneEdge ? 1 : 0);
    }
    hs = (hs > 0) - (hs < 0);
    vs = (vs > 0) - (vs < 0);
  }
  if (hs == 0 && vs == 0) {
    scroll_steps_ = 0;
    scroll_clock_ = 0;
    return;
  }
  const int rate = g_user_settings != nullptr ? g_user_settings->ScrollRate : 3;
  const int cap = edge_scroll_accel_cap(rate);
  int distance = 0;
  scroll_clock_ += dt;
  while (scroll_clock_ >= kGameSceneScrollTick) {
    scroll_clock_ -= kGameSceneScrollTick;
    distance += edge_scroll_distance(rate, scroll_steps_, scroll_multiplier_);
    if (scroll_steps_ < cap) ++scroll_steps_;
  }
  if (distance != 0) input_.pan(hs * distance, vs * distance);
}

void GameScene::drain_tick_events() {
  auto append = [](auto& into, auto&& from) {
    for (auto& e : from) into.push_back(std::move(e));
  };
  append(tick_fire_events_, world_.take_fire_events());
  append(tick_ability_events_, world_.take_ability_events());
  append(tick_garrison_events_, world_.take_garrison_events());
  append(tick_projectile_events_, world_.take_projectile_events());
}

const ProductionQueues& GameScene::local_queues() const {
  static const ProductionQueues kNoQueues{};
  const HouseEcon* e = world_.econ(local_house_);
  return e != nullptr ? e->queues : kNoQueues;
}

void GameScene::logic_frame_step() {
  campaign_frame_step();
  campaign_audio_pump();
  campaign_visuals_pump();
  world_.step(kGameSceneStep);
  r210_track_steps();
  announce_factory_exits();
  world_.apply_stolen_tech_gate(player_roster_.types, local_house_);
  const std::vector<ProjectileEvent> projectiles = world_.take_projectile_events();
  if (presentation_runs()) pres_.logic_tick(world_, building_assets_, world_.credits(local_house_), projectiles);
  (void)world_.take_fire_events();
  rp_after_world_step();
  gf_update(1);
  for (World::VetEvent& e : world_.take_vet_events()) vet_events_.push_back(std::move(e));
  for (CrateEvent& e : world_.take_crate_events()) crate_events_.push_back(std::move(e));
  sidebar_refresh_rp_tab();
  if (building_assets_.loaded)
    spawn_free_units_on_open(world_, building_assets_, rules_, miner_art_, free_unit_buildings_);
  play_unit_event_sounds();
}

// Units of the local house that left a factory in this step show on the radar, with the
// announcement when the radar took the event.
void GameScene::announce_factory_exits() {
  const std::vector<std::pair<std::int32_t, std::int32_t>> exits = std::move(world_.launch_events_);
  world_.launch_events_.clear();
  if (!presentation_runs()) return;
  for (const auto& [house, unit] : exits) {
    if (house != g_local_house || unit < 0 || static_cast<std::size_t>(unit) >= world_.units().size()) continue;
    const Unit& u = world_.units()[std::size_t(unit)];
    if (pres_.radar_event(6, u.pos_x, u.pos_y)) gf_eva("EVA_UnitReady");
  }
}

// The sound of a unit type for a harvest or cargo event: its own key, else the AudioVisual one.
std::string GameScene::unit_event_sound(const Unit& u, const char* key) const {
  std::string s = rules_.section_string(
      u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name, key, "");
  if (s.empty()) s = rules_.section_string("AudioVisual", key, "");
  return s;
}

// Chrono miners leaving and arriving, and units entering and leaving transports, are heard.
void GameScene::play_unit_event_sounds() {
  const std::vector<PendingHarvestEvent> harvest = world_.take_harvest_events();
  const std::vector<CargoEvent> cargo = world_.take_cargo_events();
  if (!presentation_runs()) return;
  auto valid = [&](int unit) { return unit >= 0 && static_cast<std::size_t>(unit) < world_.units().size(); };
  for (const PendingHarvestEvent& e : harvest) {
    if ((e.kind != 0 && e.kind != 1) || !valid(e.unit)) continue;
    const Unit& u = world_.units()[std::size_t(e.unit)];
    const std::string sound = unit_event_sound(u, e.kind == 0 ? "ChronoOutSound" : "ChronoInSound");
    if (sound.empty()) continue;
    // A miner that left is heard where the presentation last showed it, not where it arrived.
    double x = u.pos_x, y = u.pos_y;
    if (e.kind == 0 && std::size_t(e.unit) < pres_.unit_cues_.size() && pres_.unit_cues_[std::size_t(e.unit)].seen) {
      x = pres_.unit_cues_[std::size_t(e.unit)].last_x;
      y = pres_.unit_cues_[std::size_t(e.unit)].last_y;
    }
    const char* label = e.kind == 0 ? "chrono out" : "chrono in";
    pres_.audio_.play_at(sound, x, y, label);
    ++pres_.event_counts_[label];
  }
  for (const CargoEvent& e : cargo) {
    if (e.kind == 1 || !valid(e.passenger)) continue;
    const Unit& u = world_.units()[std::size_t(e.passenger)];
    const bool enter = e.kind == 0;
    const std::string sound = unit_event_sound(u, enter ? "EnterTransportSound" : "LeaveTransportSound");
    if (sound.empty()) continue;
    const char* label = enter ? "enter transport" : "leave transport";
    pres_.audio_.play_at(sound, u.pos_x, u.pos_y, label);
    ++pres_.event_counts_[label];
  }
}

// The sidebar's counter walks towards the house's money by an eighth of the gap, at least 1
// and at most 143 a logic frame.
void GameScene::money_counter_step() {
  const double target = std::max(0.0, std::floor(world_.credits(local_house_)));
  const double shown = std::round(shown_credits_);
  if (target == shown) return;
  const std::int64_t gap = static_cast<std::int64_t>(std::fabs(target - shown));
  const std::int64_t step = std::clamp<std::int64_t>(gap / 8, 1, kGameSceneMoneyStepCap);
  const bool up = target > shown;
  shown_credits_ = shown + (up ? double(step) : -double(step));
  if (!presentation_runs()) return;
  pres_.w5_init_once();
  if (pres_.credit_tick_count_ >= 2)
    pres_.audio_.play_scaled(pres_.credit_tick_sounds_[up ? 0 : 1], 0.5, up ? "credits up" : "credits down");
}

void GameScene::issue(Command command) {
  if (replaying_) return;
  if (net_) {
    // Online the order goes to every peer and comes back at its frame like everyone's.
    if (!observer_ && !net_left_ && !net_ended_) net_->game->issue(command);
    return;
  }
  scheduler_.house = local_house_;
  scheduler_.now = static_cast<std::int32_t>(logic_frame_);
  scheduler_.schedule(std::move(command));
}

void GameScene::begin_replay(const std::vector<Command>& commands, const std::vector<std::size_t>& lines) {
  replaying_ = true;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Command& c = commands[i];
    if (i < lines.size()) replay_lines_[{c.frame, c.house, c.seq}].push_back(lines[i]);
    queue_.push(c);
  }
}

bool GameScene::replay_command_ok(const Command& recorded, const Command& applied) {
  // The queue hands out commands of equal frame, house and sequence number in log order, so
  // the first line left under that key is this command's.
  std::size_t line = 0;
  if (auto it = replay_lines_.find({recorded.frame, recorded.house, recorded.seq}); it != replay_lines_.end()) {
    line = it->second.front();
    it->second.pop_front();
    if (it->second.empty()) replay_lines_.erase(it);
  }
  if (valid_net_command(world_, applied)) return true;
  if (++replay_refused_ == 1) {
    replay_refusal_ = std::string("cmdlog: ") + (line > 0 ? "line " + std::to_string(line) + ": " : "") +
                      "the match refuses the command at frame " + std::to_string(logic_frame_) +
                      " (a house, kind, target or cell it does not have)";
    SDL_Log("[replay] %s", replay_refusal_.c_str());
  }
  return false;
}

void GameScene::apply_due_commands() {
  if (queue_.empty()) return;
  for (const Command& c : queue_.take_due(logic_frame_)) apply_one_command(c);
}

void GameScene::apply_one_command(const Command& command) {
  Command c = command;
  c.frame = logic_frame_;
  // A replayed log comes from elsewhere: its commands pass the screen every outside command
  // passes, and one that fails it is neither applied nor counted, but reported.
  if (replaying_ && !replay_command_ok(command, c)) return;
  if (cmd_log_) write_log(command_to_line(c) + "\n");
  net_command_effects(c);
  world_.local_house_ = c.house;
  apply_command(world_, c, &cmd_host_);
  ++recorded_commands_;
  world_.local_house_ = local_house_;
}

void GameScene::set_replay_checkpoints(std::vector<ReplayCheckpoint> checkpoints) {
  replay_checkpoints_ = std::move(checkpoints);
  replay_checkpoint_next_ = 0;
}

}  // namespace qv7engine
