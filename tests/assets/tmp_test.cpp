/*
 * Builds isometric tile templates in memory with a fixture writer, loads them through TmpFile and
 * compares the result with the source cells. The file layout the tests rely on is a 16-byte
 * header, one 4-byte offset per cell, then a 52-byte image header followed by the diamond's
 * pixels. Tests that need a damaged or unusual file patch bytes at offsets worked out from that
 * layout. Rejected files are told apart by their exact error text, which load_error turns into a
 * string.
 */
#include "assets/tmp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/fixtures/tmp_writer.h"
#include "tests/fixtures/le_bytes.h"

namespace tmp_test {

using qv7assets::TmpFile;
using qv7fixtures::TmpSource;

TmpFile load(const std::vector<uint8_t>& b) { return TmpFile::load(b.data(), b.size()); }

// Returns the message of a std::runtime_error. Another exception type is not caught here and fails
// the test by itself. The "no error" result matches none of the expected messages, so a bad file
// that loads still fails its case.
std::string load_error(const std::vector<uint8_t>& b) {
  try {
    load(b);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(Tmp, DecodesWhatTheWriterStored) {
  TmpSource src = qv7fixtures::sample_tmp(3, 2);
  src.cells[4].reset();  // one cell without image
  const TmpFile t = load(qv7fixtures::make_tmp(src));
  EXPECT_EQ(t.block_cols(), 3);
  EXPECT_EQ(t.block_rows(), 2);
  EXPECT_EQ(t.cell_count(), 6);
  EXPECT_EQ(t.pixel_width(), 60);
  EXPECT_EQ(t.pixel_height(), 30);

  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // A cell without an image is a normal state, not an error: the header is null and both
    // decoders give an empty image. The continue matters because the source cell is an empty
    // optional and must not be dereferenced below.
    if (!src.cells[static_cast<size_t>(i)]) {
      EXPECT_EQ(t.image_header(i), nullptr);
      EXPECT_EQ(t.decode(i).width, 0);
      EXPECT_TRUE(t.decode(i).pixels.empty());
      EXPECT_FALSE(t.has_extra(i));
      EXPECT_EQ(t.decode_extra(i).width, 0);
      continue;
    }
    const auto& c = *src.cells[static_cast<size_t>(i)];
    const auto* h = t.image_header(i);
    // This has to be ASSERT, since the following lines dereference h.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->height, c.header.height);
    EXPECT_EQ(h->terrain_type, c.header.terrain_type);
    EXPECT_EQ(h->ramp_type, c.header.ramp_type);
    EXPECT_EQ(0, std::memcmp(h->radar_left, c.header.radar_left, 3));
    EXPECT_EQ(0, std::memcmp(h->radar_right, c.header.radar_right, 3));
    EXPECT_EQ(t.tile_x(i), c.header.x);
    EXPECT_EQ(t.tile_y(i), c.header.y);

    const auto img = t.decode(i);
    ASSERT_EQ(img.width, 60);
    ASSERT_EQ(img.height, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) {
        const size_t p = static_cast<size_t>(y * 60 + x);
        // Only pixels inside the diamond are stored in the file, so whatever the source image
        // holds in the corners is lost and must come back as 0.
        const uint8_t want = qv7fixtures::in_tmp_diamond(x, y, 60, 30) ? c.image[p] : 0;
        ASSERT_EQ(img.pixels[p], want) << x << "," << y;
      }

    EXPECT_EQ(t.has_extra(i), !c.extra.empty());
    const auto extra = t.decode_extra(i);
    if (c.extra.empty()) {
      EXPECT_EQ(extra.width, 0);
      EXPECT_EQ(extra.height, 0);
    } else {
      EXPECT_EQ(extra.width, c.header.extra_width);
      EXPECT_EQ(extra.height, c.header.extra_height);
      EXPECT_EQ(extra.pixels, c.extra);
      EXPECT_EQ(t.extra_x(i), c.header.extra_x);
      EXPECT_EQ(t.extra_y(i), c.header.extra_y);
    }
  }
}

TEST(Tmp, DiamondHoldsHalfTheCellAndTouchesEveryEdge) {
  int stored = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) stored += qv7fixtures::in_tmp_diamond(x, y, 60, 30);
  // The full rectangle is 60 * 30 = 1800 pixels, and the file stores half of it. The offsets used
  // in the other tests count on these 900 bytes per image.
  EXPECT_EQ(stored, 900);
  EXPECT_TRUE(qv7fixtures::in_tmp_diamond(28, 0, 60, 30));
  EXPECT_TRUE(qv7fixtures::in_tmp_diamond(31, 0, 60, 30));
  EXPECT_FALSE(qv7fixtures::in_tmp_diamond(27, 0, 60, 30));
  // Row 14 reaches both side edges, while row 15 has already drawn in from the left.
  EXPECT_TRUE(qv7fixtures::in_tmp_diamond(0, 14, 60, 30));
  EXPECT_TRUE(qv7fixtures::in_tmp_diamond(59, 14, 60, 30));
  EXPECT_FALSE(qv7fixtures::in_tmp_diamond(0, 15, 60, 30));
}

TEST(Tmp, RampTypeIsByte42OfTheImageHeader) {
  auto bytes = qv7fixtures::make_tmp(qv7fixtures::sample_tmp(1, 1));
  // With one cell the index is a single 4-byte entry, so the image header starts at byte 20.
  const size_t header_at = 16 + 4;
  bytes[header_at + 40] = 3;
  bytes[header_at + 41] = 0x9A;
  bytes[header_at + 42] = 17;
  const TmpFile t = load(bytes);
  EXPECT_EQ(t.image_header(0)->height, 3);
  // Only the low four bits are compared: 0x9A & 15 is 0xA.
  EXPECT_EQ(t.image_header(0)->terrain_type & 15, 0xA);
  EXPECT_EQ(t.image_header(0)->ramp_type, 17);
}

TEST(Tmp, ATemplateWithoutAnyImageLoadsWithEmptyCells) {
  qv7fixtures::TmpSource src;
  src.cols = 2;
  src.rows = 2;
  // Cells small enough for the file to hold a diamond's worth of bytes.
  src.cell_width = 8;
  // An 8 by 4 diamond takes 16 bytes, and the header and four index entries alone make 32. A 60 by
  // 30 cell would ask for 900.
  src.cell_height = 4;
  src.cells.assign(4, std::nullopt);
  const TmpFile t = load(qv7fixtures::make_tmp(src));
  ASSERT_EQ(t.cell_count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.image_header(i), nullptr) << i;
}

TEST(Tmp, IndexOutsideTheTemplateThrows) {
  const TmpFile t = load(qv7fixtures::make_tmp(qv7fixtures::sample_tmp(2, 2)));
  // A 2 by 2 template has cells 0 to 3, so 4 is the first index past the end and -1 the last one
  // before the start.
  for (int bad : {-1, 4, 1000}) {
    try {
      t.image_header(bad);
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // other indexes are still tried.
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "tmp: tile index out of range: " + std::to_string(bad));
    }
    EXPECT_THROW(t.decode(bad), std::runtime_error);
    EXPECT_THROW(t.decode_extra(bad), std::runtime_error);
    EXPECT_THROW(t.has_extra(bad), std::runtime_error);
    EXPECT_THROW(t.tile_x(bad), std::runtime_error);
  }
}

