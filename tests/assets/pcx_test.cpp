/*
 * Checks decode_pcx against three sources: pictures from the fixture writer, the same files with
 * bytes changed, and files made by ImageMagick. The first two pin the run-length rules and the
 * error texts. The last goes through an external command and is skipped where that is not
 * installed.
 */
#include "assets/pcx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/pal_writer.h"
#include "tests/fixtures/pcx_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::decode_pcx;
using qv7assets::PcxImage;
using qv7test::error_of;

namespace {

// Every third row, from row 0, holds one value for 70 pixels at a time: 0xC3, then 0xF5, then 0x27
// after wrapping at 256. The first two have both top bits set, which marks a run count in PCX, so
// even a single such pixel must be written as a run. The other rows change from pixel to pixel.
std::vector<uint8_t> stripes(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[size_t(y * w + x)] = y % 3 == 0 ? uint8_t(x / 70 * 50 + 0xC3) : uint8_t((x * 7 + y * 13) % 256);
  return px;
}

}  // namespace

TEST(Pcx, DecodesWhatTheWriterMade) {
  // Odd width (padded lines), runs longer than 63 and literal bytes that need a run prefix.
  const qv7assets::Palette pal = qv7fixtures::test_palette();
  // 1, 63 and 201 need a pad byte a line and 2 does not. 63 is also the longest run one count can
  // hold, and 201 gives runs of 70, 70 and 61 pixels.
  for (int w : {1, 2, 63, 201}) {
    const std::vector<uint8_t> px = stripes(w, 7);
    const PcxImage img = decode_pcx(qv7fixtures::write_pcx(w, 7, px, pal));
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, 7);
    EXPECT_EQ(img.pixels, px) << w;
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(img.palette[size_t(i)].r, pal[size_t(i)].r);
      EXPECT_EQ(img.palette[size_t(i)].b, pal[size_t(i)].b);
      EXPECT_EQ(img.palette[size_t(i)].a, 255);
    }
  }
}

TEST(Pcx, RunsMayCrossLineEnds) {
  std::vector<uint8_t> bytes = qv7fixtures::write_pcx(3, 2, {9, 9, 9, 9, 9, 9}, qv7fixtures::test_palette());
  // Lines are 4 bytes (3 pixels and a pad byte): one run of 8 covers both lines.
  std::vector<uint8_t> body = {0xC8, 9};
  // Drops all between the 128-byte header and the last 769 bytes, which are the palette marker and
  // 768 colour bytes. 0xC8 in the new body is 0xC0 plus a count of 8.
  bytes.erase(bytes.begin() + 128, bytes.end() - 769);
  bytes.insert(bytes.begin() + 128, body.begin(), body.end());
  // Six pixels are expected from the eight decoded bytes, as the pad byte of each line is left
  // out.
  EXPECT_EQ(decode_pcx(bytes).pixels, std::vector<uint8_t>(6, 9));
}

TEST(Pcx, DamagedFilesAreRejected) {
  const std::vector<uint8_t> good = qv7fixtures::write_pcx(20, 10, stripes(20, 10), qv7fixtures::test_palette());
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* error;
  };
  // Offsets 4, 6, 8 and 10 hold xmin, ymin, xmax and ymax, and 66 the bytes per line, all 16-bit.
  // The maxima are inclusive: xmax 3999 means 4000 pixels. Cases that enlarge the picture raise
  // the bytes per line as well, or the line check would fire first. The last case leaves a lone
  // 0xC5, a run of five without its value byte.
  const Case cases[] = {
      {"short header", [](auto& b) { b.resize(127); }, "pcx: truncated header"},
      {"bad magic", [](auto& b) { b[0] = 0x0B; }, "pcx: bad magic"},
      {"not run-length", [](auto& b) { b[2] = 0; }, "pcx: unsupported encoding"},
      {"4 bits a pixel", [](auto& b) { b[3] = 4; }, "pcx: not an 8-bit one-plane picture"},
      {"3 planes", [](auto& b) { b[65] = 3; }, "pcx: not an 8-bit one-plane picture"},
      {"xmax below xmin", [&](auto& b) { qv7fixtures::set16(b, 4, 30); }, "pcx: bad dimensions"},
      {"ymax below ymin", [&](auto& b) { qv7fixtures::set16(b, 6, 30); }, "pcx: bad dimensions"},
      {"line shorter than width", [&](auto& b) { qv7fixtures::set16(b, 66, 19); }, "pcx: bytes per line below width"},
      {"huge picture", [&](auto& b) { qv7fixtures::set16(b, 8, 65534), qv7fixtures::set16(b, 10, 65534), qv7fixtures::set16(b, 66, 65535); },
       "pcx: picture too large"},
      // 4000 by 4000 from a few hundred bytes: refused before the pixels are allocated.
      {"size beyond the data", [&](auto& b) { qv7fixtures::set16(b, 8, 3999), qv7fixtures::set16(b, 10, 3999), qv7fixtures::set16(b, 66, 4000); },
       "pcx: truncated image data"},
      {"no palette marker", [](auto& b) { b[b.size() - 769] = 0; }, "pcx: missing 256-colour palette"},
      {"palette cut", [](auto& b) { b.pop_back(); }, "pcx: missing 256-colour palette"},
      {"image data cut", [](auto& b) { b.erase(b.begin() + 140, b.end() - 769); }, "pcx: truncated image data"},
      {"run count cut", [](auto& b) { b.erase(b.begin() + 128, b.end() - 769), b.insert(b.begin() + 128, 0xC5); },
       "pcx: truncated image data"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that damage does not add up.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(error_of([&] { decode_pcx(bytes); }), c.error) << c.name;
  }
}

