#include "assets/shp.h"

#include <gtest/gtest.h>

#include <functional>

#include "assets/media_read.h"
#include "tests/assets/media_error_of.h"
#include "tests/fixtures/shp_writer.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::ShpFile;
using qv7fixtures::ShpFrameSpec;
using qv7fixtures::write_shp;
using qv7test::error_of;
using qv7fixtures::set16;
using qv7fixtures::set32;

namespace {

// A sprite-like pattern: clear borders, long clear runs (longer than one run byte holds when
// the frame is wide), and opaque spans of varied colours.
std::vector<uint8_t> pattern(int w, int h, int seed) {
  std::vector<uint8_t> px(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool clear = x < 2 || y == 0 || (x + y * 3 + seed) % 17 < 5 || (x > 20 && x < 290);
      px[size_t(y * w + x)] = clear ? 0 : uint8_t(1 + (x * 7 + y * 13 + seed) % 255);
    }
  return px;
}

ShpFrameSpec frame(int x, int y, int w, int h, uint8_t kind, int seed) {
  return {x, y, w, h, kind, pattern(w, h, seed)};
}

}  // namespace

TEST(Shp, EveryFrameKindDecodesToWhatWasWritten) {
  const std::vector<ShpFrameSpec> frames = {
      frame(3, 4, 17, 9, 0, 1),     frame(0, 0, 32, 32, 1, 2),  frame(5, 1, 23, 11, 2, 3),
      frame(2, 7, 31, 13, 3, 4),    frame(0, 0, 300, 3, 3, 5),  // clear runs longer than 255
      frame(0, 0, 1, 1, 3, 6),
  };
  const std::vector<uint8_t> bytes = write_shp(320, 48, frames);
  for (const ShpFile& shp : {ShpFile::load(bytes), ShpFile::load(bytes.data(), bytes.size())}) {
    EXPECT_EQ(shp.width(), 320);
    EXPECT_EQ(shp.height(), 48);
    ASSERT_EQ(shp.frame_count(), int(frames.size()));
    EXPECT_EQ(shp.bytes(), bytes);
    for (size_t i = 0; i < frames.size(); ++i) {
      const auto& info = shp.frame_info(int(i));
      EXPECT_EQ(info.x, frames[i].x);
      EXPECT_EQ(info.y, frames[i].y);
      EXPECT_EQ(info.width, frames[i].width);
      EXPECT_EQ(info.height, frames[i].height);
      EXPECT_EQ(shp.decode_indexed(int(i)), frames[i].pixels) << "frame " << i;
    }
  }
}

TEST(Shp, FramesWithoutDataAreClearOrEmpty) {
  const std::vector<uint8_t> bytes = write_shp(8, 8, {{1, 2, 4, 3, 3, {}}, {0, 0, 0, 0, 1, {}}});
  const ShpFile shp = ShpFile::load(bytes);
  EXPECT_EQ(shp.decode_indexed(0), std::vector<uint8_t>(12, 0));
  EXPECT_EQ(shp.frame_info(1).width, 0);
  EXPECT_TRUE(shp.decode_indexed(1).empty());
}

TEST(Shp, ShortLinesLeaveTheRestClearAndLongLinesAreCut) {
  // One 4 by 2 frame of each line kind: row 0 holds 2 pixels, row 1 holds 6.
  for (uint8_t kind : {uint8_t(2), uint8_t(3)}) {
    std::vector<uint8_t> bytes = write_shp(4, 2, {{0, 0, 4, 2, kind, std::vector<uint8_t>(8, 9)}});
    const size_t data = qv7assets::media::rd32(bytes.data() + 8 + 20);
    bytes.resize(data);
    for (uint8_t b : {4, 0, 5, 6, 8, 0, 1, 2, 3, 4, 5, 6}) bytes.push_back(b);
    const ShpFile shp = ShpFile::load(bytes);
    EXPECT_EQ(shp.decode_indexed(0), (std::vector<uint8_t>{5, 6, 0, 0, 1, 2, 3, 4})) << int(kind);
  }
}

TEST(Shp, FrameIndexOutOfRange) {
  const ShpFile shp = ShpFile::load(write_shp(4, 4, {frame(0, 0, 4, 4, 1, 0)}));
  for (int bad : {-1, 1, 1000}) {
    EXPECT_EQ(error_of([&] { shp.frame_info(bad); }), "shp: frame index out of range") << bad;
    EXPECT_EQ(error_of([&] { shp.decode_indexed(bad); }), "shp: frame index out of range") << bad;
  }
  const ShpFile empty;
  EXPECT_EQ(empty.frame_count(), 0);
  EXPECT_EQ(error_of([&] { empty.frame_info(0); }), "shp: frame index out of range");
}

