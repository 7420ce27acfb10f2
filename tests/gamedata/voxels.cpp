/*
 * Paints boxes of voxels into sections, wraps the sections into models with the game palette, and
 * hands back named files as bytes. The path for a vehicle runs from the boxes and sizes picked by
 * its kind, through section_of and model_of, to the fixture writers. vehicle_voxels puts the
 * hull's model and motion file first in its list, and with_extra_parts relies on that order when
 * it swaps them. Each motion file names the same sections as the model it goes with. The lighting
 * table is built separately and shares the models' palette and remap range.
 */
#include "tests/gamedata/voxels.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "assets/hva.h"
#include "assets/vpl.h"
#include "assets/vxl.h"
#include "tests/fixtures/hva_writer.h"
#include "tests/fixtures/vpl_writer.h"
#include "tests/fixtures/vxl_writer.h"
#include "tests/gamedata/name_case.h"
#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

namespace {

constexpr int kLightLevels = 32;

// Normal indices (of the 244-entry table) for the faces of a box: up, and the four sides.
constexpr uint8_t kNormalUp = 0;
constexpr uint8_t kNormalSide[4] = {60, 120, 180, 240};

// The upper bounds are left out, so {0, 0, 0, 8, 6, 4} fills 8 * 6 * 4 = 192 voxels. section_of
// does not clip, so a box has to fit the section it is painted into.
struct VoxelBox {
  int x0, y0, z0, x1, y1, z1;  // half-open
  uint8_t colour;
};

// Boxes are painted in list order and a later one replaces both colour and normal where they
// overlap, so details such as stripes and fins belong after the body they sit on.
qv7assets::VxlSection section_of(const char* name, int xs, int ys, int zs, const std::vector<VoxelBox>& boxes) {
  qv7assets::VxlSection s = qv7fixtures::empty_section(name, xs, ys, zs, 4);
  for (const VoxelBox& b : boxes)
    for (int z = b.z0; z < b.z1; ++z)
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
          uint8_t normal = kNormalUp;
          // The box's top layer keeps the up normal. Below it the x faces are tested before the y
          // faces, so a corner column counts as an x side, and inner voxels share the last entry
          // with the high y face. In {0, 0, 0, 8, 6, 4}, voxel (0, 0, 0) gets 60, (7, 3, 0) gets
          // 120, (3, 0, 0) gets 180 and (3, 3, 0) gets 240.
          if (z < b.z1 - 1) normal = kNormalSide[(x == b.x0 ? 0 : x == b.x1 - 1 ? 1 : y == b.y0 ? 2 : 3)];
          s.voxels[s.index(x, y, z)] = {b.colour, normal, 1};
        }
  return s;
}

qv7assets::VxlModel model_of(qv7assets::VxlSection section) {
  qv7assets::VxlModel m;
  // The same range as in voxel_lighting; change both together.
  m.remap_start = 16;
  m.remap_end = 31;
  const std::vector<uint8_t> pal = palette_file(game_palette());
  // Copies the whole palette file, so m.palette must have room for all of its bytes.
  std::copy(pal.begin(), pal.end(), m.palette.begin());
  m.sections.push_back(std::move(section));
  return m;
}

std::vector<uint8_t> still_hva(const char* section) {
  qv7assets::HvaModel h;
  h.frame_count = 1;
  h.section_names = {section};
  // Three rows of four, each ending in the offset along its axis: the identity with no shift.
  h.frames = {{qv7assets::HvaSectionXform{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}}}};
  return qv7fixtures::write_hva(h);
}

// Every box must stay inside hull_x, hull_y and hull_z for the same kind, and some touch the
// limit: the aircraft's wings reach y 22 of 22. The first two boxes must make a hull on their own,
// because the NoSpawnAlt= model keeps just those.
std::vector<VoxelBox> hull_boxes(const TypeDef& t) {
  const uint8_t hull = shade(Ramp(t.ramp), 9), deck = shade(Ramp(t.ramp), 12), stripe = shade(kHouse, 11);
  switch (t.kind) {
    case Kind::Aircraft:
      return {{2, 8, 2, 30, 14, 7, hull}, {12, 0, 4, 20, 22, 6, deck}, {4, 9, 7, 10, 13, 8, stripe}};
    case Kind::Ship:
      return {{2, 4, 0, 28, 14, 5, hull}, {28, 6, 1, 32, 12, 5, hull}, {10, 6, 5, 20, 12, 9, deck},
              {12, 7, 9, 18, 11, 10, stripe}};
    default:
      return {{2, 1, 0, 28, 17, 3, shade(kGrey, 4)}, {3, 2, 3, 27, 16, 8, hull}, {6, 4, 8, 24, 14, 9, stripe}};
  }
}

