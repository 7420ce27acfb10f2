// The --gf-play developer mode: fixed scenarios that drive the real scenes with the clicks a
// player would make (set-up page, map, sidebar, menus) and check after each step that the game
// reacted as its rules say. Every check prints one "gf_play PASS" or "gf_play FAIL" line on the
// standard output; screenshots go into an out folder; the exit code is 0 when all passed, else 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qv7assets {
class Rules;
}

namespace qv7engine {
class GameScene;
class Platform;
class Scene;
class TextureCache;
class World;
struct MenuArt;
}  // namespace qv7engine

namespace gfplay {

inline constexpr const char* kDefaultOut = "gf_play_out";

// The words after "--gf-play": the scenario, and the out folder unless the next word is missing
// or begins with "-" (an option of the command line, not a folder).
struct Args {
  std::string scenario;
  std::string out = kDefaultOut;
};
Args parse_args(const std::vector<std::string>& words);

// "campaign:" MISSION [":" SIDE [":" FRAMES]]: the side defaults to "DIZ", the frames to 450.
struct CampaignArgs {
  std::string mission;
  std::string side = "DIZ";
  int frames = 450;
};
// False when the text does not begin with "campaign:".
bool parse_campaign(const std::string& scenario, CampaignArgs& out);

// What every step gets: where to draw and shoot, and whether every check so far passed.
struct Ctx {
  qv7engine::Platform* platform = nullptr;
  qv7engine::TextureCache* cache = nullptr;
  std::string out;
  bool ok = true;

  // Prints the PASS or FAIL line; a failure clears `ok` for good. Returns `passed`.
  bool check(bool passed, const std::string& text);
  // Renders the scene into a fresh frame and writes the whole canvas as out + "/" + name. A
  // capture that fails is reported and the run goes on.
  void shot(qv7engine::Scene& scene, const std::string& name);
};

// Live units of a house that are not dying; with `mcv_only`, only the construction vehicles.
int count_units(const qv7engine::World& world, int house, bool mcv_only = false);
// Live buildings of house 0 that are not dying; with a type name, only those of that type.
int count_buildings(const qv7engine::World& world, const std::string& type = "");
// Kills every live unit and destroys every live building of the house.
void kill_house(qv7engine::World& world, int house);
// The match's outcome: 1 won, -1 lost, 0 none yet (a campaign's from its mission result).
int outcome(qv7engine::GameScene& scene);

// From the skirmish set-up page (Russians for house 0 when `soviet`) through Start and the
// loading scene to the match; null, with a FAIL line, when no match came of it.
std::unique_ptr<qv7engine::GameScene> start_from_lobby(Ctx& ctx, const qv7assets::Rules& rules,
                                                       const qv7engine::MenuArt& art, bool soviet);
// Selects house 0's first construction vehicle on the map, orders it to deploy and waits for
// the construction yard; its building index, or -1.
int deploy_player_mcv(Ctx& ctx, qv7engine::GameScene& scene);

// Runs one scenario; 0 when every check passed, else 1.
int run_gf_play(const std::string& scenario, const std::string& out);

}  // namespace gfplay
