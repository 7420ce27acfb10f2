// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::probe_placement(qv7play::Probe&) {}

bool GameScene::cell_to_screen(double, double, int&, int&) const { return false; }

void GameScene::center_on(double, double) {}

bool GameScene::on_screen(double, double) const { return false; }

bool GameScene::auto_place(int&, int&) { return false; }

bool GameScene::auto_place_near(int, int, int&, int&) { return false; }

bool GameScene::place_search(int, int, int&, int&) { return false; }

}  // namespace qv7engine
