// Commands from peers and logs going into a stepping match: a two-house skirmish on the game
// folder's default map, launched and wired once, then for each input a copy of it that takes a
// stream of commands decoded from the input through the network door (any sender, house,
// kind, unit, structure, cell and target), with a few frames stepped between them.
//
// Each command is 17 bytes: sender, house, kind, two whom entries, tarcom, navcom, cells,
// the small fields and the frames to step after it. Unit and structure indices are taken
// modulo a little more than the World holds, so that most name something and some do not.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/commands/apply_command.h"
#include "engine/commands/command.h"
#include "engine/save/sync_hash.h"
#include "engine/world/world.h"
#include "tests/gamedata/ability_match.h"

namespace {

constexpr std::size_t kCommandBytes = 17;
constexpr std::size_t kMaxCommands = 48;
constexpr int kMaxFramesBetween = 3;

struct MatchFuzzInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
};

// An index in -1 .. count: mostly a real one, the two ends just outside.
std::int32_t match_fuzz_index(std::uint8_t b, std::size_t count) {
  return static_cast<std::int32_t>(b % (count + 2)) - 1;
}

qv7engine::Target match_fuzz_target(MatchFuzzInput& in, const qv7engine::World& w) {
  const std::uint8_t how = in.byte();
  const std::uint8_t a = in.byte();
  switch (how % 5) {
    case 1: {
      const std::int32_t id = match_fuzz_index(a, w.units().size());
      return w.valid_unit(id) ? qv7engine::Target::unit(w, id)
                              : qv7engine::Target{qv7engine::Target::kVehicle, id};
    }
    case 2: return qv7engine::Target::building(match_fuzz_index(a, w.buildings().size()));
    case 3: return qv7engine::Target::cell(a % (w.grid_w_ + 2) - 1, (a * 7) % (w.grid_h_ + 2) - 1);
    case 4: return qv7engine::Target{static_cast<std::uint8_t>(a), static_cast<std::int32_t>(a) - 8};
    default: return {};
  }
}

qv7gamedata::Match& match_fuzz_prototype() {
  static qv7gamedata::Match m = [] {
    qv7gamedata::Match launched = qv7gamedata::launch_match(false);
    launched.step(30);
    return launched;
  }();
  return m;
}

}  // namespace

// The launch writes the game folder and plays the first frames: done once, before the inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)match_fuzz_prototype();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const qv7engine::World& start = *match_fuzz_prototype().world;
  auto w = std::make_unique<qv7engine::World>(start);
  MatchFuzzInput in{data, size};
  for (std::size_t n = 0; n < kMaxCommands && in.at + kCommandBytes <= size; ++n) {
    qv7engine::Command c;
    const int sender = static_cast<int>(in.byte() % 5) - 1;
    c.house = static_cast<std::int8_t>(in.byte());
    c.type = static_cast<qv7engine::EventType>(in.byte());
    for (int k = 0; k < 2; ++k) {
      const qv7engine::Target t = match_fuzz_target(in, *w);
      if (t.kind != qv7engine::Target::kNone) c.whom.push_back(t);
    }
    c.tarcom = match_fuzz_target(in, *w);
    c.navcom = match_fuzz_target(in, *w);
    for (std::int16_t& cell : c.cells) cell = static_cast<std::int16_t>(static_cast<int>(in.byte()) - 8);
    const std::uint8_t small = in.byte();
    c.mission = static_cast<std::int8_t>(small % 40);
    c.rtti = small % 16;
    c.index = match_fuzz_index(small, w->buildings().size() + 8);
    c.flag = small & 1;
    c.value = small;
    c.ids = {match_fuzz_index(small, w->units().size())};
    qv7engine::apply_net_command(*w, c, sender, nullptr);
    const int frames = in.byte() % (kMaxFramesBetween + 1);
    for (int f = 0; f < frames; ++f) w->step(qv7gamedata::kMatchDt);
  }
  w->step(qv7gamedata::kMatchDt);
  (void)qv7engine::save::world_sync_hash(*w, nullptr);
  return 0;
}
