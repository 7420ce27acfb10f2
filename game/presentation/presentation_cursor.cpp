// The in-game mouse cursor: edge-scroll arrows, placement, superweapon targeting, the cursor of
// the action a click would perform and the hover cursors over units, buildings and terrain,
// animated on the clock and drawn last.
#include <SDL.h>

#include <array>
#include <cmath>

#include "game/assets/game_data_access.h"
#include "game/presentation/presentation.h"
#include "engine/world/iso_project.h"
#include "render/local_house.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Width in pixels of the border in which the pointer shows a scroll arrow.
constexpr int kCursorEdge = 24;
// This value and kCursorFar are markers, not pixel offsets: the anchor step in draw_cursor turns
// them into the middle and the far edge of the sheet. A hot spot of 0 is the left or top edge.
constexpr int kCursorCentre = 12345;
constexpr int kCursorFar = 54321;

// The arrow of each edge direction, north first and clockwise, indexed 3·(dy + 1) + (dx + 1).
constexpr std::array<int, 9> kCursorScroll = {7, 0, 1, 6, -1, 2, 5, 4, 3};

// Ids up to 35 are positions in the table of cursor_desc, and the higher ones have cases of their
// own there. Ids 1 to 8 are the scroll arrows.
constexpr int kCursorArrow = 0, kCursorSelect = 17, kCursorMove = 18, kCursorNoMove = 19,
              kCursorAttack = 20, kCursorAttackFar = 21, kCursorEnter = 25, kCursorDeploy = 27,
              kCursorSell = 30, kCursorNoSell = 32, kCursorRepair = 33, kCursorEngineer = 34,
              kCursorNoRepair = 35, kCursorRally = 48, kCursorStorm = 50, kCursorNuke = 53,
              kCursorIron = 57, kCursorChrono = 58, kCursorAir = 82;

// Input actions as the input model numbers them.
enum CursorAction {
  // The action arrives as a plain int, so the order here has to match the input model. kActNone
  // still counts as an action and gives the arrow; only a negative value leaves the hover cursor
  // in force.
  kActNone = 0, kActSelect, kActToggle, kActSelectBuilding, kActMove, kActNoMove, kActAttack,
  kActEnter, kActDeploy, kActHarvest, kActDock, kActCapture, kActEngineer, kActInfiltrate,
  kActRally, kActPrimary, kActPlace, kActSuperweapon, kActRepair, kActNoRepair, kActSell, kActNoSell
};

int cursor_sw_id(int type) {
  switch (type) {
    case 2: return kCursorIron;
    case 3: return kCursorStorm;
    case 4:
    case 5: return kCursorChrono;
    default: return kCursorNuke;
  }
}

bool cursor_live(const Unit& u) { return u.alive && u.death_clock < 0; }

}  // namespace

