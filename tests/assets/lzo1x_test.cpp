/*
 * Checks the LZO1X decoder on streams from the reference library's encoders and on streams written
 * out byte by byte, for the bytes it gives as well as the message it throws. The helpers at the
 * top tie the shared fixture templates to this decoder, in one form that lets the decoder choose
 * its way and one that forces it. A test builds a stream, decodes it into a buffer of a chosen
 * capacity and compares; a capacity one byte short or a cut stream turns good data into an error
 * case.
 */
#include "assets/lzo1x.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/assets/lz_fixture.h"
#include "tests/fixtures/ini_writer.h"
#include "tests/fixtures/lzo_encoder.h"
#include "tests/fixtures/sample_data.h"

namespace lzo1x_test {

using qv7assets::LzWay;
using qv7assettest::Bytes;
using qv7assettest::map_cells;
using ErrorCase = qv7assettest::LzErrorCase;
constexpr const auto& kWays = qv7assettest::kLzWays;

// The lambda lets the fixture call with four arguments or five: the form of the decoder is picked
// at the call, which a bare overloaded function name passed to a template would not allow.
constexpr auto kLzo1x = [](auto... a) { return qv7assets::lzo1x_decompress(a...); };

Bytes decode(const Bytes& src, size_t capacity) { return qv7assettest::lz_decoded(kLzo1x, src, capacity); }
Bytes decode(const Bytes& src, size_t capacity, LzWay way) {
  return qv7assettest::lz_decoded(kLzo1x, src, capacity, way);
}
std::string decode_error(const Bytes& src, size_t capacity) {
  return qv7assettest::lz_decode_error(kLzo1x, src, capacity);
}
std::string decode_error(const Bytes& src, size_t capacity, LzWay way) {
  return qv7assettest::lz_decode_error(kLzo1x, src, capacity, way);
}

// The generated text must be at least `size` bytes long: the copy takes that many from its start
// without a check.
Bytes rules_text(size_t size) {
  const std::string text = qv7fixtures::make_rules_text(size);
  return Bytes(text.begin(), text.begin() + long(size));
}

// A match instruction whose distance bits are all zero, which the format reads as the end and not
// as a copy.
const Bytes kEnd = {0x11, 0x00, 0x00};

Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::pair<std::string, Bytes>> sample_inputs() {
  Bytes text;
  const std::string phrase = "the quick brown fox jumps over the lazy dog; ";
  // Prefixes of 10 to 39 characters of a 45-character phrase, so the repeats come at changing
  // lengths and distances.
  for (int i = 0; i < 400; ++i) text.insert(text.end(), phrase.begin(), phrase.begin() + 10 + i % 30);
  Bytes far;  // repeats at distances beyond 16 KB, which need the far match form
  const Bytes block = qv7fixtures::random_bytes(20000, 9);
  // The second block starts 20000 + 3000 = 23000 bytes after the first, with filler from another
  // seed between them.
  far = cat(cat(block, qv7fixtures::random_bytes(3000, 10)), block);
  return {
      {"one byte", {7}},
      {"three bytes", {1, 2, 3}},
      {"random", qv7fixtures::random_bytes(100000)},
      {"literal heavy", qv7fixtures::literal_heavy_bytes(100000)},
      {"match heavy", qv7fixtures::match_heavy_bytes(300000)},
      {"zeros", Bytes(100000, 0)},
      {"text", text},
      {"far repeats", far},
      // Short instructions in no pattern: the stream the table way is for.
      {"program", qv7fixtures::executable_like_bytes(100000)},
      {"map cells", map_cells(100000)},
  };
}

TEST(Lzo1x, DecodesStreamsOfTheReferenceLibrary) {
  for (const auto& [name, data] : sample_inputs()) {
    const Bytes fast = qv7fixtures::lzo1x_1_compress(data);
    const Bytes best = qv7fixtures::lzo1x_999_compress(data);
    EXPECT_EQ(decode(fast, data.size()), data) << name << " (1)";
    EXPECT_EQ(decode(best, data.size()), data) << name << " (999)";
    // One byte too little room must fail even for the one-byte sample, where the capacity becomes
    // 0. No sample may be empty, or this subtraction would wrap round.
    EXPECT_EQ(decode_error(fast, data.size() - 1), "lzo1x: output overrun") << name;
    EXPECT_EQ(decode_error(best, data.size() - 1), "lzo1x: output overrun") << name;
  }
}

TEST(Lzo1x, BothWaysDecodeTheSame) {
  for (const auto& [name, data] : sample_inputs()) {
    for (const Bytes& packed : {qv7fixtures::lzo1x_1_compress(data), qv7fixtures::lzo1x_999_compress(data)}) {
      for (LzWay way : kWays) {
        EXPECT_EQ(decode(packed, data.size(), way), data) << name << " way " << int(way);
        EXPECT_EQ(decode_error(packed, data.size() - 1, way), "lzo1x: output overrun") << name;
      }
    }
  }
}

TEST(Lzo1x, PicksTheTableWayForShortInstructionsInNoPattern) {
  struct Case {
    const char* name;
    Bytes data;
    LzWay way;
  };
  // Size counts as well as shape: the same generator gives the table way at 64 KB and 1 MB but not
  // at 8 KB.
  const Case cases[] = {
      {"program", qv7fixtures::executable_like_bytes(64 << 10), LzWay::kTables},
      {"program, another", qv7fixtures::executable_like_bytes(1 << 20, 5), LzWay::kTables},
      {"short program", qv7fixtures::executable_like_bytes(8 << 10), LzWay::kBranches},
      {"map cells", map_cells(64 << 10), LzWay::kBranches},
      {"rules text", rules_text(64 << 10), LzWay::kBranches},
      {"literal heavy", qv7fixtures::literal_heavy_bytes(64 << 10), LzWay::kBranches},
      {"match heavy", qv7fixtures::match_heavy_bytes(64 << 10), LzWay::kBranches},
  };
  for (const Case& c : cases) {
    const Bytes packed = qv7fixtures::lzo1x_1_compress(c.data);
    EXPECT_EQ(qv7assets::lzo1x_way(packed.data(), packed.size(), c.data.size()), c.way) << c.name;
    EXPECT_EQ(decode(packed, c.data.size()), c.data) << c.name;
  }
}

TEST(Lzo1x, DecodesEmptyStreamOfTheReferenceLibrary) {
  const Bytes packed = qv7fixtures::lzo1x_1_compress({});
  EXPECT_EQ(decode(packed, 0), Bytes{});
}

// In the first stream 0x12 means 18 - 17 = 1 literal, and 0x00 0x00 copies 2 bytes from 1 back. In
// the second, 0x05 gives distance 1 + (5 >> 2) = 2 and 5 & 3 = 1 literal, the 'x'; 0x04 then
// copies from 2 back again, by now 'b' and 'x'.
TEST(Lzo1x, DecodesShortMatchForms) {
  // After 1 to 3 literals, a byte below 16 is a 2-byte match within 1 KB.
  EXPECT_EQ(decode(cat({0x12, 'a', 0x00, 0x00}, kEnd), 16), Bytes({'a', 'a', 'a'}));
  // Its low two bits carry literals that follow; after them the same form applies again.
  EXPECT_EQ(decode(cat({0x13, 'a', 'b', 0x05, 0x00, 'x', 0x04, 0x00}, kEnd), 16),
            Bytes({'a', 'b', 'a', 'b', 'x', 'b', 'x'}));
  // After a run of 4 or more literals it is a 3-byte match from 2049 bytes back or further:
  // a long run (count 0, then 8 zero bytes and 42: 15 + 8 * 255 + 42 + 3 = 2100 literals),
  // then a match 2050 back.
  Bytes src = {0x00, 0, 0, 0, 0, 0, 0, 0, 0, 42};
  Bytes expected;
  // The values repeat only every 256 bytes, so a match distance off by one would give other bytes.
  for (int i = 0; i < 2100; ++i) expected.push_back(uint8_t(i * 7));
  src = cat(src, expected);
  // The distance is 2049 + (4 >> 2) = 2050, so the copy starts at literal 50.
  src = cat(src, {0x04, 0x00});
  for (int i = 0; i < 3; ++i) expected.push_back(expected[2100 - 2050 + i]);
  EXPECT_EQ(decode(cat(src, kEnd), 4000), expected);
}

TEST(Lzo1x, IgnoresInputAfterTheEndMarker) {
  EXPECT_EQ(decode(cat(cat({0x15, 'a', 'b', 'c', 'd'}, kEnd), {0xFF, 0xFF}), 16),
            Bytes({'a', 'b', 'c', 'd'}));
}

TEST(Lzo1x, RejectsDamagedStreams) {
  // A first byte above 17 promises that many literals less 17, so 0x16 needs 5. 0x40 is a 3-byte
  // match: followed by 0x00 its distance is 1, and 4 + 3 bytes pass a capacity of 5; followed by
  // 0x01 its distance is 1 + 8 = 9, more than the 4 bytes written so far.
  const ErrorCase cases[] = {
      {"empty input", {}, 16, "lzo1x: input overrun"},
      {"first literals cut", {0x16, 'a'}, 16, "lzo1x: input overrun"},
      {"no end marker", {0x15, 'a', 'b', 'c', 'd'}, 16, "lzo1x: input overrun"},
      {"extended count cut", {0x00, 0x00, 0x00}, 4096, "lzo1x: input overrun"},
      {"first literals past output", cat({0x16, 'a', 'b', 'c', 'd', 'e'}, kEnd), 4, "lzo1x: output overrun"},
      {"match past output", cat({0x15, 'a', 'b', 'c', 'd', 0x40, 0x00}, kEnd), 5, "lzo1x: output overrun"},
      {"match before start", cat({0x15, 'a', 'b', 'c', 'd', 0x40, 0x01}, kEnd), 64, "lzo1x: lookbehind overrun"},
      {"far match before start", cat({0x15, 'a', 'b', 'c', 'd', 0x01, 0x00}, kEnd), 64, "lzo1x: lookbehind overrun"},
      {"match as first instruction", cat({0x10, 0x01, 0x04, 0x00}, kEnd), 64, "lzo1x: lookbehind overrun"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_error(c.stream, c.capacity), c.error) << c.name;
    for (LzWay way : kWays) EXPECT_EQ(decode_error(c.stream, c.capacity, way), c.error) << c.name;
  }
}

TEST(Lzo1x, TableWayRejectsDamageFarFromTheEnds) {
  // 100 literals, then a 2-byte-form match from 1 + 7 + 255 * 8 = 2048 back: before the start.
  Bytes literals;
  for (int i = 0; i < 100; ++i) literals.push_back(uint8_t(i));
  // The 200 zeros added after the end marker are not decoded; they keep the match far from the end
  // of the input, as the capacity of 4096 does for the output.
  Bytes stream = cat(cat({uint8_t(17 + 100)}, literals), {0x5c, 0xff});
  stream = cat(cat(stream, kEnd), Bytes(200, 0));
  for (LzWay way : kWays) EXPECT_EQ(decode_error(stream, 4096, way), "lzo1x: lookbehind overrun");
  // The same match from 1 + 7 + 8 * 8 = 72 back is fine.
  stream[1 + 100 + 1] = 8;
  Bytes expected = literals;
  for (int i = 0; i < 3; ++i) expected.push_back(expected[100 - 72 + i]);
  for (LzWay way : kWays) EXPECT_EQ(decode(stream, 4096, way), expected);
}

// Each cut loses at least part of the end marker, so even a prefix that already gives all the data
// is an input error. With room for the whole data, the output limit is not met first.
TEST(Lzo1x, EveryTruncationFailsCleanly) {
  const Bytes data = qv7fixtures::match_heavy_bytes(5000, 3);
  const Bytes program = qv7fixtures::executable_like_bytes(3000, 3);
  for (const Bytes& packed : {qv7fixtures::lzo1x_1_compress(data), qv7fixtures::lzo1x_999_compress(data)}) {
    for (size_t n = 0; n < packed.size(); ++n) {
      const Bytes cut(packed.begin(), packed.begin() + long(n));
      EXPECT_EQ(decode_error(cut, data.size()), "lzo1x: input overrun") << n;
    }
  }
  const Bytes packed = qv7fixtures::lzo1x_1_compress(program);
  for (size_t n = 0; n < packed.size(); ++n) {
    const Bytes cut(packed.begin(), packed.begin() + long(n));
    for (LzWay way : kWays) EXPECT_EQ(decode_error(cut, program.size(), way), "lzo1x: input overrun") << n;
  }
}

TEST(Lzo1x, ChoosingTheWayReadsOnlyTheInput) {
  // The look at the first instructions walks damaged and cut streams without reading past
  // them (the sanitizer build checks); the decoder proper reports the damage.
  const Bytes whole = qv7fixtures::lzo1x_1_compress(qv7fixtures::executable_like_bytes(40000, 4));
  for (size_t n = 0; n <= whole.size(); n += n < 64 ? 1 : 97) {
    // Each cut gets a buffer of its own, so a read past n leaves the allocation and does not land
    // unnoticed in the rest of `whole`.
    const Bytes cut(whole.begin(), whole.begin() + long(n));
    qv7assets::lzo1x_way(cut.data(), cut.size(), std::max<size_t>(2 * n, 16 << 10));
  }
  const Bytes noise = qv7fixtures::random_bytes(20000, 6);
  qv7assets::lzo1x_way(noise.data(), noise.size(), 40000);
  EXPECT_EQ(qv7assets::lzo1x_way(whole.data(), whole.size(), 40000), LzWay::kTables);
}

}  // namespace lzo1x_test
