// The save file container: its layout, the checksum and the decoder's refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/save/save_file.h"

namespace save_file_test {

using qv7engine::save::Bytes;
using qv7engine::save::SaveFile;
using qv7engine::save::decode_save;
using qv7engine::save::encode_save;

// The three sections carry payloads of 4, 40 and 1 bytes. Tests below patch single bytes by
// position and count on these sizes and on AUDI being written last, so a change here has to be
// carried over to them.
SaveFile sample_file() {
  SaveFile f;
  f.description = "Base\nat dawn";
  f.map_file = "gorge.map";
  f.map_name = "gorge";
  f.map_width = 64;
  f.map_height = 48;
  f.map_cells = 3072;
  f.frame = 1500;
  f.saved_at = 1700000000;
  f.sections[qv7engine::save::kTagAudio] = {'x', '\n', '1', '\n'};
  f.sections[qv7engine::save::kTagWorld] = Bytes(40, 7);
  f.sections[qv7engine::save::kTagParticles] = {'p'};
  return f;
}

// 104 bytes is the whole file, head and trailer included. The head is the eight-byte magic, ending
// in a zero, and version 47 as four bytes, low byte first: 2F 00 00 00.
TEST(SaveFileContainer, AnEmptyFileIs104BytesAfterTheMagicAndVersion) {
  const Bytes bytes = encode_save(SaveFile{});
  ASSERT_EQ(bytes.size(), 104u);
  const Bytes head{'Q', 'V', '7', 'S', 'A', 'V', 'E', 0, 0x2F, 0, 0, 0};
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), head);
  SaveFile back;
  EXPECT_TRUE(decode_save(bytes, back, false));
  EXPECT_TRUE(back.sections.empty());
  EXPECT_EQ(back.version, 47);
}

TEST(SaveFileContainer, AFileDecodesToWhatWasEncodedWithTheDescriptionCleaned) {
  const SaveFile f = sample_file();
  SaveFile back;
  ASSERT_TRUE(decode_save(encode_save(f), back, false));
  SaveFile expected = f;
  expected.description = "Baseat dawn";
  EXPECT_EQ(back, expected);
  // Sections in ascending id order: PFX first.
  const Bytes bytes = encode_save(f);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_LT(text.find("PFX "), text.find("WRLD"));
  EXPECT_LT(text.find("WRLD"), text.find("AUDI"));
}

// A flip in the version field makes the file one of another version, which decodes without its
// sections and which no load accepts; any other flip fails the full decode.
TEST(SaveFileContainer, AnyFlippedByteFailsTheFullDecode) {
  const Bytes good = encode_save(sample_file());
  // The header blob starts at byte 20, after its eight-byte length at byte 12. Reading one byte of
  // that length is enough while the blob stays under 256 bytes.
  const std::size_t blob_end = 20 + good[12];
  for (std::size_t i = 0; i < good.size(); ++i) {
    Bytes bad = good;
    bad[i] ^= 0x01;
    SaveFile out;
    // Byte 8 turns from 47 into 46, and the decode succeeds although the trailer no longer
    // matches: for another version the checksum does not decide.
    if (i >= 8 && i < 12) {
      EXPECT_TRUE(decode_save(bad, out, false));
      EXPECT_NE(out.version, 47);
      EXPECT_TRUE(out.sections.empty());
      continue;
    }
    EXPECT_FALSE(decode_save(bad, out, false)) << "byte " << i;
    // With true as its last argument the decoder answers from the header, so damage to the section
    // count, the sections or the trailer goes unreported.
    if (i >= blob_end) {
      EXPECT_TRUE(decode_save(bad, out, true)) << "byte " << i;
    }
  }
}

TEST(SaveFileContainer, ACutFileFailsTheFullDecode) {
  const Bytes good = encode_save(sample_file());
  // Runs from no bytes at all to a file that lacks just the last byte of its trailer.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SaveFile out;
    EXPECT_FALSE(decode_save(Bytes(good.begin(), good.begin() + static_cast<long>(n)), out, false));
  }
}

TEST(SaveFileContainer, AnotherVersionDecodesWithNoSections) {
  Bytes bytes = encode_save(sample_file());
  bytes[8] = 48;
  SaveFile out;
  EXPECT_TRUE(decode_save(bytes, out, false));
  EXPECT_EQ(out.version, 48);
  EXPECT_TRUE(out.sections.empty());
  EXPECT_EQ(out.map_file, "gorge.map");
}