// Each entry holds the first frame, frame count, rate and the horizontal and vertical hot spot.
// The position in the table is the cursor id, so inserting an entry would shift every later
// cursor; id 18, for example, plays frames 31 to 40.
Presentation::CursorDesc Presentation::cursor_desc(int id) {
  static constexpr std::array<CursorDesc, 36> kTable = {{
      {0, 1, 0, 0, 0},          {2, 1, 0, kCursorCentre, 0},   {3, 1, 0, kCursorFar, 0},
      {4, 1, 0, kCursorFar, kCursorCentre},                    {5, 1, 0, kCursorFar, kCursorFar},
      {6, 1, 0, kCursorCentre, kCursorFar},                    {7, 1, 0, 0, kCursorFar},
      {8, 1, 0, 0, kCursorCentre},                             {9, 1, 0, 0, 0},
      {10, 1, 0, kCursorCentre, 0}, {11, 1, 0, kCursorFar, 0}, {12, 1, 0, kCursorFar, kCursorCentre},
      {13, 1, 0, kCursorFar, kCursorFar},                      {14, 1, 0, kCursorCentre, kCursorFar},
      {15, 1, 0, 0, kCursorFar},    {16, 1, 0, 0, kCursorCentre}, {17, 1, 0, 0, 0},
      {18, 13, 4, kCursorCentre, kCursorCentre},  {31, 10, 4, kCursorCentre, kCursorCentre},
      {41, 1, 0, kCursorCentre, kCursorCentre},   {53, 5, 4, kCursorCentre, kCursorCentre},
      {58, 5, 4, kCursorCentre, kCursorCentre},   {68, 5, 4, kCursorCentre, kCursorCentre},
      {78, 10, 4, kCursorCentre, kCursorCentre},  {88, 1, 0, kCursorCentre, kCursorCentre},
      {89, 10, 4, kCursorCentre, kCursorCentre},  {99, 1, 0, kCursorCentre, kCursorCentre},
      {110, 9, 4, kCursorCentre, kCursorCentre},  {119, 1, 0, kCursorCentre, kCursorCentre},
      {120, 9, 4, kCursorCentre, kCursorCentre},  {129, 10, 4, kCursorCentre, kCursorCentre},
      {139, 10, 4, kCursorCentre, kCursorCentre}, {149, 1, 0, kCursorCentre, kCursorCentre},
      {150, 20, 4, kCursorCentre, kCursorCentre}, {170, 20, 4, kCursorCentre, kCursorCentre},
      {190, 1, 0, kCursorCentre, kCursorCentre},
  }};
  switch (id) {
    // A rate of 0 holds the first frame, so this cursor stays at 269 despite its count of 10.
    case kCursorRally: return {269, 10, 0, kCursorCentre, kCursorCentre};
    case kCursorStorm: return {279, 20, 4, kCursorCentre, kCursorCentre};
    case kCursorNuke: return {319, 10, 4, kCursorCentre, kCursorCentre};
    case kCursorIron: return {394, 10, 4, kCursorCentre, kCursorCentre};
    case kCursorChrono: return {404, 9, 4, kCursorCentre, kCursorCentre};
    case kCursorAir: return {480, 8, 4, kCursorCentre, kCursorCentre};
    default: return id >= 0 && id < int(kTable.size()) ? kTable[std::size_t(id)] : kTable[0];
  }
}

// An armed type of 0 falls back to the superweapon state of the local house, and with no state the
// type stays 0, which maps to the nuke cursor.
int Presentation::cursor_sw_of_house(const World& world, int armed) const {
  int t = armed;
  if (t == 0) {
    const HouseSuperweapon* s = world.sw_state(g_local_house);
    t = s ? int(s->type) : 0;
  }
  return cursor_sw_id(t);
}

