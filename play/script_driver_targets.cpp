// What a script's words name: a published rectangle, a world cell, a unit, a building, a named
// world point, a screen point or a point relative to a rectangle; key names; and the probe the
// driver takes from the current scene.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "assets/ini_text.h"
#include "play/script_driver.h"

namespace qv7play_drv {

using qv7play::Cmd;
using qv7play::Probe;

namespace {

// Looks at the first character only, so a signed number does not count as a plain coordinate.
bool target_digit_first(const std::string& s) { return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0])); }

// The sign is what marks a word as an offset after a unit, building or point name; a plain `3`
// there is not one.
bool target_signed(const std::string& s) { return !s.empty() && (s[0] == '+' || s[0] == '-'); }

// An optional sign, then digits and dots, at least one of them.
bool target_offset_number(const std::string& s) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i])) && s[i] != '.') return false;
  return true;
}

// The words that end a button's or cameo's multi-word label.
bool target_label_stop(const std::string& w) {
  return w == "right" || w == "shift" || w == "ctrl" || w == "alt" || w == "nopark" || w == "onscreen" ||
         w == "soft";
}

}  // namespace

// Fills the probe in two passes, the scene's own probe first and the flat census second. Without a
// scene the probe is left as it came.
void Runner::probe(Probe& p) {
  if (!current_scene) return;
  current_scene->play_probe(p);
  // `unknown` stands for a probe that did not name its scene.
  if (p.scene == "unknown") p.scene = current_scene->name();
  // The flat census only answers keys the scene's probe left unwritten.
  if (p.partial && std::all_of(p.want->keys.begin(), p.want->keys.end(), [&](const std::string& key) {
        return p.nums.count(key) != 0 || p.texts.count(key) != 0;
      }))
    return;
  // Reached for a full probe, or when a wanted key is still unanswered. A key already present as a
  // number or as text is not overwritten.
  std::map<std::string, std::int64_t> values;
  current_scene->probe(values);
  for (const auto& [key, value] : values)
    if (!p.nums.count(key) && !p.texts.count(key)) p.nums[key] = static_cast<double>(value);
}

// Joins a multi-word label into the key used for targets: `button New Game right` gives
// `button:New Game`. The kind is lower-cased, but the label keeps its case. Any other word is
// returned as written.
std::string Runner::target_name(const Cmd& c, std::size_t i) const {
  if (i >= c.args.size()) return std::string();
  const std::string first = qv7assets::to_lower(c.args[i]);
  if ((first != "button" && first != "cameo") || i + 1 >= c.args.size()) return c.args[i];
  std::string label;
  for (std::size_t k = i + 1; k < c.args.size(); ++k) {
    if (target_label_stop(qv7assets::to_lower(c.args[k]))) break;
    if (!label.empty()) label += ' ';
    label += c.args[k];
  }
  return first + ":" + label;
}

