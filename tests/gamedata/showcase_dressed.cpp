/*
 * Loads map dressing, coloured lighting and turrets into members, then points the drawing globals
 * at them, so the object has to live as long as anything draws with those globals. The constructor
 * also adds the bridge traffic to the frame's World, and the destructor leaves those units there.
 * The frame has to outlive this object, because the published palette table holds addresses inside
 * the frame's assets. Lighting starts without a source, and light_middle can switch one on or off
 * afterwards.
 */
#include "tests/gamedata/showcase_dressed.h"

#include <utility>
#include <vector>

#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/bridges.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/rules/unit_resolve.h"
#include "render/map_pals.h"
#include "render/pres_state.h"
#include "render/terrain_palettes.h"

namespace qv7gamedata {

using namespace qv7engine;

namespace {

struct BridgeUnit {
  const char* type;
  int x, y, owner, facing;
};
// Traffic on the low bridge, whose planks run along x on rows 63 to 65: a tank and a soldier of
// each bank, clear of the cell under the map frame's cursor (65, 64).
constexpr BridgeUnit kBridgeUnits[] = {
    {"MTNK", 63, 64, 0, 16384}, {"E1", 64, 63, 0, 16384}, {"HTNK", 66, 65, 1, 49152}, {"E2", 63, 65, 1, 49152}};

}  // namespace

ShowcaseDressed::ShowcaseDressed(ShowcaseFrame& frame, const std::string& folder) : frame_(frame) {
  rules_ = load_ini_from_qv7md(folder, "rulesmd.ini");
  art_ = load_ini_from_qv7md(folder, "artmd.ini");
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder + "qv7.mix");
  const qv7assets::MapFile& map = frame.assets().map;
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_);
  World& w = frame.world();
  for (const BridgeUnit& p : kBridgeUnits) {
    // The test counts as 0 or 1, so the total is 4 when the whole traffic stands on low bridge
    // pieces.
    on_bridge_ += is_low_bridge_overlay(map.overlay_at(p.x, p.y));
    UnitCombat c = resolve_combat_unit(rules, p.type).combat;
    c.rot = rules.rot(p.type);
    Unit& u = w.add_combat_unit(p.x, p.y, p.owner, c);
    u.body_facing = u.turret_facing = p.facing;
    // Both lists get one entry for each added unit, which keeps them in step with the World's
    // units; 0 leaves the unit unselected.
    frame.input().selected.push_back(0);
    frame.input().team.push_back(0);
  }
  dressing_.load(main, map.ini, rules_, art_, map);
  turrets_.load(main, folder, rules_, frame.buildings(), frame.buildings().unit_palette);
  for (int i = 0; i < 6; ++i) dressing_.add_smudge(i % 2 == 0, 10 + i * 2, 12 + i);
  // The lighting is parsed from this literal and not from the map's ini, so the tint does not
  // depend on the map.
  light_.load(qv7assets::Ini::parse("[Lighting]\nAmbient=0.8\nRed=1.2\nGreen=1\nBlue=0.9\nLevel=0.03\n"),
              frame.assets().iso_palette);
  g_map_dressing = &dressing_;
  g_light = &light_;
  g_turrets = &turrets_;
  const qv7assets::Palette& iso = frame.assets().iso_palette;
  g_map_pals = {&iso, &iso, &frame.buildings().unit_palette};
  set_terrain_level_palettes(&light_.level_palettes_);
}

// The level palettes and map palettes are cleared unconditionally, the three layer globals only
// while they still point here, so a layer published later by another object stays in place.
ShowcaseDressed::~ShowcaseDressed() {
  set_terrain_level_palettes(nullptr);
  g_map_pals = {};
  if (g_turrets == &turrets_) g_turrets = nullptr;
  if (g_light == &light_) g_light = nullptr;
  if (g_map_dressing == &dressing_) g_map_dressing = nullptr;
}

void ShowcaseDressed::light_middle(bool lit) {
  std::vector<PresLight::Src> srcs;
  // Positions count 256 to a cell and 128 reaches its middle: cell (65, 64) gives (16768, 16512).
  if (lit) srcs.push_back({65 * 256 + 128, 64 * 256 + 128, 1800, 900, 1200, 900, 500});
  // set_sources stands first in the condition so that it also runs when `lit` is false and hands
  // over the empty list; the rebuild and the ordering follow only for a changed, lit set.
  if (light_.set_sources(std::move(srcs)) && lit) {
    light_.rebuild(frame_.assets().map);
    light_.build_order(frame_.assets().map);
  }
}

}  // namespace qv7gamedata