// Decides in order of precedence: screen edge, sidebar, placement, armed superweapon, unit,
// building, terrain. The result of the last five is only provisional, because a given action
// replaces it at the end while the pointer is inside the view.
int Presentation::cursor_pick(const World& world, const PainterInput& input, int mx, int my, bool over_sidebar,
                              int view_right, int width, int height, int action) {
  // Each axis gives -1, 0 or 1: at a width of 800, mx up to 24 is left and mx from 776 is right.
  const int dx = (mx >= width - kCursorEdge ? 1 : 0) - (mx <= kCursorEdge ? 1 : 0);
  const int dy = (my >= height - kCursorEdge ? 1 : 0) - (my <= kCursorEdge ? 1 : 0);
  // The top right corner has dx = 1 and dy = -1, so index 2, arrow 1 and cursor id 2. The -1 in
  // the middle of the table is not reached, since both axes are 0 there.
  if (dx != 0 || dy != 0) return 1 + kCursorScroll[std::size_t(3 * (dy + 1) + (dx + 1))];
  if (over_sidebar) return kCursorArrow;
  const int me = g_local_house;
  const std::vector<Unit>& units = world.units();
  std::vector<std::int32_t> picked;
  for (std::size_t i = 0; i < input.selected.size() && i < units.size(); ++i)
    if (input.selected[i]) picked.push_back(std::int32_t(i));
  // The first live selected unit of the local house stands for the whole selection in the range
  // checks; without one the selection counts as empty.
  const Unit* first = nullptr;
  for (std::int32_t i : picked)
    if (units[std::size_t(i)].house == me && cursor_live(units[std::size_t(i)])) {
      first = &units[std::size_t(i)];
      break;
    }
  const bool s = first != nullptr;
  int cx = 0, cy = 0;
  // Taking off the camera offset turns the pointer position into map pixels before it is converted
  // to a cell of 60 by 30.
  screen_to_cell(mx - camera_x_, my - camera_y_, 60, 30, cx, cy);
  const bool explored = world.explored_at(me, cx, cy);
  auto pick_building = [&] { return input.pick_building ? input.pick_building(mx, my, input.pick_by_art) : -1; };

  int id = kCursorArrow;
  if (input.placing_type >= 0) {
    id = kCursorArrow;
  } else if (input.sw_armed) {
    id = cursor_sw_of_house(world, input.sw_type);
  } else {
    int hovered = -1;
    // Goes from the last unit to the first and stops at the first hit, so the higher index wins
    // where boxes overlap. Carried units are passed over, as are units of other houses in cells
    // the player does not see.
    for (int i = int(units.size()) - 1; i >= 0 && hovered < 0; --i) {
      const Unit& u = units[std::size_t(i)];
      if (!cursor_live(u) || u.carrier >= 0) continue;
      if (u.house != me && !seen_at(world, u.cell_x, u.cell_y)) continue;
      // Isometric projection to the middle of the cell: at position (10, 4), height 0 and no
      // camera offset, sx is 6 * 30 + 30 = 210 and sy is 14 * 15 + 15 = 225. Each height level
      // lifts the unit by 15 pixels.
      int sx = int(std::lround((u.pos_x - u.pos_y) * 30)) + camera_x_ + 30;
      int sy = int(std::lround(15 * (u.pos_x + u.pos_y) - 15.0 * u.height)) + camera_y_ + 15;
      if (u.flier && u.altitude > 0) sy -= altitude_to_screen_dy(u.altitude);
      const int half = u.vehicle ? 22 : 10, top = u.vehicle ? 24 : 30;
      if (mx >= sx - half && mx <= sx + half && my >= sy - top && my <= sy + 6) hovered = i;
    }
    if (hovered >= 0) {
      const Unit& h = units[std::size_t(hovered)];
      // Units that are not enemies get the select cursor whatever is selected. Over an enemy, the
      // distance from the first selected unit decides between the near and far attack cursors.
      if (h.house == me || !world.is_enemy(me, h.house))
        id = kCursorSelect;
      else if (!s) id = kCursorArrow;
      else id = std::hypot(first->pos_x - h.pos_x, first->pos_y - h.pos_y) <= first->range ? kCursorAttack : kCursorAttackFar;
    } else {
      // Stays true when the building settles nothing, as with one that is neither own nor enemy,
      // and the ground beneath then decides.
      bool terrain = true;
      const int b = pick_building();
      if (b >= 0 && std::size_t(b) < world.buildings().size()) {
        const Building& bd = world.buildings()[std::size_t(b)];
        if (!s) {
          id = kCursorArrow;
          terrain = false;
        } else if (bd.house == me) {
          id = kCursorNoMove;
          terrain = false;
        } else if (world.is_enemy(me, bd.house)) {
          // One explored foundation cell is enough. An enemy building with none is treated as
          // terrain, so the cursor does not give it away.
          bool seen = !world.shroud_any_;
          for (int j = 0; j < bd.height && !seen; ++j)
            for (int i = 0; i < bd.width && !seen; ++i)
              seen = world.explored_at(me, bd.cell_x + i, bd.cell_y + j);
          if (seen) {
            id = kCursorAttack;
            terrain = false;
          }
        }
      }
      // Unexplored ground shows the move cursor before the map and entry tests, so their results
      // do not reveal what lies there.
      if (terrain) {
        if (!s) id = kCursorArrow;
        else if (mx >= view_right) return kCursorArrow;
        else if (!explored) id = kCursorMove;
        else if (!world.on_map(cx, cy)) id = kCursorNoMove;
        else id = world.group_can_enter(picked, me, cx, cy) ? kCursorMove : kCursorNoMove;
      }
    }
  }
  // With no action, or with the pointer right of the view, the hover result stands.
  if (action < 0 || mx >= view_right) return id;
  switch (action) {
    case kActSelect: case kActToggle: case kActSelectBuilding: case kActPrimary: return kCursorSelect;
    case kActMove: return kCursorMove;
    case kActNoMove: return kCursorNoMove;
    case kActEnter: case kActDock: case kActCapture: case kActInfiltrate: return kCursorEnter;
    case kActDeploy: return kCursorDeploy;
    case kActHarvest: return kCursorAttackFar;
    case kActEngineer: return kCursorEngineer;
    case kActRally: return kCursorRally;
    // Reads the type that draw_cursor stores before it calls this method, so that order must be
    // kept.
    case kActSuperweapon: return cursor_sw_of_house(world, cursor_sw_type_);
    case kActRepair: return kCursorRepair;
    case kActNoRepair: return kCursorNoRepair;
    case kActSell: return kCursorSell;
    case kActNoSell: return kCursorNoSell;
    case kActAttack: {
      // Hides a target in an unexplored cell behind the move cursor.
      if (!explored) return kCursorMove;
      // Over a building, one live selected unit of the local house whose secondary weapon sets
      // MigAttackCursor is enough for the air cursor. Only the first letter is tested, so yes,
      // true and 1 all count.
      if (pick_building() >= 0 && rules_ini_) {
        for (std::int32_t i : picked) {
          const Unit& u = units[std::size_t(i)];
          if (u.house != me || !cursor_live(u) || !u.secondary.present) continue;
          const std::string v = to_lower(rules_value(u.secondary.name, "MigAttackCursor"));
          if (!v.empty() && (v[0] == 'y' || v[0] == 't' || v[0] == '1')) return kCursorAir;
        }
      }
      if (!first) return kCursorAttack;
      // The distance is taken to the cell under the pointer, not to the target's exact position,
      // hence the half cell of tolerance.
      return std::hypot(first->pos_x - cx, first->pos_y - cy) <= first->range + 0.5 ? kCursorAttack : kCursorAttackFar;
    }
    default: return kCursorArrow;
  }
}

