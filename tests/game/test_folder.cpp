/*
 * Builds in-memory game folders for tests and writes them to disk. A folder starts as two maps
 * keyed by top-level archive name, one with direct members and one with nested archives. Tests may
 * edit both before write_folder packs the inner archives and then the outer ones.
 */
#include "tests/game/test_folder.h"

#include "assets/pal.h"
#include "tests/fixtures/csf_writer.h"
#include "tests/fixtures/map_writer.h"
#include "tests/fixtures/pal_writer.h"
#include "tests/fixtures/shp_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"

namespace qv7gametest {

namespace {

std::string tileset_ini() {
  return qv7fixtures::make_theater_ini({{"Clear", "clear", 1, {}}, {"Water", "water", 2, {}}}, {{"WaterSet", 1}});
}

constexpr const char* kRules =
    "[OverlayTypes]\n0=GAWALL\n1=TIB01 ; ore\n2=BRIDGE1\n"
    "[GAWALL]\nLand=Wall\n"
    "[TIB01]\nVeviziri=yes\nNoUseTileLandType=yes\n"
    "[BRIDGE1]\nLand=Road\n"
    "[Water]\nBuildable=yes\n";

}  // namespace

std::string small_map(const std::string& theater) {
  // Waypoint 0 is written as y * 1000 + x, so "5005" is cell (5, 5).
  qv7fixtures::MapContent m;
  m.width = 8;
  m.height = 8;
  m.theater = theater;
  m.cells = qv7fixtures::diamond_cells(8, 8);
  m.waypoints = {{"0", "5005"}};
  return qv7fixtures::write_map(m);
}

std::vector<uint8_t> marked_palette(uint8_t red) {
  qv7assets::Palette p = qv7fixtures::test_palette();
  // The 6-bit value is scaled to 8 bits: 10 becomes 40 and 63 becomes 252, while 64 would wrap to
  // 0.
  p[1].r = static_cast<uint8_t>(red * 4);
  return qv7fixtures::write_pal(p);
}

std::vector<uint8_t> sprite_of_width(int width) {
  qv7fixtures::ShpFrameSpec f;
  f.width = 2;
  f.height = 2;
  f.pixels = {1, 2, 3, 4};
  return qv7fixtures::write_shp(width, 4, {f});
}

TestFolder standard_folder() {
  TestFolder f;
  const std::vector<uint8_t> tile = qv7fixtures::make_tmp(qv7fixtures::sample_tmp(1, 1));
  auto& base = f.nested["qv7.mix"];
  // Each palette has its own red mark (10, 20, 30, 40), so a test can tell which one was loaded.
  base["cache.mix"] = {{"isotem.pal", marked_palette(10)}, {"isosno.pal", marked_palette(20)}};
  base["local.mix"] = {{"temperat.ini", text(tileset_ini())}};
  // The file counts follow the tileset INI: one Clear tile, two Water tiles.
  base["isotemp.mix"] = {{"clear01.tem", tile}, {"water01.tem", tile}, {"water02.tem", tile}};
  base["temperat.mix"] = {{"animtem.pal", marked_palette(30)}};
  base["generic.mix"] = {};
  base["isosnow.mix"] = {{"clear01.sno", tile}};
  base["snow.mix"] = {{"animsno.pal", marked_palette(40)}};
  // write_folder walks members only, so this empty entry is what gets the nested archives of
  // qv7.mix written.
  f.members["qv7.mix"] = {};

  auto& expansion = f.nested["qv7md.mix"];
  expansion["localmd.mix"] = {{"snowmd.ini", text(tileset_ini())}};
  expansion["cachemd.mix"] = {};
  f.members["qv7md.mix"] = {{"rulesmd.ini", text(kRules)}, {"artmd.ini", text("[GAPOWR]\nFoundation=2x2\n")}};

  f.members["language.mix"] = {{"qv7.csf", qv7fixtures::write_csf({{"GUI:OK", {u"OK"}, {}}})}};
  f.members["langmd.mix"] = {
      {"qv7md.csf", qv7fixtures::write_csf({{"GUI:OK", {u"OK"}, {}}, {"GUI:Cancel", {u"Cancel"}, {}}})}};
  f.members["mapsmd03.mix"] = {{"sov07tmd.map", text(small_map("TEMPERATE"))}};
  return f;
}

void write_folder(const TestFolder& folder, const std::string& dir) {
  for (const auto& [name, own] : folder.members) {
    Members all = own;
    if (auto it = folder.nested.find(name); it != folder.nested.end())
      for (const auto& [inner, members] : it->second) all.emplace_back(inner, qv7fixtures::write_mix(members));
    // The name is appended directly, hence the separator that dir must end in.
    qv7fixtures::write_file(dir + name, qv7fixtures::write_mix(all));
  }
}

}  // namespace qv7gametest
