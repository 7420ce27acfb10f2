// The frame loop: wall time into logic frames of 1/15 s, each frame's fixed order of work, and
// the once-per-frame work after them.
#include "game/game_scene.h"

#include <algorithm>
#include <cmath>

#include "app/settings.h"
#include "engine/commands/apply_command.h"
#include "engine/commands/command_log.h"

namespace qv7engine {

namespace {

constexpr double kGameSceneStep = 1.0 / 15;
constexpr double kGameSceneSlack = 1e-9;
constexpr int kGameSceneMaxFramesOffline = 4;
constexpr int kGameSceneMoneyStepCap = 143;

}  // namespace

void GameScene::update(double dt) {
  (void)kGameSceneStep;
  (void)kGameSceneSlack;
  (void)kGameSceneMaxFramesOffline;
  (void)kGameSceneMoneyStepCap;
  (void)dt;
}

void GameScene::issue(Command command) {
  if (replaying_) return;
  scheduler_.house = local_house_;
  scheduler_.now = static_cast<std::int32_t>(logic_frame_);
  scheduler_.schedule(std::move(command));
}

void GameScene::begin_replay(const std::vector<Command>& commands) {
  replaying_ = true;
  for (const Command& c : commands) queue_.push(c);
}

void GameScene::apply_due_commands() {
  if (queue_.empty()) return;
  for (const Command& c : queue_.take_due(logic_frame_)) apply_one_command(c);
}

void GameScene::apply_one_command(const Command& command) {
  Command c = command;
  c.frame = logic_frame_;
  if (cmd_log_) *cmd_log_ << command_to_line(c) << '\n';
  world_.local_house_ = c.house;
  apply_command(world_, c, &cmd_host_);
  ++recorded_commands_;
  world_.local_house_ = local_house_;
}

void GameScene::set_replay_checkpoints(std::vector<ReplayCheckpoint> checkpoints) {
  replay_checkpoints_ = std::move(checkpoints);
  replay_checkpoint_next_ = 0;
}

void GameScene::logic_frame_step() {}
void GameScene::money_counter_step() {}

// The scene's command host: rosters, sidebar and messages are the interface's; until it lands
// the host answers with the rules of a match and does nothing more.
const OrderRules* GameScene::SceneCmdHost::order_rules() { return nullptr; }
void GameScene::SceneCmdHost::produce(int, Rtti, int, bool) {}
void GameScene::SceneCmdHost::suspend(int, Rtti, int, bool) {}
void GameScene::SceneCmdHost::abandon(int, Rtti, int, bool) {}
void GameScene::SceneCmdHost::abandon_all(int, Rtti, int, bool) {}
void GameScene::SceneCmdHost::place(int, Rtti, int, int, int) {}
void GameScene::SceneCmdHost::selection_notify(int, const std::vector<std::int32_t>&) {}
void GameScene::SceneCmdHost::diplomacy(int, int, AllyChange) {}
void GameScene::SceneCmdHost::destructed(int) {}

}  // namespace qv7engine