TEST(Tmp, ExtraFlagWithoutSizeMeansNoExtra) {
  TmpSource src = qv7fixtures::sample_tmp(1, 1);
  src.cells[0]->header.flags = qv7assets::kTmpHasExtra;
  src.cells[0]->header.extra_width = 0;
  auto bytes = qv7fixtures::make_tmp(src);
  // Byte 36 of the image header holds the flags. It is patched after writing so that the flag is
  // set in the file whatever the writer did with a zero-width extra image.
  bytes[20 + 36] = 1;  // the extra flag, with no extra image written
  const TmpFile t = load(bytes);
  EXPECT_FALSE(t.has_extra(0));
  EXPECT_EQ(t.decode_extra(0).width, 0);
}

TEST(Tmp, BadFilesAreTheReadersError) {
  const auto good = qv7fixtures::make_tmp(qv7fixtures::sample_tmp(2, 1));
  // Each case gets its own copy of the good file with one 32-bit field overwritten.
  auto patch = [&](size_t at, uint32_t v) {
    auto b = good;
    qv7fixtures::set32(b, at, v);
    return b;
  };
  // Header 16, two index entries 8, then the first cell's image header 52 and diamond 900 give
  // 976. This holds only while the first sample cell stores nothing after its diamond.
  const size_t second = 16 + 8 + 52 + 900;  // the second cell's image header
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string error;
  };
  // Columns sit at byte 0, rows at 4, cell width at 8 and cell height at 12. With 2 columns,
  // 0x7FFFFFFF rows make 4294967294 cells, which would wrap to -2 in a signed 32-bit product and
  // slip past a size check. The huge cell is exactly twice as wide as high, so the width rule
  // alone cannot reject it.
  const Case cases[] = {
      {"empty", {}, "tmp: truncated header"},
      {"negative columns", patch(0, 0xFFFFFFFF), "tmp: bad size -1x1"},
      {"index past the end", patch(0, 100000), "tmp: truncated cell index"},
      {"columns times rows overflow", patch(4, 0x7FFFFFFF), "tmp: truncated cell index"},
      {"zero cell size", patch(12, 0), "tmp: bad cell size 60x0"},
      {"not twice as wide", patch(8, 61), "tmp: bad cell size 61x30"},
      {"odd height", patch(8, 62), "tmp: bad cell size 62x30"},
      {"huge cell", [&] { auto b = patch(8, 0x40000000); for (int i = 0; i < 4; ++i) b[12 + i] = "\0\0\0\x20"[i]; return b; }(),
       "tmp: bad cell size 1073741824x536870912"},
      {"image offset past the end", patch(16, static_cast<uint32_t>(good.size())), "tmp: image 0 out of range"},
      {"image cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(second + 100)),
       "tmp: image 1 out of range"},
      {"extra past the end", patch(second + 32, 10000), "tmp: extra image 1 out of range"},
      {"extra before the file", patch(second + 8, static_cast<uint32_t>(-100000)), "tmp: extra image 1 out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(load_error(c.bytes), c.error) << c.name;
}

// Every index entry naming one image: the image is decoded once and the cells share it. Entries
// a byte apart name images that overlap, each decoding the whole diamond again: refused.
TEST(Tmp, SharedImagesDecodeOnceAndOverlapsAreRefused) {
  const std::vector<uint8_t> shared = qv7fixtures::make_tmp_shared_image(20, 20, 60, 30, 0);
  const TmpFile t = TmpFile::load(shared.data(), shared.size());
  // Comparing addresses proves that the first and last of the 400 cells share one decoded image,
  // not merely equal pixels.
  EXPECT_EQ(&t.decode(0), &t.decode(399));
  EXPECT_EQ(t.decode(399).pixels[15 * 60 + 30], 9);
  EXPECT_EQ(t.decode(399).pixels[0], 0);
  const std::vector<uint8_t> overlapping = qv7fixtures::make_tmp_shared_image(20, 20, 60, 30, 1);
  // 400 separate diamonds of 900 bytes would expand to 360000 bytes from images lying one byte
  // apart, so the loader limits the total image size by the file size.
  EXPECT_EQ(load_error(overlapping), "tmp: images larger than the file");
}

}  // namespace tmp_test