// Pictures written by ImageMagick, an encoder no one here wrote, must decode to the colours
// of the source picture.
class PcxFromImageMagick : public ::testing::Test {
 protected:
  void SetUp() override {
    // Needs a POSIX shell for the redirection. A skip here also keeps the test body from running.
    if (std::system("convert -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick convert not installed";
    // A folder of its own: tests run as parallel processes, and a name made from the fixture's
    // address can repeat across them (a sanitizer's allocator hands out the same addresses).
    scratch_ = std::make_unique<qv7fixtures::ScratchDir>();
    dir_ = scratch_->path();
  }

  // Writes an RGB picture as PPM, converts it to a palette PCX and reads the result back.
  std::vector<uint8_t> convert(int w, int h, const std::vector<uint8_t>& rgb, const std::string& options) {
    const auto ppm = dir_ / "src.ppm";
    const auto pcx = dir_ / "out.pcx";
    {
      // The inner block closes the stream, so the whole picture is on disk before the command
      // reads it.
      std::ofstream out(ppm, std::ios::binary);
      out << "P6\n" << w << " " << h << "\n255\n";
      out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    }
    // The pcx: prefix sets the output format by name. The single quotes keep paths with spaces in
    // one piece.
    const std::string cmd = "convert '" + ppm.string() + "' " + options + " 'pcx:" + pcx.string() + "'";
    // A failed command is recorded but does not stop the helper; the bytes returned may then be
    // empty.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(pcx, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Created in SetUp and kept as a member, so the folder lasts as long as the test that uses its
  // files.
  std::unique_ptr<qv7fixtures::ScratchDir> scratch_;
  std::filesystem::path dir_;
};

namespace {

// A picture drawn from a generated 256-colour palette: colour bands (long runs) and noise.
std::vector<uint8_t> palette_picture(int w, int h) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The upper half has bands 40 pixels wide and the lower half changes at each pixel. A
      // picture one row high has no upper half, since 1 / 2 is 0.
      const int i = y < h / 2 ? (x / 40 * 37) % 256 : (x * 11 + y * 29) % 256;
      // All three channels derive from i, which is below 256, so the picture fits a 256-colour
      // palette without loss.
      rgb.push_back(uint8_t(i));
      rgb.push_back(uint8_t((i * 67 + 5) % 256));
      rgb.push_back(uint8_t(255 - i));
    }
  return rgb;
}

}  // namespace

TEST_F(PcxFromImageMagick, PalettePicturesDecodeToTheirSourceColours) {
  for (auto [w, h] : {std::pair{37, 11}, std::pair{250, 40}, std::pair{1, 1}}) {
    const std::vector<uint8_t> rgb = palette_picture(w, h);
    const PcxImage img = decode_pcx(convert(w, h, rgb, "-type Palette"));
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
      // Compared through the palette, because the encoder may number the colours in its own order.
      const auto& c = img.palette[img.pixels[i]];
      ASSERT_EQ(c.r, rgb[i * 3]) << w << "x" << h << " pixel " << i;
      ASSERT_EQ(c.g, rgb[i * 3 + 1]) << w << "x" << h << " pixel " << i;
      ASSERT_EQ(c.b, rgb[i * 3 + 2]) << w << "x" << h << " pixel " << i;
    }
  }
}

TEST_F(PcxFromImageMagick, TrueColourPicturesAreRefused) {
  std::vector<uint8_t> grey;
  // 64 grey pixels, from 0 to 252 in steps of 4. They would fit a palette, so it is the TrueColor
  // option that asks for three planes.
  for (int i = 0; i < 16 * 4; ++i) grey.insert(grey.end(), 3, uint8_t(i * 4));
  const std::vector<uint8_t> bytes = convert(16, 4, grey, "-type TrueColor");
  EXPECT_EQ(error_of([&] { decode_pcx(bytes); }), "pcx: not an 8-bit one-plane picture");
}