int hull_x(const TypeDef& t) { return t.kind == Kind::Ship ? 32 : t.kind == Kind::Aircraft ? 32 : 30; }
int hull_y(const TypeDef& t) { return t.kind == Kind::Aircraft ? 22 : 18; }
int hull_z(const TypeDef& t) { return t.kind == Kind::Ship ? 10 : 9; }

bool has_turret(const TypeDef& t) { return t.extra.find("Turret=yes") != std::string_view::npos; }

// The integer after "<key>=" in a list of "Key=Value" lines, or 0.
int line_int(std::string_view lines, std::string_view key) {
  const size_t at = lines.find(std::string(key) + "=");
  // The copy gives atoi the terminating zero that a string_view does not promise. atoi stops at
  // the end of the number, so "TurretCount=4" followed by more lines yields 4.
  return at == std::string_view::npos ? 0 : std::atoi(std::string(lines.substr(at + key.size() + 1)).c_str());
}

// An animation of `frames` frames that slides the section backwards by `step` voxels a frame
// and returns: a barrel's recoil, a turret's sway.
std::vector<uint8_t> moving_hva(const char* section, int frames, float step) {
  qv7assets::HvaModel h;
  h.frame_count = frames;
  h.section_names = {section};
  for (int f = 0; f < frames; ++f) {
    // The first frame is at rest, the offset grows over the first half and shrinks over the
    // second. Three frames of step 1 give 0, 1, 1; four would give 0, 1, 2, 1; two of step 0.5
    // give 0, 0.5.
    const float back = step * float(f < (frames + 1) / 2 ? f : frames - f);
    h.frames.push_back({qv7assets::HvaSectionXform{{1, 0, 0, -back, 0, 1, 0, 0, 0, 0, 1, 0}}});
  }
  return qv7fixtures::write_hva(h);
}

// A hull with a second, flat section that the art's ShadowIndex= names as the shadow caster.
std::vector<NamedFile> shadowed_hull(const TypeDef& t, std::vector<VoxelBox> boxes) {
  qv7assets::VxlModel m = model_of(section_of("Body", hull_x(t), hull_y(t), hull_z(t), std::move(boxes)));
  // One voxel high and as wide and long as the hull section. It stays at index 1 in the sections,
  // the names and the frame's transforms, which have to agree in order.
  m.sections.push_back(section_of("Shadow", hull_x(t), hull_y(t), 1,
                                  {{0, 0, 0, hull_x(t), hull_y(t), 1, shade(kGrey, 2)}}));
  qv7assets::HvaModel h;
  h.frame_count = 1;
  h.section_names = {"Body", "Shadow"};
  const qv7assets::HvaSectionXform still{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
  h.frames = {{still, still}};
  const std::string base = lower(t.id);
  return {{base + ".vxl", qv7fixtures::write_vxl(m)}, {base + ".hva", qv7fixtures::write_hva(h)}};
}

// What the type's rules and art ask for beyond hull, turret and barrel: a recoiling barrel and
// the further turrets of a TurretCount= type, the alternate hull of a NoSpawnAlt= type, a
// shadow section for ShadowIndex=.
std::vector<NamedFile> with_extra_parts(const TypeDef& t, std::vector<NamedFile> out) {
  const std::string base = lower(t.id);
  if (line_int(t.art_extra, "ShadowIndex") > 0) {
    std::vector<NamedFile> hull = shadowed_hull(t, hull_boxes(t));
    // Replaces by position: entry 0 is the hull's model and entry 1 its motion file.
    out[0] = std::move(hull[0]);
    out[1] = std::move(hull[1]);
  }
  const int turrets = has_turret(t) ? line_int(t.extra, "TurretCount") : 0;
  if (turrets > 1) {
    // Only the barrel's motion file is swapped, found by name; its model stays as it was.
    for (NamedFile& f : out)
      if (f.name == base + "barl.hva") f.bytes = moving_hva("Barrel", 3, 1.0f);
  }
  // Starts at 1 because the plain "tur" model is the first turret: TurretCount=3 adds "tur1" and
  // "tur2", in shades 9 and 8. The shade drops by one per turret, so counts above 11 would take it
  // below 0.
  for (int i = 1; i < turrets; ++i) {
    const uint8_t c = shade(Ramp(t.ramp), 10 - i);
    const std::string n = base + "tur" + std::to_string(i);
    out.push_back({n + ".vxl", qv7fixtures::write_vxl(model_of(section_of("Turret", 8, 6, 4,
                                                                          {{0, 0, 0, 8, 6, 4, c}})))});
    out.push_back({n + ".hva", moving_hva("Turret", 2, 0.5f)});
  }
  if (t.extra.find("NoSpawnAlt=yes") != std::string_view::npos) {
    std::vector<VoxelBox> bare = hull_boxes(t);
    // The min keeps resize from growing a shorter list with zeroed boxes.
    bare.resize(std::min<size_t>(bare.size(), 2));  // without its deck load
    out.push_back({base + "wo.vxl", qv7fixtures::write_vxl(model_of(
                                        section_of("Body", hull_x(t), hull_y(t), hull_z(t), bare)))});
    out.push_back({base + "wo.hva", still_hva("Body")});
  }
  return out;
}

}  // namespace

