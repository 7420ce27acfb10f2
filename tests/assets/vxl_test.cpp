/*
 * Checks the voxel model loader with files from a fixture writer, with one laid out by hand, and
 * with damaged or oversized ones. A file is an 802-byte header, a 28-byte header per section, a
 * shared body, and a 92-byte tailer per section at the very end. Each tailer gives offsets into
 * the body for the section's column tables and run data, along with its bounds, dimensions and
 * normal mode. Columns are decoded from runs along z into a dense voxel array. The later tests
 * guard the limits that keep a small file from causing huge work or memory use.
 */
#include "assets/vxl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/vxl_writer.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::load_vxl;
using qv7assets::VxlModel;
using qv7assets::VxlSection;
using qv7test::error_of;
using qv7fixtures::set32;
using qv7fixtures::setf32;

namespace {

constexpr size_t kHeader = 802;
constexpr size_t kSectionHeader = 28;
constexpr size_t kTailer = 92;

VxlModel test_model() {
  VxlModel m;
  m.remap_start = 16;
  m.remap_end = 31;
  // The product wraps modulo 256 when narrowed to a byte, which is fine for test data.
  for (size_t i = 0; i < m.palette.size(); ++i) m.palette[i] = uint8_t(i * 3);
  m.sections.push_back(qv7fixtures::test_section("body", 12, 7, 9, 4));
  m.sections.push_back(qv7fixtures::test_section("turret", 5, 4, 6, 2));
  // A full-height section with a column filled end to end: one run of 255.
  VxlSection tall = qv7fixtures::test_section("mast", 2, 1, 255, 4);
  // 255 is the largest count one byte can hold, so the whole column fits in a single run with
  // nothing skipped.
  for (int z = 0; z < 255; ++z) tall.voxels[tall.index(0, 0, z)] = {7, 9, 1};
  m.sections.push_back(tall);
  // A section of height 0 has columns but no voxels, and must survive the round trip with an empty
  // array.
  m.sections.push_back(qv7fixtures::test_section("flat", 3, 3, 0, 2));
  return m;
}

// Counts back from the end of the file, so the body length need not be known. With two sections,
// section 0 starts 184 bytes before the end and section 1 starts 92 before it.
size_t tailer_at(const std::vector<uint8_t>& bytes, size_t sections, size_t i) {
  return bytes.size() - (sections - i) * kTailer;
}

}  // namespace

TEST(Vxl, SectionsDecodeToWhatWasWrittenInBothNormalModes) {
  const VxlModel m = test_model();
  const std::vector<uint8_t> bytes = qv7fixtures::write_vxl(m);
  for (const VxlModel& back : {load_vxl(bytes), load_vxl(bytes.data(), bytes.size())}) {
    EXPECT_EQ(back.remap_start, 16);
    EXPECT_EQ(back.remap_end, 31);
    EXPECT_EQ(back.palette, m.palette);
    ASSERT_EQ(back.sections.size(), m.sections.size());
    for (size_t i = 0; i < m.sections.size(); ++i) {
      const VxlSection& a = m.sections[i];
      const VxlSection& b = back.sections[i];
      EXPECT_EQ(b.name, a.name);
      EXPECT_EQ(b.xsize, a.xsize);
      EXPECT_EQ(b.ysize, a.ysize);
      EXPECT_EQ(b.zsize, a.zsize);
      EXPECT_EQ(b.scale, a.scale);
      EXPECT_EQ(b.transform, a.transform);
      EXPECT_EQ(b.min_bounds, a.min_bounds);
      EXPECT_EQ(b.max_bounds, a.max_bounds);
      EXPECT_EQ(b.normal_mode, a.normal_mode);
      // The sizes must match before the loop below indexes both arrays.
      ASSERT_EQ(b.voxels.size(), a.voxels.size()) << a.name;
      for (size_t v = 0; v < a.voxels.size(); ++v) {
        ASSERT_EQ(b.voxels[v].filled, a.voxels[v].filled) << a.name << " cell " << v;
        ASSERT_EQ(b.voxels[v].color, a.voxels[v].color) << a.name << " cell " << v;
        ASSERT_EQ(b.voxels[v].normal, a.voxels[v].normal) << a.name << " cell " << v;
      }
    }
  }
}