TEST(Shp, DamagedFilesAreRejected) {
  const std::vector<uint8_t> good = write_shp(40, 40, {frame(0, 0, 10, 10, 1, 0), frame(0, 0, 10, 10, 3, 1)});
  const size_t h0 = 8, h1 = 8 + 24;
  const size_t data1 = qv7assets::media::rd32(good.data() + h1 + 20);
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* error;
  };
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "shp: too small"},
      {"7 bytes", [](auto& b) { b.resize(7); }, "shp: too small"},
      {"headers cut", [](auto& b) { b.resize(8 + 24 + 23); }, "shp: truncated frame headers"},
      {"frame count too high", [](auto& b) { b[6] = 200; }, "shp: truncated frame headers"},
      {"older format", [](auto& b) { b[0] = 2; }, "shp: bad header"},
      {"raw frame past end", [&](auto& b) { set32(b, h0 + 20, uint32_t(b.size() - 50)); }, "shp: truncated frame data"},
      {"line past end", [&](auto& b) { b.resize(data1 + 30); }, "shp: truncated frame data"},
      {"line length field cut", [&](auto& b) { b.resize(data1 + 1); }, "shp: truncated frame data"},
      {"line length below 2", [&](auto& b) { set32(b, data1, 1); }, "shp: bad line length"},
      {"offset far out", [&](auto& b) { b[h1 + 23] = 0x7F; }, "shp: truncated frame data"},
      {"unknown kind", [&](auto& b) { b[h1 + 8] = 4; }, "shp: unknown frame compression"},
      // 65535 by 65535 pixels asked by a 60-byte file: refused before anything is allocated.
      {"huge frame", [&](auto& b) { b[h1 + 4] = b[h1 + 5] = b[h1 + 6] = b[h1 + 7] = 0xFF; }, "shp: frame too large"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(error_of([&] { ShpFile::load(bytes); }), c.error) << c.name;
  }
}

// Frames reading one table of lines have it checked once; tables that overlap without being
// the same would be walked once per frame, so they are refused.
TEST(Shp, SharedLineTablesAreWalkedOnceAndOverlapsRefused) {
  const ShpFile shared = ShpFile::load(qv7fixtures::write_shp_shared_lines(400, 3, 300, 0));
  EXPECT_EQ(shared.frame_count(), 400);
  EXPECT_EQ(shared.decode_indexed(399), std::vector<uint8_t>(900, 0));
  EXPECT_EQ(error_of([] { ShpFile::load(qv7fixtures::write_shp_shared_lines(400, 3, 300, 1)); }),
            "shp: line tables overlap");
  // Two frames side by side in one table: no overlap.
  EXPECT_EQ(error_of([] { ShpFile::load(qv7fixtures::write_shp_shared_lines(2, 3, 300, 300)); }), "<no error>");
}

// A frame header without data can ask for a 16 megapixel clear frame; the frames of a file
// together decode to at most 256 pixels per byte of it.
TEST(Shp, FramesMustNotOutgrowTheFile) {
  const std::vector<qv7fixtures::ShpFrameSpec> huge(4, {0, 0, 4096, 4096, 1, {}});
  EXPECT_EQ(error_of([&] { ShpFile::load(write_shp(4096, 4096, huge)); }), "shp: frames too large for the file");
  // 104 bytes of file: 104 * 256 pixels pass, one more does not.
  const std::vector<qv7fixtures::ShpFrameSpec> fit = {{0, 0, 104, 128, 1, {}}, {0, 0, 104, 128, 1, {}},
                                                      {0, 0, 0, 0, 1, {}}, {0, 0, 0, 0, 1, {}}};
  std::vector<uint8_t> bytes = write_shp(200, 200, fit);
  ASSERT_EQ(bytes.size(), 104u);
  EXPECT_EQ(error_of([&] { ShpFile::load(bytes); }), "<no error>");
  set16(bytes, 8 + 2 * 24 + 4, 1);
  set16(bytes, 8 + 2 * 24 + 6, 1);
  EXPECT_EQ(error_of([&] { ShpFile::load(bytes); }), "shp: frames too large for the file");
}
