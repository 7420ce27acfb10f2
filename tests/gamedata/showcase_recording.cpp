#include "tests/gamedata/showcase_recording.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/world/production.h"
#include "engine/world/world_records.h"
#include "game/scene/game_scene.h"
#include "game/scene/recording_player.h"

namespace qv7gamedata {

namespace {

using qv7engine::GameScene;
using qv7engine::InputEvent;

// One line of the player's script at a frame. The verbs:
//   select own N | shift own N        left click (with Shift) on the player's Nth live unit
//   select mcv                        left click on the player's first unit that deploys
//   box own                           drag a box around every live unit of the player
//   click cell DX DY | ctrl cell DX DY  left click (with Ctrl: force fire) on a cell, counted
//                                     from the cell of the player's first unit at the start
//   click enemy                       left click on the other house's newest live unit
//   click building TYPE               left click on the player's structure of that type
//   right                             right click where the pointer is
//   tab N | cameo N | sell | repair   sidebar buttons
//   radar FX FY                       the radar panel at a fraction of its width and height
//   arm                               the first superweapon button
//   key VK [shift|ctrl|alt]           a key press
//   point X Y | hover cameo N         the pointer moves to a canvas point or a cameo and rests
struct ScriptLine {
  std::uint32_t frame;
  const char* what;
};

constexpr ScriptLine kPlayerScript[] = {
    {2, "select own 0"},          {4, "shift own 1"},          {6, "key 49 ctrl"},  // Ctrl+1: team 1
    {8, "click cell 2 2"},        {10, "select mcv"},          {11, "key 68"},      // D: deploy
    {12, "box own"},              {14, "click enemy"},         {18, "ctrl cell 4 6"},
    {20, "key 83"},               // S: stop
    {22, "key 49"},               {23, "key 49"},              // 1 twice: select and centre
    {26, "key 72"},               // H: the base
    {28, "tab 0"},                {29, "cameo 0"},             {30, "point 300 300"},
    {31, "click cell 6 -10"},     {32, "cameo 1"},             {34, "tab 2"},
    {35, "cameo 0"},              {36, "tab 3"},               {37, "cameo 0"},
    {40, "click building GAWEAP"}, {42, "click cell 9 2"},      // a rally point
    {44, "right"},                {46, "sell"},                {48, "click building GAPILE"},
    {50, "repair"},               {52, "click building GAPOWR"},
    {54, "right"},                {56, "radar 0.5 0.5"},       {58, "radar 0.3 0.6"},
    {60, "key 72"},               {62, "key 81"},              // Q: the structure tab
    {70, "arm"},                  {72, "click cell 6 8"},      {90, "sell"},
    {92, "click building GAPOWR"}, {104, "click building GAPOWR"}, {108, "right"},               {118, "tab 1"},
    {120, "cameo 0"},             {122, "point 500 400"},      {140, "hover cameo 1"},
    {156, "click cell 2 -10"},    {160, "right"},
};

qv7engine::InputEvent recording_event(int kind, int x, int y, std::uint32_t frame) {
  InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.time = frame * 1000 / 15;
  return ev;
}

std::vector<int> recording_units(const GameScene& scene, bool own) {
  std::vector<int> out;
  const std::vector<qv7engine::Unit>& units = scene.world().units();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i].alive && (units[i].house == scene.local_house()) == own)
      out.push_back(static_cast<int>(i));
  return out;
}

// The canvas point of a cell's centre.
void recording_cell_point(const GameScene& scene, int cx, int cy, int& x, int& y) {
  scene.cell_to_window(cx, cy, x, y);
  y += 15;
}

void recording_unit_point(const GameScene& scene, int unit, int& x, int& y) {
  const qv7engine::Unit& u = scene.world().units()[static_cast<std::size_t>(unit)];
  recording_cell_point(scene, u.cell_x, u.cell_y, x, y);
}