// Tries the forms from most to least explicit: two numbers, `xy`, `rel`, the world words, then a
// target name. Each path that returns false has already called fail, so callers need not report
// anything.
bool Runner::point_of(const Cmd& c, Probe& p, std::size_t i, int& x, int& y) {
  const std::vector<std::string>& a = c.args;
  const std::string w = i < a.size() ? qv7assets::to_lower(a[i]) : std::string();
  // Both words must start with a digit; otherwise the first is read as a keyword or a name.
  if (target_digit_first(w) && i + 1 < a.size() && target_digit_first(a[i + 1])) {
    x = std::atoi(a[i].c_str());
    y = std::atoi(a[i + 1].c_str());
    return true;
  }
  if (w == "xy") {
    if (i + 2 >= a.size()) {
      fail(c, "xy X Y");
      return false;
    }
    x = std::atoi(a[i + 1].c_str());
    y = std::atoi(a[i + 2].c_str());
    return true;
  }
  if (w == "rel") {
    if (i + 3 >= a.size()) {
      fail(c, "rel <target> FX FY [DX DY]");
      return false;
    }
    // The target here is a single word matched exactly as written; it does not go through
    // target_name, so labels are not joined.
    auto it = p.targets.find(a[i + 1]);
    if (it == p.targets.end()) {
      fail(c, "no target '" + a[i + 1] + "' on scene '" + p.scene + "'");
      return false;
    }
    const double fx = std::atof(a[i + 2].c_str()), fy = std::atof(a[i + 3].c_str());
    int dx = 0, dy = 0;
    // Both offsets must look like numbers, so that a trailing word such as `onscreen` is not read
    // as one.
    if (i + 5 < a.size() && target_offset_number(a[i + 4]) && target_offset_number(a[i + 5])) {
      dx = std::atoi(a[i + 4].c_str());
      dy = std::atoi(a[i + 5].c_str());
    }
    const qv7play::Rect& r = it->second;
    // Rounds to the nearest pixel: a width of 101 at 0.5 gives 51. A width of 100 at 1 gives 100,
    // and an offset other than zero is counted from there.
    x = r.x + static_cast<int>(std::floor(r.w * fx + 0.5)) + dx;
    y = r.y + static_cast<int>(std::floor(r.h * fy + 0.5)) + dy;
    // 1 is the rectangle's last column or row, not the pixel after it.
    if (fx >= 1 && dx == 0) x = r.x + r.w - 1;
    if (fy >= 1 && dy == 0) y = r.y + r.h - 1;
    return true;
  }
  if (w == "cell" || w == "unit" || w == "building" || w == "point") {
    double wx = 0, wy = 0;
    // World words take two steps: locate finds the world position, then world_to_screen turns it
    // into a pixel, moving the view if it has to.
    if (!locate(c, p, i, wx, wy)) return false;
    return world_to_screen(c, p, w, i, wx, wy, x, y);
  }
  const std::string name = target_name(c, i);
  auto it = p.targets.find(name);
  if (it != p.targets.end()) {
    x = it->second.x + it->second.w / 2;
    y = it->second.y + it->second.h / 2;
    return true;
  }
  // The scene is asked only after the published rectangles, so a rectangle wins over a scene's own
  // answer for the same name.
  if (current_scene && current_scene->locate(name, x, y)) return true;
  std::string have;
  int listed = 0;
  for (const auto& entry : p.targets) {
    // Caps the list in the message at 40 names.
    if (listed++ == 40) break;
    if (!have.empty()) have += ", ";
    have += entry.first;
  }
  fail(c, "no target '" + name + "' on scene '" + p.scene + "' (have: " + have + ")");
  return false;
}

// Goes from the least to the most intrusive way: the view as it stands, then the view centred on
// the position, then for a building any visible cell. A position already on screen therefore
// leaves the view alone.
bool Runner::world_to_screen(const Cmd& c, Probe& p, const std::string& kind, std::size_t i, double wx, double wy,
                             int& x, int& y) {
  if (!p.cell_to_screen) {
    fail(c, "missing-probe:cell_to_screen (scene '" + p.scene + "')");
    return false;
  }
  // With `onscreen` the view must not move, so a position outside it is a failure at once.
  if (has_word(c, "onscreen")) {
    if (p.cell_to_screen(wx, wy, x, y)) return true;
    fail(c, "target off-screen (no centring with onscreen)");
    return false;
  }
  if (p.cell_to_screen(wx, wy, x, y)) return true;
  if (p.center_on) {
    p.center_on(wx, wy);
    if (p.cell_to_screen(wx, wy, x, y)) return true;
  }
  // A building at the map's edge: any of its cells on screen will do, the nearest first.
  int bx = 0, by = 0, bw = 0, bh = 0;
  if (kind == "building" && p.building_cells && i + 1 < c.args.size() &&
      p.building_cells(c.args[i + 1], bx, by, bw, bh)) {
    std::vector<std::pair<int, int>> cells;
    for (int cy = by; cy < by + bh; ++cy)
      for (int cx = bx; cx < bx + bw; ++cx) cells.emplace_back(cx, cy);
    // Orders by horizontal plus vertical distance; the stable sort keeps row order among equals.
    // For a 2x2 building at 10,10 aimed at that corner the order is 10,10, then 11,10, 10,11 and
    // 11,11.
    std::stable_sort(cells.begin(), cells.end(), [&](const auto& l, const auto& r) {
      return std::abs(l.first - wx) + std::abs(l.second - wy) < std::abs(r.first - wx) + std::abs(r.second - wy);
    });
    for (const auto& [cx, cy] : cells)
      if (p.cell_to_screen(cx, cy, x, y)) return true;
  }
  fail(c, "cell off-screen and cannot centre");
  return false;
}

