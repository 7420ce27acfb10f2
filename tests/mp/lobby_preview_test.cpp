/*
 * Builds small INI map texts, runs them through skp::decode_preview and checks the size and pixels
 * that come back; a last table covers skp::fmt_d. ramp supplies known RGB bytes, pack_text turns
 * them into a PreviewPack section, and decode gathers the results in one struct. The size and the
 * picture are judged separately, so a text can yield a usable size and no pixels.
 */
#include <gtest/gtest.h>

#include "mp/lobby_preview.h"
#include "tests/fixtures/base64_encoder.h"
#include "tests/fixtures/mappack_writer.h"

namespace lobby_preview_test {

using namespace qv7engine;

// Byte i is (7i + 1) mod 256, giving 1, 8, 15 and so on, so neighbouring bytes differ and a
// swapped channel or shifted pixel shows up.
std::vector<uint8_t> ramp(size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 7 + 1);
  return out;
}

std::string pack_text(const std::vector<uint8_t>& raw, size_t line_length = 70) {
  return qv7fixtures::packed_section("PreviewPack", qv7fixtures::pack_chunks(raw, qv7assets::MapPackCodec::Lzo1x),
                                     line_length);
}

// The size starts at -1 so that an expected 0 proves the decoder wrote it.
struct Decoded {
  int w = -1, h = -1;
  std::vector<uint8_t> px;
};

Decoded decode(const std::string& text) {
  Decoded d;
  skp::decode_preview(text, d.w, d.h, d.px);
  return d;
}

// Three bytes per pixel go in and four come out: 4 * 2 * 3 = 24 becomes 4 * 2 * 4 = 32, with the
// fourth byte set to 255.
TEST(LobbyPreview, FourByTwoFromTwentyFourBytes) {
  const std::vector<uint8_t> raw = ramp(24);
  const Decoded d = decode("[Basic]\nName=x\n[Preview]\nSize=0,0,4,2\n" + pack_text(raw));
  EXPECT_EQ(d.w, 4);
  EXPECT_EQ(d.h, 2);
  ASSERT_EQ(d.px.size(), 32u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(d.px[i * 4], raw[i * 3]);
    EXPECT_EQ(d.px[i * 4 + 1], raw[i * 3 + 1]);
    EXPECT_EQ(d.px[i * 4 + 2], raw[i * 3 + 2]);
    EXPECT_EQ(d.px[i * 4 + 3], 255);
  }
}

// A well-formed Size is reported as written, even when negative or huge, while a missing or
// three-number one gives 0 by 0. The 1025 by 1 case needs 3075 bytes and gets 4000, so its width
// is what rejects it, not a lack of data.
TEST(LobbyPreview, PicturesThatDoNotDecodeKeepTheSize) {
  struct Case {
    const char* why;
    std::string text;
    int w, h;
  } cases[] = {
      {"23 bytes", "[Preview]\nSize=0,0,4,2\n" + pack_text(ramp(23)), 4, 2},
      {"three numbers", "[Preview]\nSize=0,4,2\n" + pack_text(ramp(24)), 0, 0},
      {"no pack", "[Preview]\nSize=0,0,4,2\n", 4, 2},
      {"not base64", "[Preview]\nSize=0,0,4,2\n[PreviewPack]\n1=@@@@\n", 4, 2},
      {"cut chunk", "[Preview]\nSize=0,0,4,2\n[PreviewPack]\n1=" + qv7fixtures::base64_encode({40, 0, 24, 0, 1, 2}) + "\n", 4, 2},
      {"gigantic", "[Preview]\nSize=0,0,2000000000,2000000000\n" + pack_text(ramp(24)), 2000000000, 2000000000},
      {"too wide", "[Preview]\nSize=0,0,1025,1\n" + pack_text(ramp(4000)), 1025, 1},
      {"negative", "[Preview]\nSize=0,0,-4,2\n" + pack_text(ramp(24)), -4, 2},
      {"no preview", "[Map]\nTheater=SNOW\n", 0, 0},
      {"size elsewhere", "[Map]\nSize=0,0,4,2\n" + pack_text(ramp(24)), 0, 0},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.text);
    EXPECT_EQ(d.w, c.w) << c.why;
    EXPECT_EQ(d.h, c.h) << c.why;
    EXPECT_TRUE(d.px.empty()) << c.why;
  }
}

TEST(LobbyPreview, LargestAcceptedPictureDecodes) {
  const Decoded d = decode("[Preview]\nSize=0,0,1024,2\n" + pack_text(ramp(1024 * 2 * 3)));
  EXPECT_EQ(d.px.size(), 1024u * 2 * 4);
}

// The data has 100 bytes where 6 * 5 * 3 = 90 are needed, so a surplus must be tolerated. Neither
// the first two Size numbers nor letter case, trailing blanks or CRLF may change the pixels, and
// the last of two Size lines wins.
TEST(LobbyPreview, SplitLinesCaseAndLineEndsDecodeTheSame) {
  const std::vector<uint8_t> raw = ramp(6 * 5 * 3 + 10);
  const Decoded plain = decode("[Preview]\nSize=0,0,6,5\n" + pack_text(raw));
  ASSERT_EQ(plain.px.size(), 6u * 5 * 4);
  std::string messy = "[preview]  \r\nsize=1,1,6,5 \r\n";
  const std::string pack = pack_text(raw, 9);
  size_t pos = 0;
  while (pos < pack.size()) {
    size_t end = pack.find('\n', pos);
    if (end == std::string::npos) end = pack.size();
    messy += pack.substr(pos, end - pos) + "  \r\n";
    pos = end + 1;
  }
  const Decoded d = decode(messy);
  EXPECT_EQ(d.px, plain.px);
  const Decoded later = decode("[Preview]\nSize=0,0,1,1\nSize=0,0,6,5\n" + pack_text(raw));
  EXPECT_EQ(later.px, plain.px);
}

// A failure does not clear px, so a caller that reuses a buffer cannot detect it by testing for
// empty.
TEST(LobbyPreview, FailedPictureLeavesTheBufferAsItWas) {
  int w = 0, h = 0;
  std::vector<uint8_t> px{9, 9};
  skp::decode_preview("[Preview]\nSize=0,0,4,2\n[PreviewPack]\n1=###\n", w, h, px);
  EXPECT_EQ(px, (std::vector<uint8_t>{9, 9}));
}

TEST(LobbyPreview, FmtDTable) {
  const std::string too_small =
      "This map has a %d player max. The max includes human and computer players.";
  EXPECT_EQ(skp::fmt_d(too_small, 4), "This map has a 4 player max. The max includes human and computer players.");
  EXPECT_EQ(skp::fmt_d("no placeholder", 3), "no placeholder");
  EXPECT_EQ(skp::fmt_d("%d and %d", 7), "7 and %d");
  EXPECT_EQ(skp::fmt_d("at %d", -12), "at -12");
  // There is no escape for a percent sign: the first "%d" is found at index 1, and the percent
  // sign before it stays.
  EXPECT_EQ(skp::fmt_d("%%d", 1), "%1");
}

}  // namespace lobby_preview_test