// The script's player: what it does, it also records.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(GameScene& scene) : scene_(scene) {
    const qv7engine::Unit& first = scene.world().units()[static_cast<std::size_t>(recording_units(scene, true).at(0))];
    anchor_x_ = first.cell_x;
    anchor_y_ = first.cell_y;
  }

  void run(std::uint32_t frame, const std::string& what) {
    std::istringstream in(what);
    std::string verb, arg;
    in >> verb >> arg;
    int x = px_, y = py_;
    if (verb == "select" && arg == "mcv") {
      for (const int u : recording_units(scene_, true))
        if (scene_.world().units()[static_cast<std::size_t>(u)].deploys_into >= 0) {
          unit_point(u, x, y);
          click(frame, x, y, 0, false, false);
          return;
        }
      throw std::runtime_error("script: the player has no unit that deploys");
    } else if (verb == "select" || verb == "shift") {
      const std::vector<int> own = recording_units(scene_, true);
      std::size_t n = 0;
      in >> n;
      if (n >= own.size()) throw std::runtime_error("script: no own unit " + what);
      unit_point(own[n], x, y);
      click(frame, x, y, 0, verb == "shift", false);
    } else if (verb == "box") {
      int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
      for (const int u : recording_units(scene_, true)) {
        recording_unit_point(scene_, u, x, y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
      x0 = std::max(0, x0 - 30), y0 = std::max(0, y0 - 30);
      push(frame, recording_event(qv7engine::kEvMouseDown, x0, y0, frame));
      push(frame, recording_event(qv7engine::kEvMouseMove, (x0 + x1) / 2, (y0 + y1) / 2, frame));
      push(frame, recording_event(qv7engine::kEvMouseMove, x1 + 30, y1 + 30, frame));
      push(frame, recording_event(qv7engine::kEvMouseUp, x1 + 30, y1 + 30, frame));
    } else if (verb == "click" || verb == "ctrl") {
      if (arg == "cell") {
        int cx = 0, cy = 0;
        in >> cx >> cy;
        recording_cell_point(scene_, anchor_x_ + cx, anchor_y_ + cy, x, y);
      } else if (arg == "enemy") {
        const std::vector<int> other = recording_units(scene_, false);
        if (other.empty()) throw std::runtime_error("script: no enemy " + what);
        unit_point(other.back(), x, y);
      } else if (arg == "building") {
        std::string type;
        in >> type;
        building_point(type, x, y);
      }
      click(frame, x, y, 0, false, verb == "ctrl");
    } else if (verb == "right") {
      click(frame, x, y, 1, false, false);
    } else if (verb == "tab" || verb == "cameo") {
      const qv7engine::SidebarLayout& l = scene_.sidebar_layout();
      const std::size_t n = static_cast<std::size_t>(std::atoi(arg.c_str()));
      const qv7engine::SbRect r = verb == "tab" ? l.tabs.at(n) : l.slots.at(n).rect;
      click(frame, r.x + r.w / 2, r.y + r.h / 2, 0, false, false);
    } else if (verb == "sell" || verb == "repair") {
      const qv7engine::SbRect r = verb == "sell" ? scene_.sidebar_layout().sell : scene_.sidebar_layout().repair;
      click(frame, r.x + r.w / 2, r.y + r.h / 2, 0, false, false);
    } else if (verb == "radar") {
      const qv7engine::SbRect r = scene_.sidebar_layout().radar;
      double fy = 0;
      in >> fy;
      click(frame, r.x + static_cast<int>(r.w * std::atof(arg.c_str())), r.y + static_cast<int>(r.h * fy), 0, false,
            false);
    } else if (verb == "arm") {
      const qv7engine::SidebarLayout& l = scene_.sidebar_layout();
      click(frame, l.panel.x + 22 + 30, l.radar.y + 2 + 24, 0, false, false);
    } else if (verb == "key") {
      InputEvent ev = recording_event(qv7engine::kEvKey, px_, py_, frame);
      ev.vk = std::atoi(arg.c_str());
      std::string mod;
      while (in >> mod) {
        ev.shift = ev.shift || mod == "shift";
        ev.ctrl = ev.ctrl || mod == "ctrl";
        ev.alt = ev.alt || mod == "alt";
      }
      push(frame, ev);
    } else if (verb == "hover") {
      std::size_t n = 0;
      in >> n;
      const qv7engine::SbRect r = scene_.sidebar_layout().slots.at(n).rect;
      move(frame, r.x + r.w / 2, r.y + r.h / 2);
    } else if (verb == "point") {
      int py = 0;
      in >> py;
      move(frame, std::atoi(arg.c_str()), py);
    } else {
      throw std::runtime_error("script: unknown line " + what);
    }
  }

  const std::vector<qv7engine::RecordedEvent>& events() const { return events_; }

 private:
  void push(std::uint32_t frame, const InputEvent& ev) {
    events_.push_back({frame, ev});
    scene_.handle(ev);
  }
  void move(std::uint32_t frame, int x, int y) {
    px_ = x;
    py_ = y;
    push(frame, recording_event(qv7engine::kEvMouseMove, x, y, frame));
  }
  void click(std::uint32_t frame, int x, int y, int button, bool shift, bool ctrl) {
    move(frame, x, y);
    for (const int kind : {qv7engine::kEvMouseDown, qv7engine::kEvMouseUp}) {
      InputEvent ev = recording_event(kind, x, y, frame);
      ev.button = button;
      ev.shift = shift;
      ev.ctrl = ctrl;
      push(frame, ev);
    }
  }
  // Moves (x, y) to the nearest point in view where the mouse model finds what `hit` asks for,
  // as a player aims at what is drawn rather than at a cell; false when there is none.
  template <typename Hit>
  bool aim(int& x, int& y, const Hit& hit) const {
    int best = -1, bx = x, by = y;
    for (int dy = -90; dy <= 90; dy += 3)
      for (int dx = -90; dx <= 90; dx += 3) {
        const int d = dx * dx + dy * dy;
        if ((best < 0 || d < best) && x + dx >= 0 && y + dy >= 0 && x + dx < scene_.sidebar_layout().panel.x &&
            y + dy < GameScene::kWinH && hit(x + dx, y + dy))
          best = d, bx = x + dx, by = y + dy;
      }
    x = bx;
    y = by;
    return best >= 0;
  }
  void unit_point(int unit, int& x, int& y) const {
    recording_unit_point(scene_, unit, x, y);
    if (!aim(x, y, [&](int ax, int ay) { return scene_.input().unit_under(ax, ay) == unit; }))
      throw std::runtime_error("script: unit " + std::to_string(unit) + " is not in view");
  }
  // The first standing structure of the type that is in view.
  void building_point(const std::string& type, int& x, int& y) const {
    const auto& types = scene_.building_assets().types;
    const std::vector<qv7engine::Building>& buildings = scene_.world().buildings();
    for (std::size_t i = 0; i < buildings.size(); ++i) {
      const qv7engine::Building& b = buildings[i];
      if (!b.alive || b.house != scene_.local_house() || b.type < 0) continue;
      const auto& t = types[static_cast<std::size_t>(b.type)];
      if (t.name != type) continue;
      recording_cell_point(scene_, b.cell_x + t.foundation_w / 2, b.cell_y + t.foundation_h / 2, x,
                           y);
      // Orders read the drawn building, the sell and repair modes its footprint: both must agree.
      const int index = static_cast<int>(i);
      if (aim(x, y, [&](int ax, int ay) {
            return scene_.input().pick_building(ax, ay, true) == index &&
                   scene_.input().pick_building(ax, ay, false) == index;
          }))
        return;
    }
    throw std::runtime_error("script: no " + type + " in view");
  }

  GameScene& scene_;
  std::vector<qv7engine::RecordedEvent> events_;
  int px_ = 400, py_ = 300;
  int anchor_x_ = 0, anchor_y_ = 0;
};

}  // namespace

