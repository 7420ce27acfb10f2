// Loading the map dressing from the map, rules and art INIs, the civilian structures of the
// map, and the craters and scorch marks that explosions leave.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/world/overlay_names.h"
#include "engine/world/wall_layout.h"
#include "game/assets/game_data_access.h"
#include "render/pres_log.h"
#include "render/pres_map.h"

namespace qv7engine {

namespace {

// Yes/no keys of the dressing count as yes when they begin with y, whatever the case.
bool pres_map_yes(std::string_view value) {
  return !value.empty() && (value[0] == 'y' || value[0] == 'Y');
}

// A position with no map cell counts as level 0, so a list entry that lies off the map still gets
// a usable height.
std::int32_t pres_map_level(const qv7assets::MapFile& map, int x, int y) {
  const qv7assets::MapCell* c = map.at(x, y);
  return c ? c->level : 0;
}

// Cuts at commas and keeps empty fields: "A,,7" gives three fields, and an empty value gives one
// empty field. The results are views into `value`, so the text behind it has to outlive them.
std::vector<std::string_view> pres_map_split(std::string_view value) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    fields.push_back(value.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// atoi needs a terminated string, and a view cut out of a longer list does not end at its comma,
// hence the copy.
std::string pres_map_field(std::string_view field) { return std::string(field); }

}  // namespace

// Rebuilds the dressing lists for a map. The addresses of the rules, art and map are kept for
// place_structures_with and add_smudge, so those objects must outlive this one. Call it before
// place_structures_with, which appends to lists that are cleared here.
void PresMap::load(const qv7assets::MixFile& /*main*/, const qv7assets::Ini& map_ini,
                   const qv7assets::Ini& rules, const qv7assets::Ini& art,
                   const qv7assets::MapFile& map) {
  // A sprite reader installed beforehand is kept; the default is set only when there is none.
  if (!read_sprite_)
    read_sprite_ = [](std::string_view image, qv7assets::ShpFile& sprite) {
      art_chain();
      return asset_art_shp(image, sprite);
    };
  terrain_.clear();
  smudges_.clear();
  overlays_.clear();
  walls_.clear();
  crushable_.clear();
  blocked_.clear();
  lights_.clear();
  decks_.clear();
  deck_cells.clear();
  missing_art_ = neutral_world_ = civilian_dressing_ = 0;
  rules_ = &rules;
  art_ = &art;
  map_ = &map;

  for (const auto& [key, value] : map_ini.section("Terrain")) {
    // The key packs the cell as y * 1000 + x: 45012 is x 12, y 45.
    const int n = std::atoi(std::string(key).c_str());
    const std::string name = pres_upper(pres_clean(value));
    std::shared_ptr<const qv7assets::ShpFile> shp = art_shp(name);
    if (!shp) {
      ++missing_art_;
      continue;
    }
    Obj o;
    o.shp = std::move(shp);
    o.x = n % 1000;
    o.y = n / 1000;
    o.key = "terr:" + name;
    o.level = pres_map_level(map, o.x, o.y);
    o.shadow = true;
    o.kind = 0;
    if (pres_map_yes(rget(name, "SpawnsVeviziri"))) {
      o.pal = 2;
      o.lift = 16;
    }
    if (pres_map_yes(rget(name, "IsAnimated"))) {
      o.animated = true;
      // A missing or zero rate reads as 0 and is raised to 1.
      o.anim_rate = std::max(1, std::atoi(rget(name, "AnimationRate").c_str()));
      o.anim_prob = std::atof(rget(name, "AnimationProbability").c_str());
      // The seed depends on the cell number alone, so an object animates from the same seed on
      // each load. Multiplying by an odd constant keeps different cells on different seeds.
      o.seed = (static_cast<std::uint32_t>(n) * 0x9E3779B1u) ^ 0x9E3779B9u;
    }
    // Reached only once the art was found: an entry without art neither shows nor blocks its cell.
    blocked_.emplace_back(o.x, o.y);
    terrain_.push_back(std::move(o));
  }

  for (const auto& [key, value] : map_ini.section("Smudge")) {
    const std::vector<std::string_view> f = pres_map_split(value);
    // The type, x and y are needed; further fields are ignored.
    if (f.size() < 3) continue;
    const std::string name = pres_upper(pres_clean(f[0]));
    std::shared_ptr<const qv7assets::ShpFile> shp = art_shp(name);
    if (!shp) {
      ++missing_art_;
      continue;
    }
    Obj o;
    o.shp = std::move(shp);
    o.x = std::atoi(pres_map_field(f[1]).c_str());
    o.y = std::atoi(pres_map_field(f[2]).c_str());
    o.key = "smudge:" + name;
    o.level = pres_map_level(map, o.x, o.y);
    o.kind = 1;
    smudges_.push_back(std::move(o));
  }

  // The overlay ids in the map are positions in this list, so its order must stay that of the
  // rules section.
  overlay_names_ = overlay_names_in_order(rules.section("OverlayTypes"));
  if (!map.overlay.empty()) {
    for (const qv7assets::MapCell& cell : map.cells) {
      const int id = map.overlay_at(cell.x, cell.y);
      // An id past the end of the list has no name to look up. 255 is skipped even when the list
      // is long enough to hold it.
      if (id < 0 || id == 255 || std::size_t(id) >= overlay_names_.size()) continue;
      const std::string& name = overlay_names_[std::size_t(id)];
      if (pres_map_yes(rget(name, "Veviziri")) || name.rfind("DUMMY", 0) == 0) continue;
      std::shared_ptr<const qv7assets::ShpFile> shp = art_shp(name);
      if (!shp) {
        ++missing_art_;
        continue;
      }
      Obj o;
      o.shp = std::move(shp);
      o.x = cell.x;
      o.y = cell.y;
      o.level = cell.level;
      o.frame = map.overlay_data_at(cell.x, cell.y);
      o.key = "ovl:" + name;
      o.overlay = id;
      o.kind = 2;
      const bool wall = pres_map_yes(rget(name, "Wall"));
      const bool crate = pres_map_yes(rget(name, "Crate"));
      const bool railroad = to_lower(rget(name, "Land")) == "railroad";
      o.bridge = name.rfind("BRIDGE", 0) == 0;
      if (wall) o.pal = 2;
      // The offset is worked out from the frame stored in the map; the wall pass further down
      // replaces the frame but not the offset.
      o.yoff = overlay_y_offset(wall || crate, railroad, id, o.bridge, o.frame);
      if (o.bridge) {
        // Taken before the push_back below, the size is the index this object is about to get.
        // Sorting overlays_ or erasing from it later would leave decks_ pointing at the wrong
        // objects.
        decks_.push_back(std::int32_t(overlays_.size()));
        deck_cells.insert(pres_map_cell_key(o.x, o.y));
      }
      if (wall) {
        const std::int32_t k = pres_map_cell_key(o.x, o.y);
        walls_[k] = id;
        blocked_.emplace_back(o.x, o.y);
        if (pres_map_yes(rget(name, "Crushable"))) crushable_.insert(k);
      }
      overlays_.push_back(std::move(o));
    }
  }

  // Wall frames need a second pass, because a wall's neighbours may come later in the cell list
  // than the wall itself. Two cells join only when they carry the same overlay id, so different
  // wall types stay apart.
  for (Obj& o : overlays_) {
    auto it = walls_.find(pres_map_cell_key(o.x, o.y));
    if (it == walls_.end()) continue;
    const std::int32_t id = it->second;
    o.frame = wall_mask(o.x, o.y, [&](int cx, int cy) {
      auto n = walls_.find(pres_map_cell_key(cx, cy));
      return n != walls_.end() && n->second == id;
    });
  }

  SDL_Log("[map-dressing] terrain=%zu smudge=%zu overlays=%zu missing-art=%d",
          terrain_.size(), smudges_.size(), overlays_.size(), missing_art_);
}

// Offers each structure of the map to `make` first. If that returns true the world has taken it
// over; otherwise it becomes static dressing here. Needs load to have run, since art_ and map_
// come from there.
void PresMap::place_structures_with(const qv7assets::Ini& map_ini, const StructureFn& make) {
  for (const auto& [key, value] : map_ini.section("Structures")) {
    const std::vector<std::string_view> f = pres_map_split(value);
    // Fields 1 to 4 are the type, strength, x and y; field 0 is not used.
    if (f.size() < 5) continue;
    const std::string type = pres_upper(pres_clean(f[1]));
    const int strength = std::atoi(pres_map_field(f[2]).c_str());
    const int x = std::atoi(pres_map_field(f[3]).c_str());
    const int y = std::atoi(pres_map_field(f[4]).c_str());
    // An empty `make` is allowed and turns the structures into dressing.
    if (make && make(type, x, y, strength)) {
      ++neutral_world_;
      continue;
    }
    std::string image = rget(type, "Image");
    if (image.empty()) image = type;
    image = pres_upper(image);
    int w = 1, h = 1;
    const std::string foundation = art_ ? pres_clean(art_->get(image, "Foundation")) : "";
    // "3x2" gives w 3 and h 2, as atoi stops at the x. Text of two characters or fewer leaves the
    // footprint at 1 by 1, and neither side can fall below 1.
    if (foundation.size() > 2) {
      w = std::max(1, std::atoi(foundation.c_str()));
      const std::size_t cross = foundation.find_first_of("xX");
      if (cross != std::string::npos)
        h = std::max(1, std::atoi(foundation.c_str() + cross + 1));
    }
    // Recorded before the visibility and art checks, so a structure that is never drawn can still
    // give light.
    if (std::atof(rget(type, "LightIntensity").c_str()) != 0) lights_.push_back({type, x, y, w, h});
    const bool invisible = pres_map_yes(rget(type, "InvisibleInGame"));
    std::shared_ptr<const qv7assets::ShpFile> shp;
    if (!invisible) {
      shp = art_shp(image);
      if (!shp) {
        ++missing_art_;
        continue;
      }
    }
    // Invisible structures get this far without art and still block their ground. A 3x2 footprint
    // at (10, 20) covers x 10 to 12 and y 20 to 21.
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) blocked_.emplace_back(i, j);
    if (invisible) {
      ++invisible_;
      continue;
    }
    Obj o;
    o.shp = std::move(shp);
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    // The whole footprint stands at the level of its first cell.
    o.level = map_ ? pres_map_level(*map_, x, y) : 0;
    o.key = "civ:" + image;
    o.kind = 1;
    o.pal = 2;
    o.shadow = true;
    o.bld = image;
    if (art_) o.palette = asset_art_palette(pres_clean(art_->get(image, "Palette")));
    terrain_.push_back(std::move(o));
    ++civilian_dressing_;
  }
  SDL_Log("[map-dressing] structures: neutral-world=%d civilian-dressing=%d invisible=%d "
          "lights=%zu",
          neutral_world_, civilian_dressing_, invisible_, lights_.size());
}

// Leaves at most one mark in a cell: the insert into smudged_ both tests and claims it, so later
// explosions there add nothing. Positions off the map are ignored.
void PresMap::add_smudge(bool crater, double x, double y) {
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  if (!map_ || !map_->at(cx, cy)) return;
  if (!smudged_.insert(pres_map_cell_key(cx, cy)).second) return;
  // The type names are sorted into craters and burns once, at the first mark that gets here. Types
  // with a Width or Height key are left out, and one that is both counts as a crater.
  if (!smudge_types_read_ && rules_) {
    smudge_types_read_ = true;
    for (const auto& [key, value] : rules_->section("SmudgeTypes")) {
      const std::string type = pres_upper(pres_clean(value));
      if (type.empty()) continue;
      if (!rget(type, "Width").empty() || !rget(type, "Height").empty()) continue;
      if (pres_map_yes(rget(type, "Crater"))) craters_.push_back(type);
      else if (pres_map_yes(rget(type, "Burn"))) burns_.push_back(type);
    }
  }
  const std::vector<std::string>& pick = crater ? craters_ : burns_;
  if (pick.empty()) return;
  // A linear congruential step on the object's own seed. The low bits of such a generator repeat
  // quickly, so the pick below uses the bits from 8 up.
  smudge_seed_ = smudge_seed_ * 1103515245u + 12345u;
  const std::string& type = pick[(smudge_seed_ >> 8) % pick.size()];
  std::shared_ptr<const qv7assets::ShpFile> shp = art_shp(type);
  if (!shp) return;
  Obj o;
  o.shp = std::move(shp);
  o.x = cx;
  o.y = cy;
  o.level = pres_map_level(*map_, cx, cy);
  o.key = "smudge:" + type;
  o.kind = 1;
  smudges_.push_back(std::move(o));
}

}  // namespace qv7engine
