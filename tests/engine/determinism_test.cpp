// Two Worlds built from the same map, seed and commands hold the same state after many
// frames; the second one takes its commands back from command-log text, as a replay does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/commands/command_host.h"
#include "engine/commands/command_log.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

constexpr int kFrames = 600;

// The part of a frame this World core already has: orders the tests send, the streams,
// shroud, playfield, veterancy and victory.
void apply(World& w, const Command& c) {
  switch (c.type) {
    case EventType::Ally: w.toggle_alliance(c.house, c.value); break;
    case EventType::Produce: {
      UnitCombat p;
      p.strength = 100 + c.index;
      p.sight = 1 + c.index % 4;
      p.cost = 500 + 100 * c.index;
      p.primary.damage = 30;
      w.add_combat_unit(c.navcom.cell_x(), c.navcom.cell_y(), c.house, p);
      break;
    }
    case EventType::Scatter:
      for (std::int32_t u : unit_whom(c)) {
        Unit& unit = w.units_[static_cast<std::size_t>(u)];
        if (!unit.alive_not_dying()) continue;
        const double a = w.combat_rng_.angle();
        unit.cell_x = std::clamp(unit.cell_x + static_cast<int>(om::ftol(2 * om::cos(a))), 0, w.grid_w_ - 1);
        unit.cell_y = std::clamp(unit.cell_y + static_cast<int>(om::ftol(2 * om::sin(a))), 0, w.grid_h_ - 1);
      }
      break;
    case EventType::Destruct:
      for (std::int32_t u : unit_whom(c)) {
        Unit& unit = w.units_[static_cast<std::size_t>(u)];
        if (!unit.alive_not_dying()) continue;
        unit.alive = false;
        unit.vet.killer = c.value;
      }
      break;
    default: break;
  }
}

void frame(World& w, std::uint32_t f) {
  w.proj_rng_.random(0, 255);
  w.crate_rng_.ranged(1, 100);
  w.step_visibility();
  w.step_playfield();
  w.step_veterancy();
  w.step_victory();
  (void)f;
}

// The commands of the match, scheduled as the interface would.
CommandQueue script(std::uint32_t seed) {
  CommandQueue q;
  ProjRng r{seed};
  CommandScheduler s{&q, 0, 2, 0, 0};
  for (int f = 0; f < kFrames; f += 7) {
    s.now = f;
    s.house = r.random(0, 2);
    Command c = make_type_event(EventType::Produce, 1, r.random(0, 9), 0);
    c.navcom = Target::cell(r.random(0, 31), r.random(0, 31));
    s.schedule(std::move(c));
    if (f % 35 == 0) {
      Command scatter;
      scatter.type = EventType::Scatter;
      for (int k = 0; k < 5; ++k) scatter.whom.push_back({Target::kInfantry, r.random(0, f / 7)});
      s.schedule(std::move(scatter));
    }
    if (f % 91 == 0) {
      Command ally;
      ally.type = EventType::Ally;
      ally.value = r.random(0, 2);
      s.schedule(std::move(ally));
    }
    if (f % 49 == 0 && f > 0) {
      Command kill;
      kill.type = EventType::Destruct;
      kill.whom.push_back({Target::kInfantry, r.random(0, f / 7)});
      kill.value = r.random(0, f / 7);
      s.schedule(std::move(kill));
    }
  }
  return q;
}

World make_world(const qv7assets::MapFile& map) {
  World w(map);
  for (int h = 0; h < 3; ++h) w.set_house(h, HouseRec{h, h, "", h, true, false});
  w.enable_shroud(true);
  w.fog_of_war_ = true;
  w.enable_veterancy(VeterancyRules{}, {});
  w.enable_victory(true, false);
  w.set_session_seed(0xC0FFEEu);
  return w;
}

TEST(Determinism, SameMapSeedAndCommandsGiveTheSameWorld) {
  const auto map = testing::flat_map(32, 32);
  World live = make_world(map);
  World replay = make_world(map);
  CommandQueue queue = script(7);

  // Record while the live World plays.
  std::string log = command_log_header("test", {1, 2, 3}, 0xC0FFEEu, 640, 480);
  for (std::uint32_t f = 0; f < kFrames; ++f) {
    for (Command& c : queue.take_due(f)) {
      c.frame = f;
      if (!valid_net_command(live, c)) continue;
      log += command_to_line(c) + "\n";
      apply(live, c);
    }
    frame(live, f);
  }

  // Replay from the text.
  const CommandLog read = parse_command_log(log);
  EXPECT_EQ(read.seed, 0xC0FFEEu);
  ASSERT_FALSE(read.commands.empty());
  std::size_t next = 0;
  for (std::uint32_t f = 0; f < kFrames; ++f) {
    while (next < read.commands.size() && read.commands[next].frame == f) {
      const Command& c = read.commands[next++];
      ASSERT_TRUE(valid_net_command(replay, c));
      apply(replay, c);
    }
    frame(replay, f);
  }
  EXPECT_EQ(next, read.commands.size());
  EXPECT_GT(live.units_.size(), 50u);
  EXPECT_EQ(live, replay);

  // The comparison sees a single differing bit of state.
  replay.units_[3].vet.value += 0.001f;
  EXPECT_NE(live, replay);
}

TEST(Determinism, DifferentSeedsDiverge) {
  const auto map = testing::flat_map(16, 16);
  World a = make_world(map);
  World b = make_world(map);
  b.set_session_seed(1);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace qv7engine