qv7engine::SkirmishConfig recording_skirmish() {
  qv7engine::SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 5;
  cfg.game_speed = 4;
  cfg.shroud = false;
  return cfg;
}

void recording_base(GameScene& scene) {
  qv7engine::World& w = scene.world();
  const std::vector<int> own = recording_units(scene, true);
  if (own.empty()) throw std::runtime_error("the skirmish gave the player no units");
  const qv7engine::Unit& first = w.units()[static_cast<std::size_t>(own.front())];
  const int cx = first.cell_x, cy = first.cell_y;
  struct Place {
    const char* name;
    int dx, dy;
  };
  const Place base[] = {{"GACNST", 4, -6}, {"GAPOWR", 9, -6}, {"GAPOWR", 12, -6}, {"GAPOWR", 15, -6},
                        {"GAPILE", 4, -2}, {"GAWEAP", 8, -2},  {"GAWEAT", 13, -2}, {"AMRADR", 16, -2}};
  const auto& types = scene.building_assets().types;
  for (const Place& p : base)
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i].name == p.name)
        w.add_building(static_cast<int>(i), cx + p.dx, cy + p.dy, types[i].foundation_w, types[i].foundation_h,
                       scene.local_house(), types[i].strength, 0, 0.0, true, 4, false);
  // An enemy scout wandered close.
  w.add_combat_unit(cx + 3, cy + 4, scene.local_house() == 0 ? 1 : 0, qv7engine::UnitCombat{});
  // A power plant and a pillbox were built before the script begins, and wait to be placed.
  qv7engine::HouseEcon* econ = w.econ(scene.local_house());
  if (econ == nullptr) throw std::runtime_error("the player has no economy");
  for (const qv7engine::QueueCat cat : {qv7engine::QueueCat::Structure, qv7engine::QueueCat::Defense}) {
    const std::vector<int> items = scene.tab_buildable(static_cast<int>(cat));
    if (items.empty()) throw std::runtime_error("nothing to build on a structure tab");
    qv7engine::ProductionState& q = econ->queues[cat];
    q.item = items.front();
    q.step = qv7engine::kProductionSteps;
    q.ready = true;
  }
  // The storm rod's charge is granted on the first step; it is all but full.
  scene.update(qv7engine::kRecordingFrameStep);
  for (const qv7engine::SuperweaponType t : w.sw_types(scene.local_house()))
    if (qv7engine::HouseSuperweapon* rec = w.sw_rec(scene.local_house(), t))
      rec->charge = std::max(0.0, rec->recharge - 3.0);
}

std::string write_skirmish_recording() {
  // The script's player plays a match of its own, through the scene's event chain, one fixed
  // step a frame, as the recording's player will.
  auto scene = std::make_unique<GameScene>(true, recording_skirmish());
  recording_base(*scene);
  ScriptPlayer player(*scene);
  std::uint32_t frames = 0;
  for (const ScriptLine& line : kPlayerScript) frames = std::max(frames, line.frame + 2);
  std::size_t next = 0;
  for (std::uint32_t frame = 0; frame < frames; ++frame) {
    for (; next < std::size(kPlayerScript) && kPlayerScript[next].frame == frame; ++next)
      player.run(frame, kPlayerScript[next].what);
    scene->update(qv7engine::kRecordingFrameStep);
  }
  std::string text(qv7engine::kInputRecordingMagic);
  text += "skirmish\n";
  for (const qv7engine::RecordedEvent& e : player.events()) text += qv7engine::format_recorded_event(e.frame, e.ev) + "\n";
  text += "end " + std::to_string(frames) + "\n";
  return text;
}

}  // namespace qv7gamedata
