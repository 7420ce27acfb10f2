// Diagnostic dumps a play script or a developer compares between runs: which art every building,
// unit and neutral structure uses, and the map's movement, height and terrain grids as text. They
// read the match and change nothing in it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

// The character of an owner house; owners past the table share its last character.
char cheat_dump_owner_char(int house) {
  static constexpr char kOwners[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr int kLast = static_cast<int>(sizeof(kOwners)) - 2;
  return kOwners[std::clamp(house, 0, kLast)];
}

// An altitude as a whole number toward zero, kept inside int for any value a World may hold.
long long cheat_dump_whole(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<long long>(std::clamp(v, -1e15, 1e15));
}

// A byte of a per-cell grid, or `missing` when the index lies past it.
int cheat_dump_byte(const std::vector<std::uint8_t>& grid, std::size_t i, int missing) {
  return i < grid.size() ? static_cast<int>(grid[i]) : missing;
}

void cheat_dump_table(const char* group, const std::map<std::string, int>& counts) {
  for (const auto& [key, count] : counts) std::cerr << "[art-dump] " << group << " " << key << " x" << count << "\n";
}

// Opens a dump file as the script named it; a file that cannot be opened is reported by name.
bool cheat_dump_open(std::ofstream& out, const std::string& verb, const std::string& path) {
  out.open(path, std::ios::out | std::ios::trunc);
  if (out) return true;
  std::cerr << "[" << verb << "] cannot open " << path << "\n";
  return false;
}

// A dump whose writing failed part-way is reported like one that could not be opened.
bool cheat_dump_close(std::ofstream& out, const std::string& verb, const std::string& path) {
  out.close();
  if (out) return true;
  std::cerr << "[" << verb << "] cannot write " << path << "\n";
  return false;
}

}  // namespace

bool GameScene::cheat_dump(const std::vector<std::string>& words) {
  if (words.empty()) return false;
  const std::string& verb = words[0];
  // A grid without width or without height has no cells at all: its dumps are empty files.
  const bool cells = world_.grid_w_ > 0 && world_.grid_h_ > 0;
  const int w = cells ? world_.grid_w_ : 0;
  const int h = cells ? world_.grid_h_ : 0;
  const auto cell = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };

  if (verb == "art_dump" && words.size() == 1) {
    std::map<std::string, int> dressing, buildings, units;
    for (const PresMap::Obj& o : map_dressing_.terrain_)
      if (o.key.rfind("civ:", 0) == 0) ++dressing[o.key.substr(4) + (o.palette ? " ownpal" : "")];
    const BuildingAssets& ba = building_assets_;
    const std::size_t roster = std::min(ba.art.size(), ba.types.size());
    for (const Building& b : world_.buildings()) {
      if (!b.alive || b.type < 0 || static_cast<std::size_t>(b.type) >= roster) continue;
      const BuildingTypeDef& t = ba.types[static_cast<std::size_t>(b.type)];
      const BuildingArt& art = ba.art[static_cast<std::size_t>(b.type)];
      std::string key = t.name + " img=" + t.image + " h=" + std::to_string(b.house);
      key += art.has_main ? " ok frames=" + std::to_string(art.main_shp.frame_count()) : std::string(" NOART");
      if (art.invisible) key += " invisible";
      if (art.palette) key += " ownpal";
      ++buildings[key];
    }
    for (const Unit& u : world_.units()) {
      if (!u.alive) continue;
      std::string key = u.type_name + " h=" + std::to_string(u.house);
      if (u.flier)
        key += " air alt=" + std::to_string(cheat_dump_whole(u.altitude));
      else
        key += u.vehicle ? " veh" : " inf";
      ++units[key];
    }
    cheat_dump_table("dressing", dressing);
    cheat_dump_table("bld", buildings);
    cheat_dump_table("unit", units);
    std::cerr.flush();
    return true;
  }
  if (words.size() != 2) return false;
  const std::string& path = words[1];

  if (verb == "map_ascii") {
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '#'));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (world_.walkable(x, y)) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '.';
    for (const Building& b : world_.buildings()) {
      if (!b.alive || b.height <= 0 || b.house < 0) continue;
      // Only the part of the foundation on the grid is walked, however large the record says.
      const long long x0 = std::max<long long>(b.cell_x, 0);
      const long long y0 = std::max<long long>(b.cell_y, 0);
      const long long x1 = std::min<long long>(static_cast<long long>(b.cell_x) + b.width, w);
      const long long y1 = std::min<long long>(static_cast<long long>(b.cell_y) + b.height, h);
      for (long long y = y0; y < y1; ++y)
        for (long long x = x0; x < x1; ++x)
          rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = cheat_dump_owner_char(b.house);
    }
    for (const Unit& u : world_.units())
      if (u.alive && u.cell_x >= 0 && u.cell_y >= 0 && u.cell_x < w && u.cell_y < h)
        rows[static_cast<std::size_t>(u.cell_y)][static_cast<std::size_t>(u.cell_x)] = '*';
    std::ofstream out;
    if (!cheat_dump_open(out, verb, path)) return false;
    for (const std::string& row : rows) out << row << "\n";
    return cheat_dump_close(out, verb, path);
  }
  if (verb == "map_levels") {
    static constexpr char kLevels[] = "0123456789ABCDEF";
    std::ofstream out;
    if (!cheat_dump_open(out, verb, path)) return false;
    for (int y = 0; y < h; ++y) {
      std::string row(static_cast<std::size_t>(w), '0');
      for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = kLevels[std::clamp(world_.cell_level(x, y), 0, 15)];
      out << row << "\n";
    }
    return cheat_dump_close(out, verb, path);
  }
  if (verb == "map_terrain") {
    // The amphibious grid is rebuilt on request into a World member; the dump puts it back as
    // it was, so that it leaves the match exactly as it found it.
    const std::vector<std::uint8_t> kept = world_.amphib_passable_;
    const std::vector<std::uint8_t> amphib = world_.amphib_grid();
    world_.amphib_passable_ = kept;
    std::ofstream out;
    if (!cheat_dump_open(out, verb, path)) return false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (assets_.map.at(x, y) == nullptr) continue;
        const std::size_t i = cell(x, y);
        const int deck = !world_.high_bridge_cell(x, y) ? 0 : (world_.high_bridge_destroyed(x, y) ? 2 : 1);
        out << x << ' ' << y << ' ' << world_.cell_level(x, y) << ' ' << cheat_dump_byte(world_.ramp_, i, 0) << ' '
            << world_.speed_land_at(x, y) << ' ' << (world_.walkable(x, y) ? 1 : 0) << ' '
            << cheat_dump_byte(world_.water_passable_, i, -1) << ' ' << cheat_dump_byte(amphib, i, -1) << ' ' << deck
            << ' ' << world_.bridge_overlay_at(x, y) << ' ' << cheat_dump_byte(world_.build_static_, i, -1) << ' '
            << (world_.cell_in_playfield(x, y) ? 1 : 0) << ' ' << (world_.ore_.has_ore(x, y) ? 1 : 0) << "\n";
      }
    return cheat_dump_close(out, verb, path);
  }
  return false;
}

}  // namespace qv7engine