// Returns false only when the cursor sheet is not loaded; an empty frame or a missing texture
// still returns true although nothing is drawn.
bool Presentation::draw_cursor(SDL_Renderer* r, TextureCache& cache, const ModeCursor& cursor,
                               const World& world, const PainterInput& input, int mx, int my,
                               bool over_sidebar, int view_right, int width, int height, int action) {
  if (!cursor.loaded) return false;
  cursor_sw_type_ = input.sw_type;
  const int id = cursor_pick(world, input, mx, my, over_sidebar, view_right, width, height, action);
  if (id != cursor_id_) {
    pres_log(frame_, "cursor " + std::to_string(id));
    cursor_id_ = id;
  }
  const CursorDesc d = cursor_desc(id);
  const std::uint32_t now = cursor_clock_ ? cursor_clock_() : SDL_GetTicks();
  // The clock is divided into 16 ms ticks, rate ticks to a frame. For id 18 at 1000 ms: 1000 / 16
  // = 62, 62 / 4 = 15, 15 % 10 = 5, so frame 36. Testing the rate first avoids a division by zero.
  int f = d.rate > 0 ? d.start + int((now / 16 / std::uint32_t(d.rate)) % std::uint32_t(d.count)) : d.start;
  if (f >= cursor.shp.frame_count()) f = 0;
  // In an empty sheet even frame 0 does not exist, so this has to come before frame_info.
  if (cursor.shp.frame_count() <= 0) return true;
  const qv7assets::ShpFrame& fr = cursor.shp.frame_info(f);
  if (fr.width <= 0 || fr.height <= 0) return true;
  const std::string key = "mouse:" + std::to_string(f);
  // Frames are decoded only when the cache does not hold them yet.
  SDL_Texture* t = cache.peek(key);
  if (!t) {
    const std::vector<std::uint8_t> px = cursor.shp.decode_indexed(f);
    t = cache.get(key, px.data(), fr.width, fr.height, cursor.palette);
  }
  if (!t) return true;
  // Places the hot spot by the size of the whole sheet, and the frame's own offset is added
  // afterwards, so frames of different size do not jitter. With a size of 55 and the pointer at
  // 100, centre gives 73 and far gives 46.
  auto anchor = [](int m, int hot, int size) {
    if (hot == kCursorCentre) return m - size / 2;
    if (hot == kCursorFar) return m - (size - 1);
    return m;
  };
  const int ax = anchor(mx, d.hot_x, cursor.shp.width()), ay = anchor(my, d.hot_y, cursor.shp.height());
  const SDL_Rect dst{ax + fr.x, ay + fr.y, fr.width, fr.height};
  SDL_RenderCopy(r, t, nullptr, &dst);
  return true;
}

}  // namespace qv7engine