std::vector<NamedFile> vehicle_voxels(const TypeDef& t) {
  const std::string base = lower(t.id);
  std::vector<NamedFile> out;
  out.push_back({base + ".vxl", qv7fixtures::write_vxl(model_of(
                                    section_of("Body", hull_x(t), hull_y(t), hull_z(t), hull_boxes(t))))});
  out.push_back({base + ".hva", still_hva("Body")});
  if (has_turret(t)) {
    const uint8_t c = shade(Ramp(t.ramp), 11), top = shade(kHouse, 12);
    out.push_back({base + "tur.vxl",
                   qv7fixtures::write_vxl(model_of(section_of("Turret", 12, 10, 6, {{0, 0, 0, 12, 10, 5, c},
                                                                                     {3, 3, 5, 9, 7, 6, top}})))});
    out.push_back({base + "tur.hva", still_hva("Turret")});
    out.push_back({base + "barl.vxl", qv7fixtures::write_vxl(model_of(section_of(
                                          "Barrel", 14, 2, 2, {{0, 0, 0, 14, 2, 2, shade(kGrey, 6)}})))});
    out.push_back({base + "barl.hva", still_hva("Barrel")});
  }
  return with_extra_parts(t, std::move(out));
}

std::vector<NamedFile> projectile_voxels() {
  // The sky dart: a grey body with a house-coloured nose and fins.
  const uint8_t body = shade(kGrey, 10), nose = shade(kHouse, 12);
  // The fins come last and cover the body's tail at x 0 to 1.
  const std::vector<VoxelBox> boxes = {{0, 1, 1, 10, 3, 3, body}, {10, 1, 1, 12, 3, 3, nose}, {0, 0, 0, 2, 4, 4, nose}};
  return {{"skydart.vxl", qv7fixtures::write_vxl(model_of(section_of("Body", 12, 4, 4, boxes)))},
          {"skydart.hva", still_hva("Body")}};
}

std::vector<NamedFile> turret_voxels() {
  // The gun turret's head, house-striped, and its long barrel.
  const uint8_t head = shade(kSteel, 9), stripe = shade(kHouse, 11);
  const std::vector<VoxelBox> boxes = {{0, 0, 0, 10, 10, 5, head}, {2, 2, 5, 8, 8, 6, stripe}};
  return {{"towergun.vxl", qv7fixtures::write_vxl(model_of(section_of("Turret", 10, 10, 6, boxes)))},
          {"towergun.hva", still_hva("Turret")},
          {"towergunbarl.vxl", qv7fixtures::write_vxl(model_of(section_of(
                                   "Barrel", 16, 2, 2, {{0, 0, 0, 16, 2, 2, shade(kGrey, 5)}})))},
          {"towergunbarl.hva", still_hva("Barrel")},
          {"samhead.vxl", qv7fixtures::write_vxl(model_of(section_of(
                              "Turret", 8, 8, 4, {{0, 0, 0, 8, 8, 4, shade(kOlive, 10)}})))}};
}

// Names the same section as the samhead model in turret_voxels.
std::vector<NamedFile> expansion_turret_voxels() { return {{"samhead.hva", still_hva("Turret")}}; }

std::vector<uint8_t> voxel_lighting() {
  qv7assets::Vpl vpl;
  vpl.remap_start = 16;
  vpl.remap_end = 31;
  vpl.section_count = kLightLevels;
  const std::vector<uint8_t> pal = palette_file(game_palette());
  std::copy(pal.begin(), pal.end(), vpl.palette.begin());
  // One row of 256 entries per level, 8192 bytes, sized before the loop writes by index.
  vpl.remap.resize(size_t(kLightLevels) * 256);
  for (int l = 0; l < kLightLevels; ++l)
    for (int c = 0; c < 256; ++c) {
      // Level 16 leaves a colour as it is; lower levels darken it along its ramp, higher
      // ones brighten it. Entry 0 stays clear.
      const int ramp = c / 16, s = c % 16;
      // The division rounds towards zero, so levels 15 to 17 all leave colours alone. The clamp
      // keeps a colour from sliding into the next ramp: entry 44 (ramp 2, step 12) at level 31
      // would reach step 19 and stops at 15, entry 47; entry 37 at level 0 stops at 32.
      const int lit = std::clamp(s + (l - 16) / 2, 0, 15);
      vpl.remap[size_t(l * 256 + c)] = c == 0 ? 0 : uint8_t(ramp * 16 + lit);
    }
  return qv7fixtures::write_vpl(vpl);
}

}  // namespace qv7gamedata
