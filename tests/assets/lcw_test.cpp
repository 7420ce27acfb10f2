/*
 * Tests LCW decompression with hand-written streams and with the output of the test encoder. The
 * decoder has two ways of working, kBranches and kTables. A caller can name one or leave it open,
 * and lcw_way shows which one a stream would get. The tests require the same bytes and the same
 * error messages from both ways. Damage falls into three kinds: input that ends early, output that
 * does not fit, and copies from bytes not yet written.
 */
#include "assets/lcw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/assets/lz_fixture.h"
#include "tests/fixtures/lcw_encoder.h"
#include "tests/fixtures/sample_data.h"

namespace {

using qv7assets::LzWay;
using qv7assettest::Bytes;
using qv7assettest::map_cells;
using ErrorCase = qv7assettest::LzErrorCase;
constexpr const auto& kWays = qv7assettest::kLzWays;

// The lambda turns the decompressor into a value that the shared helpers can take, and its open
// argument list lets calls with and without a way pass through.
constexpr auto kLcw = [](auto... a) { return qv7assets::lcw_decompress(a...); };

// Names no way, so the decoder runs as it does for an ordinary caller.
Bytes decode(const Bytes& src, size_t capacity) { return qv7assettest::lz_decoded(kLcw, src, capacity); }
Bytes decode(const Bytes& src, size_t capacity, LzWay way) {
  return qv7assettest::lz_decoded(kLcw, src, capacity, way);
}
std::string decode_error(const Bytes& src, size_t capacity) {
  return qv7assettest::lz_decode_error(kLcw, src, capacity);
}
std::string decode_error(const Bytes& src, size_t capacity, LzWay way) {
  return qv7assettest::lz_decode_error(kLcw, src, capacity, way);
}

// The length stops at the terminating zero, which therefore does not become part of the expected
// bytes.
Bytes text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

struct CommandCase {
  const char* name;
  Bytes stream;
  Bytes expected;
};

TEST(Lcw, DecodesEveryCommand) {
  // 0x80 plus a count starts a literal run, and 0x80 alone ends the stream. In a short copy the
  // high nibble plus 3 is the length, so 0x10 0x01 copies 4 bytes from distance 1. 0xC0 and up
  // copy from an absolute output offset, low byte first, with the low six bits plus 3 as length.
  // 0xFE and 0xFF carry a 16-bit count instead, for a fill and a long copy.
  const CommandCase cases[] = {
      {"end only", {0x80}, {}},
      {"literals", {0x83, 'a', 'b', 'c', 0x80}, text("abc")},
      // Relative copy of 3 from distance 3, then 4 from distance 1 (overlapping: repeats 'c').
      {"short copy", {0x83, 'a', 'b', 'c', 0x00, 0x03, 0x10, 0x01, 0x80}, text("abcabccccc")},
      // Absolute copy of 3 + 1 bytes from offset 1.
      {"medium absolute", {0x83, 'x', 'y', 'z', 0xC1, 0x01, 0x00, 0x80}, text("xyzyzyz")},
      // Absolute copy of 5 bytes from offset 0 (0xFF, count 5, offset 0), overlapping.
      {"long absolute", {0x82, 'p', 'q', 0xFF, 0x05, 0x00, 0x00, 0x00, 0x80}, text("pqpqpqp")},
      {"long absolute zero count", {0x81, 'p', 0xFF, 0x00, 0x00, 0x07, 0x00, 0x80}, text("p")},
      {"fill", {0xFE, 0x04, 0x00, 'z', 0x81, '!', 0x80}, text("zzzz!")},
      {"fill zero count", {0xFE, 0x00, 0x00, 'z', 0x80}, {}},
      {"bytes after end ignored", {0x81, 'a', 0x80, 0x81, 'b'}, text("a")},
  };
  // The capacity of 64 is more than any case needs, so the end command and not the buffer decides
  // the length of the result.
  for (const auto& c : cases) EXPECT_EQ(decode(c.stream, 64), c.expected) << c.name;
  // A relative copy whose distance uses the high nibble: 300 literal bytes (five runs of 60), then copy 10 bytes from 256 back (0x71 0x00).
  Bytes src;
  Bytes expected;
  for (int run = 0; run < 5; ++run) {
    src.push_back(0x80 | 60);
    for (int i = 0; i < 60; ++i) {
      src.push_back(uint8_t(run * 60 + i));
      expected.push_back(uint8_t(run * 60 + i));
    }
  }
  src.insert(src.end(), {0x71, 0x00, 0x80});
  // With 300 bytes written, 256 back is offset 44, so the copy brings in bytes 44 to 53. If the
  // low nibble of 0x71 were lost, the distance would be 0 and the copy would fail.
  for (int i = 0; i < 10; ++i) expected.push_back(expected[300 - 256 + i]);
  EXPECT_EQ(decode(src, 400), expected);
}

TEST(Lcw, EmptyCommandsNeedNoDestination) {
  // A fill and a long copy, both with count 0, write nothing. The copy's source offset 0 is not
  // refused either, although no output exists yet.
  const Bytes src = {0xFE, 0x00, 0x00, 'z', 0xFF, 0x00, 0x00, 0x00, 0x00, 0x80};
  EXPECT_EQ(qv7assets::lcw_decompress(src.data(), src.size(), nullptr, 0), 0u);
}

TEST(Lcw, RejectsDamagedStreams) {
  // Offsets and distances are judged against what is written so far, not against the capacity:
  // after one literal, absolute offset 1 is already out of range. Distance 0 would read the very
  // byte about to be written and is refused too. For the output limit, 0x70 asks for 10 bytes
  // where 7 are left.
  const ErrorCase cases[] = {
      {"empty input", {}, 16, "lcw: src overrun"},
      {"no end command", {0x81, 'a'}, 16, "lcw: src overrun"},
      {"literals past input", {0x85, 'a', 'b'}, 16, "lcw: src overrun"},
      {"short copy cut", {0x81, 'a', 0x00}, 16, "lcw: src overrun"},
      {"medium copy cut", {0x81, 'a', 0xC0, 0x00}, 16, "lcw: src overrun"},
      {"long copy cut", {0x81, 'a', 0xFF, 0x03, 0x00, 0x00}, 16, "lcw: src overrun"},
      {"fill cut", {0xFE, 0x03, 0x00}, 16, "lcw: src overrun"},
      {"literals past output", {0x84, 'a', 'b', 'c', 'd', 0x80}, 3, "lcw: dst overrun"},
      {"fill past output", {0xFE, 0xFF, 0xFF, 0x00, 0x80}, 100, "lcw: dst overrun"},
      {"short copy past output", {0x81, 'a', 0x70, 0x01, 0x80}, 8, "lcw: dst overrun"},
      {"long copy past output", {0x81, 'a', 0xFF, 0x00, 0x10, 0x00, 0x00, 0x80}, 100, "lcw: dst overrun"},
      {"short copy before start", {0x81, 'a', 0x00, 0x02, 0x80}, 16, "lcw: copy source out of range"},
      {"short copy distance zero", {0x81, 'a', 0x00, 0x00, 0x80}, 16, "lcw: copy source out of range"},
      {"short copy on empty output", {0x00, 0x01, 0x80}, 16, "lcw: copy source out of range"},
      {"absolute copy of unwritten", {0x81, 'a', 0xC0, 0x01, 0x00, 0x80}, 16, "lcw: copy source out of range"},
      {"long copy of unwritten", {0xFF, 0x01, 0x00, 0x00, 0x00, 0x80}, 16, "lcw: copy source out of range"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_error(c.stream, c.capacity), c.error) << c.name;
    // Both ways must report the same message as the open call, so the choice of way never shows in
    // an error.
    for (LzWay way : kWays) EXPECT_EQ(decode_error(c.stream, c.capacity, way), c.error) << c.name;
  }
}

TEST(Lcw, TableWayRejectsDamageFarFromTheEnds) {
  // 100 literals (two runs of 50), then a command followed by enough input for the table way.
  Bytes head;
  Bytes literals;
  for (int run = 0; run < 2; ++run) {
    head.push_back(0x80 | 50);
    for (int i = 0; i < 50; ++i) {
      head.push_back(uint8_t(run * 50 + i));
      literals.push_back(uint8_t(run * 50 + i));
    }
  }
  auto stream = [&](Bytes command) {
    Bytes s = head;
    s.insert(s.end(), command.begin(), command.end());
    s.push_back(0x80);
    // The 200 bytes after the end command are never decoded. They keep the command far from the
    // end of the input, as the capacity of 4096 keeps it far from the end of the output.
    s.insert(s.end(), 200, 0);
    return s;
  };
  // 100 bytes are written when the command comes. 0xC8 reaches 200 back, before the start, 0x64 is
  // offset 100, the first unwritten byte, and 0xFF is offset 255, beyond the written part but
  // inside the buffer.
  const ErrorCase cases[] = {
      {"relative copy from before the start", stream({0x00, 0xC8}), 4096, "lcw: copy source out of range"},
      {"absolute copy of unwritten output", stream({0xC0, 0x64, 0x00}), 4096, "lcw: copy source out of range"},
      {"absolute copy past the output", stream({0xC0, 0xFF, 0x00}), 4096, "lcw: copy source out of range"},
  };
  for (const auto& c : cases) {
    for (LzWay way : kWays) EXPECT_EQ(decode_error(c.stream, c.capacity, way), c.error) << c.name;
  }
  // The same copies from within the output: 3 bytes from 72 back, 3 from offset 28.
  Bytes expected = literals;
  // Distance 72 from position 100 is offset 28, so the relative and the absolute form must give
  // the same three bytes.
  for (int i = 0; i < 3; ++i) expected.push_back(expected[28 + i]);
  for (LzWay way : kWays) {
    EXPECT_EQ(decode(stream({0x00, 72}), 4096, way), expected);
    EXPECT_EQ(decode(stream({0xC0, 28, 0x00}), 4096, way), expected);
  }
}

TEST(Lcw, DecodesWhatTheEncoderWrote) {
  // The inputs of 200000 and 300000 bytes run past the 65536 offsets that a 16-bit absolute copy
  // can name.
  const std::vector<std::pair<const char*, Bytes>> inputs = {
      {"empty", {}},
      {"one byte", {42}},
      {"random", qv7fixtures::random_bytes(5000)},
      {"literal heavy", qv7fixtures::literal_heavy_bytes(70000)},
      {"match heavy 64K", qv7fixtures::match_heavy_bytes(65536)},
      {"match heavy 300K", qv7fixtures::match_heavy_bytes(300000, 7)},
      {"zeros", Bytes(200000, 0)},
  };
  for (const auto& [name, data] : inputs) {
    const Bytes packed = qv7fixtures::lcw_compress(data);
    EXPECT_EQ(decode(packed, data.size()), data) << name;
    // Empty data has no smaller capacity to try, as size() - 1 would wrap around to a huge value.
    if (!data.empty()) {
      EXPECT_EQ(decode_error(packed, data.size() - 1), "lcw: dst overrun") << name;
    }
  }
}

TEST(Lcw, BothWaysDecodeTheSame) {
  const std::vector<std::pair<const char*, Bytes>> inputs = {
      {"random", qv7fixtures::random_bytes(5000)},
      {"literal heavy", qv7fixtures::literal_heavy_bytes(70000)},
      {"match heavy", qv7fixtures::match_heavy_bytes(65536)},
      // Short commands in no pattern: the stream the table way is for.
      {"program", qv7fixtures::executable_like_bytes(100000)},
      {"map cells", map_cells(100000)},
  };
  for (const auto& [name, data] : inputs) {
    const Bytes packed = qv7fixtures::lcw_compress(data);
    for (LzWay way : kWays) {
      EXPECT_EQ(decode(packed, data.size(), way), data) << name << " way " << int(way);
      // With one byte too little room the output fails at its very end, where both ways must still
      // notice it.
      EXPECT_EQ(decode_error(packed, data.size() - 1, way), "lcw: dst overrun") << name;
    }
  }
}

TEST(Lcw, PicksTheTableWayForShortCommandsInNoPattern) {
  struct Case {
    const char* name;
    Bytes data;
    LzWay way;
  };
  // The kind of data alone does not decide: program-like bytes get the table way at 64 KB and 1
  // MB, but branches at 8 KB.
  const Case cases[] = {
      {"program", qv7fixtures::executable_like_bytes(64 << 10), LzWay::kTables},
      {"program, another", qv7fixtures::executable_like_bytes(1 << 20, 5), LzWay::kTables},
      {"short program", qv7fixtures::executable_like_bytes(8 << 10), LzWay::kBranches},
      {"map cells", map_cells(64 << 10), LzWay::kBranches},
      {"literal heavy", qv7fixtures::literal_heavy_bytes(64 << 10), LzWay::kBranches},
      {"match heavy", qv7fixtures::match_heavy_bytes(64 << 10), LzWay::kBranches},
  };
  for (const Case& c : cases) {
    const Bytes packed = qv7fixtures::lcw_compress(c.data);
    // The choice is made from the packed stream and the decoded size, before anything is decoded.
    EXPECT_EQ(qv7assets::lcw_way(packed.data(), packed.size(), c.data.size()), c.way) << c.name;
    EXPECT_EQ(decode(packed, c.data.size()), c.data) << c.name;
  }
}

TEST(Lcw, EncoderFindsMatches) {
  // The encoder must exercise copies, not only literals: compressible data shrinks a lot.
  const Bytes data = qv7fixtures::match_heavy_bytes(65536);
  EXPECT_LT(qv7fixtures::lcw_compress(data).size(), data.size() / 8);
  // Short relative copies alone: a 12-byte phrase repeated with fresh bytes between.
  Bytes mixed;
  const Bytes noise = qv7fixtures::random_bytes(20000, 3);
  // Each round takes 12 bytes, writes them twice and skips the next 12. The second half can be
  // coded as a three-byte copy after one command byte and 12 literals, 16 bytes for 24, which is
  // under the three quarters allowed below.
  for (size_t i = 0; i + 12 < noise.size(); i += 24) {
    mixed.insert(mixed.end(), noise.begin() + long(i), noise.begin() + long(i) + 12);
    mixed.insert(mixed.end(), noise.begin() + long(i), noise.begin() + long(i) + 12);
  }
  const Bytes packed = qv7fixtures::lcw_compress(mixed);
  EXPECT_LT(packed.size(), mixed.size() * 3 / 4);
  EXPECT_EQ(decode(packed, mixed.size()), mixed);
}

TEST(Lcw, EveryTruncationFailsCleanly) {
  const Bytes data = qv7fixtures::match_heavy_bytes(3000, 5);
  const Bytes packed = qv7fixtures::lcw_compress(data);
  // Every cut loses at least the end command. The capacity is the full decoded size, so the output
  // cannot run out first and the error has to be about the input.
  for (size_t n = 0; n < packed.size(); ++n) {
    const Bytes cut(packed.begin(), packed.begin() + long(n));
    EXPECT_EQ(decode_error(cut, data.size()), "lcw: src overrun") << n;
  }
  // Program-like data is cut as well, and decoded in both ways, since its short irregular commands
  // are what the table way is for.
  const Bytes program = qv7fixtures::executable_like_bytes(3000, 3);
  const Bytes program_packed = qv7fixtures::lcw_compress(program);
  for (size_t n = 0; n < program_packed.size(); ++n) {
    const Bytes cut(program_packed.begin(), program_packed.begin() + long(n));
    for (LzWay way : kWays) EXPECT_EQ(decode_error(cut, program.size(), way), "lcw: src overrun") << n;
  }
}

TEST(Lcw, ChoosingTheWayReadsOnlyTheInput) {
  // The look at the first instructions walks damaged and cut streams without reading past
  // them (the sanitizer build checks); the decoder proper reports the damage.
  const Bytes whole = qv7fixtures::lcw_compress(qv7fixtures::executable_like_bytes(40000, 4));
  // Every length up to 64 is tried, where a cut falls inside the first commands, and then steps of
  // 97 keep the test short.
  for (size_t n = 0; n <= whole.size(); n += n < 64 ? 1 : 97) {
    const Bytes cut(whole.begin(), whole.begin() + long(n));
    // The answer for a cut stream does not matter, only that the call returns. The stated output
    // size stays at 16 KB or more even for tiny cuts.
    qv7assets::lcw_way(cut.data(), cut.size(), std::max<size_t>(2 * n, 16 << 10));
  }
  const Bytes noise = qv7fixtures::random_bytes(20000, 6);
  // Random bytes are no encoder output, so the walk meets commands and counts in arbitrary order.
  qv7assets::lcw_way(noise.data(), noise.size(), 40000);
  // The uncut stream does get the table way, so the cuts above were taken from a stream for which
  // the choice is a real one.
  EXPECT_EQ(qv7assets::lcw_way(whole.data(), whole.size(), 40000), LzWay::kTables);
}

}  // namespace
