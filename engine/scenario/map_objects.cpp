/*
 * Reads the four placement sections of a map into flat records. The parser splits each line, takes
 * house, type, strength and cell from the front, and finds the other fields through a table of
 * offsets chosen by section. The map's format number decides whether the cell is one piece or two,
 * and so where those offsets start. Two separate helpers turn a stored map facing into a body
 * facing or a sprite direction.
 */
#include "engine/scenario/map_objects.h"

#include <cstddef>

#include "assets/ini_text.h"
#include "engine/scenario/campaign_text.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"

namespace qv7engine {

namespace {

// Positions after the cell, counted from its end, per section.
struct MapObjectLayout {
  const char* section;
  int facing;     // -1 when the line has none
  int subcell;
  int mission;
  int tag;
  int veterancy;
  int extra_number;
  int flag_1;
  int flag_2;
  int ai_repairable;
};

// A row's position is the kind stored in the record. With a two-piece cell, Infantry has its
// subcell at piece 5, mission at 6 and facing at 7.
constexpr MapObjectLayout kMapObjectLayouts[] = {
    {"Structures", 0, -1, -1, 1, -1, -1, 2, 3, 10},
    {"Units", 0, -1, 1, 2, 3, 4, -1, -1, -1},
    {"Infantry", 2, 0, 1, 3, 4, 5, -1, -1, -1},
    {"Aircraft", 0, -1, 1, 2, 3, 4, -1, -1, -1},
};

}  // namespace

std::vector<MapObjectRec> parse_map_objects(const qv7assets::Ini& map) {
  const bool packed = map.get_int("Basic", "NewINIFormat", 4) < 4;
  const std::size_t b = packed ? 4 : 5;
  std::vector<MapObjectRec> out;
  for (std::int32_t kind = 0; kind < 4; ++kind) {
    const MapObjectLayout& layout = kMapObjectLayouts[kind];
    for (const qv7assets::IniEntry& entry : map.section(layout.section)) {
      const std::vector<std::string> f = campaign_text::split_csv(entry.second);
      if (f.size() < b) continue;
      // A field past the end of a short line keeps the record's default, while a present but empty
      // number reads as 0.
      const auto has = [&](int at) { return at >= 0 && b + static_cast<std::size_t>(at) < f.size(); };
      const auto number = [&](int at) { return campaign_text::to_int(f[b + static_cast<std::size_t>(at)]); };
      MapObjectRec r;
      r.kind = kind;
      r.id = std::string(entry.first);
      r.house = f[0];
      r.type = f[1];
      r.strength = campaign_text::to_int(f[2]);
      if (packed) {
        // Cell 2570 gives x 10 and y 20, since 20 * 128 + 10 = 2570.
        const std::int32_t cell = campaign_text::to_int(f[3]);
        r.x = cell % 128;
        r.y = cell / 128;
      } else {
        r.x = campaign_text::to_int(f[3]);
        r.y = campaign_text::to_int(f[4]);
      }
      if (has(layout.facing)) r.facing = number(layout.facing);
      if (has(layout.subcell)) r.subcell = number(layout.subcell);
      if (has(layout.mission)) r.mission = f[b + static_cast<std::size_t>(layout.mission)];
      if (has(layout.tag)) {
        r.tag = f[b + static_cast<std::size_t>(layout.tag)];
        if (qv7assets::iequals(r.tag, "None")) r.tag.clear();
      }
      if (has(layout.veterancy)) r.veterancy = number(layout.veterancy);
      if (has(layout.extra_number)) r.extra_number = number(layout.extra_number);
      if (has(layout.flag_1)) r.extra_flag_1 = number(layout.flag_1) != 0;
      if (has(layout.flag_2)) r.extra_flag_2 = number(layout.flag_2) != 0;
      if (has(layout.ai_repairable)) r.ai_repairable = number(layout.ai_repairable) != 0;
      out.push_back(std::move(r));
    }
  }
  return out;
}

// The mask wraps the input to one turn: 256 becomes 0, and -1 becomes 255, giving 65280.
double map_object_body_facing(int map_facing) { return static_cast<double>((map_facing & 255) * 256); }

int map_object_sprite_facing(int map_facing) {
  // The factor is 2 * pi / 65536, so the result is in radians: facing 64 becomes 16384, a quarter
  // turn, and the delta is about (1, 0).
  const double a = map_object_body_facing(map_facing) * 9.587379924285257e-05;
  return facing_from_delta(om::sin(a), -om::cos(a));
}

}  // namespace qv7engine