// Yields a world position in cells, fractions allowed, and never touches the view. As in point_of,
// each false return has already been reported.
bool Runner::locate(const Cmd& c, Probe& p, std::size_t i, double& wx, double& wy) {
  const std::vector<std::string>& a = c.args;
  const std::string w = i < a.size() ? qv7assets::to_lower(a[i]) : std::string();
  if (w == "cell") {
    if (i + 2 >= a.size()) {
      fail(c, "cell X Y");
      return false;
    }
    wx = std::atof(a[i + 1].c_str());
    wy = std::atof(a[i + 2].c_str());
    return true;
  }
  if (w == "point") {
    if (i + 1 >= a.size()) {
      fail(c, "point NAME");
      return false;
    }
    if (!p.find_point) {
      fail(c, "missing-probe:find_point");
      return false;
    }
    if (!p.find_point(a[i + 1], wx, wy)) {
      fail(c, "no point " + a[i + 1]);
      return false;
    }
    // An offset counts only when both words carry a sign; one signed word alone is ignored.
    if (i + 3 < a.size() && target_signed(a[i + 2]) && target_signed(a[i + 3])) {
      wx += std::atof(a[i + 2].c_str());
      wy += std::atof(a[i + 3].c_str());
    }
    return true;
  }
  if (w == "unit" || w == "building") {
    if (i + 1 >= a.size()) {
      fail(c, w + " H:TYPE[:n]");
      return false;
    }
    const auto& find = w == "unit" ? p.find_unit : p.find_building;
    if (!find) {
      fail(c, "missing-probe:find_" + w);
      return false;
    }
    if (!find(a[i + 1], wx, wy)) {
      fail(c, "no " + w + " " + a[i + 1]);
      return false;
    }
    if (i + 3 < a.size() && target_signed(a[i + 2]) && target_signed(a[i + 3])) {
      // With an offset the position is first rounded to a whole cell, so a unit at 12.4 with `+1`
      // gives 13, not 13.4. Without one the exact position stands, and named points are not
      // rounded at all.
      wx = std::floor(wx + 0.5) + std::atof(a[i + 2].c_str());
      wy = std::floor(wy + 0.5) + std::atof(a[i + 3].c_str());
    }
    return true;
  }
  fail(c, "expected cell|unit|building");
  return false;
}

// Aliases are matched in lower case, so `ESC` and `esc` are the same key. Other names go to SDL
// after a single letter, or the F of a short name such as `f5`, is made upper case. An unknown
// name gives 0, which exec_key tests for.
int scancode_for(const std::string& name) {
  static const std::map<std::string, std::string> alias = {
      {"esc", "Escape"},       {"escape", "Escape"},     {"enter", "Return"},  {"return", "Return"},
      {"space", "Space"},      {"tab", "Tab"},           {"backspace", "Backspace"}, {"delete", "Delete"},
      {"del", "Delete"},       {"up", "Up"},             {"down", "Down"},     {"left", "Left"},
      {"right", "Right"},      {"home", "Home"},         {"end", "End"},       {"pageup", "PageUp"},
      {"pagedown", "PageDown"}, {"shift", "Left Shift"}, {"ctrl", "Left Ctrl"}, {"alt", "Left Alt"},
      {"minus", "-"},          {"plus", "="},
  };
  auto it = alias.find(qv7assets::to_lower(name));
  std::string sdl_name = it != alias.end() ? it->second : name;
  if (it == alias.end()) {
    if (sdl_name.size() == 1) sdl_name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sdl_name[0])));
    else if (!sdl_name.empty() && sdl_name.size() <= 3 && (sdl_name[0] == 'f' || sdl_name[0] == 'F')) sdl_name[0] = 'F';
  }
  return static_cast<int>(SDL_GetScancodeFromName(sdl_name.c_str()));
}

// Tags `a` and `b` become `@a @b`; an empty list gives an empty string.
std::string join_tags(const std::vector<std::string>& tags) {
  std::string out;
  for (const std::string& t : tags) {
    if (!out.empty()) out += ' ';
    out += '@' + t;
  }
  return out;
}

}  // namespace qv7play_drv