// Rebuilds a file from its parts with a fresh trailer, to show the decoder's own checks.
Bytes with_trailer(Bytes body) {
  // The body must come without a trailer, since the checksum covers all of it. It is appended low
  // byte first: 0xCBF43926 would give 26 39 F4 CB.
  const std::uint32_t crc = qv7engine::save::crc32(body.data(), body.size(), 0);
  for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return body;
}

TEST(SaveFileContainer, TheDecoderChecksTheLayoutBehindAMatchingChecksum) {
  const Bytes good = encode_save(sample_file());
  const Bytes body(good.begin(), good.end() - 4);
  SaveFile out;
  Bytes extra = body;
  extra.push_back(0);
  EXPECT_FALSE(decode_save(with_trailer(extra), out, false));
  // The last section's length runs past the end.
  Bytes overrun = body;
  // The body ends with AUDI's eight-byte length and four payload bytes, so this is the low byte of
  // that length. It goes from 4 to 5, one byte more than is left.
  overrun[overrun.size() - 4 - 8] = 5;
  EXPECT_FALSE(decode_save(with_trailer(overrun), out, false));
  // Two sections with one id: the later wins.
  Bytes twice = body;
  const std::size_t count_at = 20 + good[12];
  // The count has to rise from 3 to 4, or the appended section would be refused as extra bytes.
  twice[count_at] = 4;
  const Bytes again{'W', 'R', 'L', 'D', 1, 0, 0, 0, 0, 0, 0, 0, 9};
  twice.insert(twice.end(), again.begin(), again.end());
  ASSERT_TRUE(decode_save(with_trailer(twice), out, false));
  EXPECT_EQ(out.sections[qv7engine::save::kTagWorld], Bytes{9});
}

TEST(SaveFileContainer, Crc32IsTheStandardOneAndContinues) {
  const std::string check = "123456789";
  const auto* p = reinterpret_cast<const std::uint8_t*>(check.data());
  EXPECT_EQ(qv7engine::save::crc32(p, check.size(), 0), 0xCBF43926u);
  // The result for 1234 seeds the remaining 56789 and gives the value of a single pass.
  EXPECT_EQ(qv7engine::save::crc32(p + 4, 5, qv7engine::save::crc32(p, 4, 0)), 0xCBF43926u);
}

TEST(SaveFileContainer, DescriptionsAreCleaned) {
  using qv7engine::save::clean_description;
  EXPECT_EQ(clean_description("a\nb\tc"), "abc");
  EXPECT_EQ(clean_description(std::string(100, 'x')), std::string(80, 'x'));
  // Bytes below 0x20 are dropped with no space in their place, while 0x7F and the two bytes of a
  // UTF-8 letter stay.
  EXPECT_EQ(clean_description("\x01\x02\x1f"), "");
  EXPECT_EQ(clean_description("\x7f\xc3\xa9"), "\x7f\xc3\xa9");
}

TEST(SaveFileContainer, TheSceneRecordIs48BytesAndEightPerBuilding) {
  qv7engine::save::SceneSave s;
  s.opening_states = {3, 9};
  s.shown_credits = 1234.5;
  const Bytes bytes = qv7engine::save::to_bytes(s);
  EXPECT_EQ(bytes.size(), 48u + 16u);
  qv7engine::save::SceneSave back;
  EXPECT_TRUE(qv7engine::save::from_bytes(bytes, back));
  EXPECT_EQ(back, s);
}

TEST(SaveFileContainer, AParticleLineIsAlwaysAWholeLine) {
  using qv7engine::save::particle_line;
  EXPECT_EQ(particle_line("smoke", 1, 2.5, -3), "smoke 1.000 2.500 -3.000\n");
  // 1e300 alone has 301 digits before its point; even so the line must end in its one newline, or
  // the next line would run into it.
  const std::string long_line = particle_line(std::string(300, 'n'), 1e300, 0, 0);
  EXPECT_EQ(long_line.back(), '\n');
  EXPECT_EQ(long_line.find('\n'), long_line.size() - 1);
}

}  // namespace save_file_test