// Bytes laid out by hand, so that the column order, the run layout and the cell index are
// checked against the file format rather than against the writer.
TEST(Vxl, HandMadeSectionLandsInTheRightCells) {
  std::vector<uint8_t> b(kHeader, 0);
  // The text has 15 characters, so copying 16 bytes takes its terminating zero as well.
  std::memcpy(b.data(), "Voxel Animation", 16);
  set32(b, 16, 1);
  // The section count at byte 20 and the tailer count at byte 24 must agree. The body size at byte
  // 28 is filled in once the body is complete.
  set32(b, 20, 1);
  set32(b, 24, 1);
  std::vector<uint8_t> head(kSectionHeader, 0);
  std::memcpy(head.data(), "hand", 4);
  b.insert(b.end(), head.begin(), head.end());
  // x 2, y 3, z 4: six columns; only column (x 1, y 2), the sixth, holds voxels.
  std::vector<uint8_t> body(6 * 4 * 2, 0xFF);
  // The column number is y * xsize + x, here 2 * 2 + 1 = 5.
  set32(body, 5 * 4, 0);  // start of column 5 at offset 0 of the run data
  // A run is a skip, a voxel count, a colour and normal pair per voxel, and the count again. Here
  // z goes 0 + 1 + 2 + 1 = 4, exactly the section height, which is what ends the column. The
  // voxels lie at z 1 and 2.
  const std::vector<uint8_t> runs = {1, 2, 10, 20, 11, 21, 2, 1, 0, 0};  // skip 1, two voxels; skip 1, none
  body.insert(body.end(), runs.begin(), runs.end());
  set32(b, 28, uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  std::vector<uint8_t> t(kTailer, 0);
  // The first three tailer fields are offsets from the start of the body: starts at 0, ends at 24,
  // run data at 48.
  set32(t, 0, 0);
  set32(t, 4, 24);
  set32(t, 8, 48);
  setf32(t, 12, 0.5f);
  setf32(t, 64, -1.0f);
  setf32(t, 76, 2.0f);
  // The three dimensions are single bytes at 88 to 90, followed by the normal mode.
  t[88] = 2, t[89] = 3, t[90] = 4, t[91] = 2;
  b.insert(b.end(), t.begin(), t.end());

  const VxlModel m = load_vxl(b);
  ASSERT_EQ(m.sections.size(), 1u);
  const VxlSection& s = m.sections[0];
  EXPECT_EQ(s.name, "hand");
  EXPECT_EQ(s.scale, 0.5f);
  EXPECT_EQ(s.min_bounds[0], -1.0f);
  EXPECT_EQ(s.max_bounds[0], 2.0f);
  EXPECT_EQ(s.normal_mode, 2);
  ASSERT_EQ(s.voxels.size(), 24u);
  int filled = 0;
  for (const auto& v : s.voxels) filled += v.filled;
  EXPECT_EQ(filled, 2);
  // (z * ysize + y) * xsize + x
  EXPECT_EQ(s.voxels[(1 * 3 + 2) * 2 + 1].color, 10);
  // z 1 gives cell (1 * 3 + 2) * 2 + 1 = 11, and z 2 gives cell 17.
  EXPECT_EQ(s.voxels[(1 * 3 + 2) * 2 + 1].normal, 20);
  EXPECT_EQ(s.voxels[(2 * 3 + 2) * 2 + 1].color, 11);
  EXPECT_EQ(s.voxels[(2 * 3 + 2) * 2 + 1].filled, 1);
}

TEST(Vxl, ModelWithoutSections) {
  const VxlModel empty;
  const VxlModel back = load_vxl(qv7fixtures::write_vxl(empty));
  EXPECT_TRUE(back.sections.empty());
}

TEST(Vxl, DamagedFilesAreRejected) {
  VxlModel m;
  m.sections.push_back(qv7fixtures::test_section("a", 6, 5, 8, 4));
  m.sections.push_back(qv7fixtures::test_section("b", 4, 4, 4, 2));
  const std::vector<uint8_t> good = qv7fixtures::write_vxl(m);
  const size_t t0 = tailer_at(good, 2, 0);
  const size_t t1 = tailer_at(good, 2, 1);
  // The body begins at 802 + 2 * 28 = 858, and its first four bytes are the start offset of the
  // first section's first column.
  const size_t body = kHeader + 2 * kSectionHeader;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::string error;
  };
  // The huge section count is written to both count fields, so that the mismatch check cannot
  // answer first. The negative column offset is -16 because -1 would simply mean an empty column.
  // The grown section claims 255 * 1 columns, whose 1020-byte start table no longer fits the body.
  const Case cases[] = {
      {"short header", [](auto& b) { b.resize(801); }, "vxl: truncated header"},
      {"bad magic", [](auto& b) { b[0] = 'v'; }, "vxl: bad magic"},
      {"section count huge", [](auto& b) { set32(b, 20, 0x10000000), set32(b, 24, 0x10000000); },
       "vxl: implausible section count 268435456"},
      {"tailer count differs", [](auto& b) { set32(b, 24, 1); }, "vxl: section and tailer counts differ"},
      {"section headers cut", [](auto& b) { b.resize(kHeader + 30); }, "vxl: truncated section headers"},
      {"body cut", [](auto& b) { set32(b, 28, uint32_t(b.size())); }, "vxl: truncated body"},
      {"tailers cut", [](auto& b) { b.pop_back(); }, "vxl: truncated section tailers"},
      {"scale NaN", [&](auto& b) { setf32(b, t0 + 12, nan); }, "vxl: implausible scale"},
      {"scale infinite", [&](auto& b) { setf32(b, t1 + 12, -inf); }, "vxl: implausible scale"},
      {"bound NaN", [&](auto& b) { setf32(b, t0 + 64 + 4, nan); }, "vxl: implausible bounds"},
      {"bound infinite", [&](auto& b) { setf32(b, t1 + 76 + 8, inf); }, "vxl: implausible bounds"},
      {"bound huge", [&](auto& b) { setf32(b, t0 + 76, 1e30f); }, "vxl: implausible bounds"},
      {"start table outside", [&](auto& b) { set32(b, t1, 0x7FFFFFF0); }, "vxl: column tables outside the body"},
      {"run data outside", [&](auto& b) { set32(b, t1 + 8, 0x7FFFFFF0); }, "vxl: column tables outside the body"},
      {"column offset negative", [&](auto& b) { set32(b, body, 0xFFFFFFF0); }, "vxl: bad column offset"},
      {"column offset past the body", [&](auto& b) { set32(b, body, 0x00FFFFF0); }, "vxl: truncated span data"},
      {"grown section", [&](auto& b) { b[t0 + 88] = 255, b[t0 + 89] = 1; }, "vxl: column tables outside the body"},
      {"normal mode 0", [&](auto& b) { b[t0 + 91] = 0; }, "vxl: bad normal mode 0"},
      {"normal mode 3", [&](auto& b) { b[t1 + 91] = 3; }, "vxl: bad normal mode 3"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(error_of([&] { load_vxl(bytes); }), c.error) << c.name;
  }
}

TEST(Vxl, RunsMustStayInsideTheirColumn) {
  // A 1 by 1 by 4 section whose single column is given by `runs`.
  const auto file = [](std::vector<uint8_t> runs) {
    VxlModel m;
    m.sections.push_back(qv7fixtures::test_section("c", 1, 1, 4, 4));
    std::vector<uint8_t> b = qv7fixtures::write_vxl(m);
    const size_t body = kHeader + kSectionHeader;
    const size_t spans = body + 8;
    // Replaces the writer's run data and leaves the tailer as the last 92 bytes. A single column
    // has two 4-byte table entries, so its runs start 8 bytes into the body.
    b.erase(b.begin() + long(spans), b.end() - long(kTailer));
    b.insert(b.begin() + long(spans), runs.begin(), runs.end());
    // The body size must follow the new run length, or the loader would look for the tailer in the
    // wrong place.
    set32(b, 28, uint32_t(8 + runs.size()));
    set32(b, body, 0);
    return b;
  };
  // Skipping 3 and filling 2 reaches 5 in a column of height 4.
  EXPECT_EQ(error_of([&] { load_vxl(file({3, 2, 1, 1, 1, 1, 2})); }), "vxl: span overruns column");
  EXPECT_EQ(error_of([&] { load_vxl(file({9, 0, 0})); }), "vxl: span overruns column");
  // Two voxels need four bytes plus the closing count, but only three bytes are left.
  EXPECT_EQ(error_of([&] { load_vxl(file({0, 2, 1, 1, 1})); }), "vxl: truncated span data");
  EXPECT_EQ(error_of([&] { load_vxl(file({0, 1, 1, 1, 1, 0})); }), "vxl: truncated span data");  // column never ends
  // One voxel and a skip of 3 add up to 4, so the column ends exactly at its height.
  EXPECT_EQ(error_of([&] { load_vxl(file({0, 1, 1, 1, 1, 3, 0, 0})); }), "<no error>");
  // A run that skips nothing and fills nothing would let a column walk the whole body.
  EXPECT_EQ(error_of([&] { load_vxl(file({0, 0, 0, 0, 1, 1, 1, 1, 3, 0, 0})); }), "vxl: empty span");
  // A run without voxels is allowed when it skips something, because z still advances: 1 + 1 + 2 =
  // 4.
  EXPECT_EQ(error_of([&] { load_vxl(file({1, 0, 0, 0, 1, 1, 1, 1, 2, 0, 0})); }), "<no error>");
}

// Every column of a section pointing at one long chain of runs that make no progress: the
// load walked that chain once per column.
TEST(Vxl, StalledRunsAreRejected) {
  EXPECT_EQ(error_of([&] { load_vxl(qv7fixtures::write_vxl_stalled(1, 8, 4, 50)); }), "vxl: empty span");
  // The same layout with no stalled runs loads, which shows that the stall alone caused the
  // refusal above.
  const VxlModel m = load_vxl(qv7fixtures::write_vxl_stalled(1, 8, 4, 0));
  ASSERT_EQ(m.sections.size(), 1u);
  EXPECT_EQ(m.sections[0].voxels[m.sections[0].index(3, 2, 0)].color, 5);
}

// Sections sharing one column table multiply the walk by the section count without making
// the file any larger; their tables must fit the body side by side.
TEST(Vxl, SectionsSharingOneColumnTableAreRejected) {
  // Differs from the accepted file above only in having 8 sections instead of 1. Each table fits
  // the body by itself, but their combined size does not.
  EXPECT_EQ(error_of([&] { load_vxl(qv7fixtures::write_vxl_stalled(8, 8, 4, 0)); }),
            "vxl: column tables exceed the body");
}

TEST(Vxl, NormalsPastTheirTableAreKeptForTheRasterizer) {
  VxlModel m;
  m.sections.push_back(qv7fixtures::empty_section("small", 1, 1, 3, 2));
  m.sections.push_back(qv7fixtures::empty_section("large", 1, 1, 3, 4));
  const uint8_t normals[3] = {0, 35, 200};
  // The same values as written: the loader neither clamps nor replaces an index beyond the mode's
  // table. Mode 2 has 36 normals, so 35 is the last valid index and 200 lies outside.
  const uint8_t small_back[3] = {0, 35, 200};
  for (auto& s : m.sections)
    for (int z = 0; z < 3; ++z) s.voxels[s.index(0, 0, z)] = {9, normals[z], 1};
  // Mode 4 has 244 normals, so 253 is past its table too.
  m.sections[1].voxels[m.sections[1].index(0, 0, 1)].normal = 253;
  const VxlModel back = load_vxl(qv7fixtures::write_vxl(m));
  // In a 1 by 1 section the cell index is simply z.
  for (int z = 0; z < 3; ++z) EXPECT_EQ(back.sections[0].voxels[size_t(z)].normal, small_back[z]) << z;
  EXPECT_EQ(back.sections[1].voxels[1].normal, 253);
  EXPECT_EQ(back.sections[1].voxels[2].normal, 200);
  EXPECT_EQ(qv7assets::vxl_normal_count(2), 36);
  EXPECT_EQ(qv7assets::vxl_normal_count(4), 244);
  // A mode with no table has a count of 0.
  EXPECT_EQ(qv7assets::vxl_normal_count(3), 0);
}

TEST(Vxl, ModelsAskingForTooManyCellsAreRefusedBeforeAllocating) {
  // Three 255 by 255 by 255 sections sharing one table of empty columns: 50 million cells
  // from a file of a quarter megabyte.
  VxlModel m;
  std::vector<uint8_t> b = qv7fixtures::write_vxl(m);
  // Keeps only the writer's valid header, after which the section headers, body and tailers are
  // added by hand.
  b.resize(kHeader);
  set32(b, 20, 3);
  set32(b, 24, 3);
  b.insert(b.end(), 3 * kSectionHeader, 0);
  // One start entry for each of the 255 * 255 columns, 260100 bytes. Filled with 0xFF, it makes
  // every column empty, so no run data is needed.
  const size_t table = 255 * 255 * 4;
  set32(b, 28, uint32_t(table));
  b.insert(b.end(), table, 0xFF);
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> t(kTailer, 0);
    set32(t, 8, uint32_t(table));
    t[88] = t[89] = t[90] = 255;
    t[91] = 4;
    b.insert(b.end(), t.begin(), t.end());
  }
  // Three sections ask for 3 * 16581375 = 49744125 cells. They also share a table, which is an
  // error of its own, so this message shows that the cell limit is checked first.
  EXPECT_EQ(error_of([&] { load_vxl(b); }), "vxl: model too large");
  // Two of them, each with its own table, are within the limit.
  b.resize(kHeader);
  set32(b, 20, 2);
  set32(b, 24, 2);
  b.insert(b.end(), 2 * kSectionHeader, 0);
  set32(b, 28, uint32_t(2 * table));
  b.insert(b.end(), 2 * table, 0xFF);
  for (uint32_t i = 0; i < 2; ++i) {
    std::vector<uint8_t> t(kTailer, 0);
    // The tables lie side by side, at 0 and 260100, because sharing one would be refused. The run
    // data offset points to the end of the body, where nothing has to be read.
    set32(t, 0, uint32_t(i * table));
    set32(t, 8, uint32_t(2 * table));
    t[88] = t[89] = t[90] = 255;
    t[91] = 4;
    b.insert(b.end(), t.begin(), t.end());
  }
  // Two sections make 33162750 cells, so the limit lies between this and the three-section total.
  EXPECT_EQ(error_of([&] { load_vxl(b); }), "<no error>");
}
