// The save encoding of each value kind and the reader's failure rules.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/save/record_fields.h"

namespace archive_test {

using qv7engine::save::BasicWriter;
using qv7engine::save::Bytes;
using qv7engine::save::Reader;
using qv7engine::save::SyncHasher;
using qv7engine::save::from_bytes;
using qv7engine::save::io;
using qv7engine::save::to_bytes;

template <class T>
Bytes save_bytes(T v) {
  BasicWriter<false> w;
  io(w, v);
  return w.out;
}

Bytes le(std::uint64_t v) {
  Bytes b;
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return b;
}

TEST(SaveArchive, EachValueKindHasItsEncoding) {
  EXPECT_EQ(save_bytes(std::int32_t{-1}), le(~0ull));
  EXPECT_EQ(save_bytes(std::uint32_t{0xFFFFFFFFu}), le(0xFFFFFFFFull));
  EXPECT_EQ(save_bytes(std::int16_t{-2}), le(static_cast<std::uint64_t>(-2)));
  EXPECT_EQ(save_bytes(std::uint8_t{0xAB}), Bytes{0xAB});
  EXPECT_EQ(save_bytes(true), Bytes{1});
  EXPECT_EQ(save_bytes(std::string()), le(0));
  EXPECT_EQ(save_bytes(std::vector<std::int32_t>()), le(0));
  EXPECT_EQ(save_bytes(-0.0), le(0x8000000000000000ull));
  EXPECT_EQ(save_bytes(1.5f), le(std::bit_cast<std::uint64_t>(1.5)));
  EXPECT_EQ(save_bytes(std::string("ab")), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}));
  // Any NaN, whatever its sign or payload.
  for (std::uint64_t bits : {0x7FF8000000000000ull, 0xFFF8000000000001ull, 0x7FF0000000000001ull}) {
    EXPECT_EQ(save_bytes(std::bit_cast<double>(bits)), (Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x7F}));
  }
}

TEST(SaveArchive, AMapIsWrittenInAscendingKeyOrder) {
  std::map<std::string, std::int32_t> m;
  m["b"] = 2;
  m["a"] = 1;
  Bytes expected = le(2);
  for (const auto& [k, v] : {std::pair{'a', 1}, std::pair{'b', 2}}) {
    const Bytes key = le(1);
    expected.insert(expected.end(), key.begin(), key.end());
    expected.push_back(static_cast<std::uint8_t>(k));
    const Bytes value = le(static_cast<std::uint64_t>(v));
    expected.insert(expected.end(), value.begin(), value.end());
  }
  EXPECT_EQ(save_bytes(m), expected);
}

TEST(SaveArchive, ABoolByteOfTwoReadsTrueAndWritesOne) {
  bool b = false;
  EXPECT_TRUE(from_bytes(Bytes{2}, b));
  EXPECT_TRUE(b);
  EXPECT_EQ(to_bytes(b), Bytes{1});
}

// A word is written sign-extended for a signed member and zero-extended for an unsigned one; a
// word outside the member's range was written for no such member and is refused with the
// reader's failure (its flag clears, the value and all that follow read 0), never cut to its
// low bits (0x100000005 is not 5).
template <class T>
bool archive_test_reads(std::uint64_t word, std::int64_t& out) {
  T v{};
  const bool ok = from_bytes(le(word), v);
  out = static_cast<std::int64_t>(v);
  return ok;
}

TEST(SaveArchive, AnIntegerWordOutsideItsMemberIsRefused) {
  const struct {
    const char* what;
    bool (*read)(std::uint64_t, std::int64_t&);
    std::uint64_t word;
    bool ok;
    std::int64_t value;
  } cases[] = {
      {"int32 with high bits", archive_test_reads<std::int32_t>, 0x0000000100000005ull, false, 0},
      {"int32 past its top", archive_test_reads<std::int32_t>, 0x80000000ull, false, 0},
      {"int32 below its bottom", archive_test_reads<std::int32_t>, static_cast<std::uint64_t>(-2147483649ll), false, 0},
      {"int32 top", archive_test_reads<std::int32_t>, 0x7FFFFFFFull, true, 2147483647},
      {"int32 bottom", archive_test_reads<std::int32_t>, static_cast<std::uint64_t>(-2147483648ll), true, -2147483648ll},
      {"int16 -2", archive_test_reads<std::int16_t>, static_cast<std::uint64_t>(-2), true, -2},
      {"int16 zero-extended -2", archive_test_reads<std::int16_t>, 0xFFFEull, false, 0},
      {"uint32 top", archive_test_reads<std::uint32_t>, 0xFFFFFFFFull, true, 0xFFFFFFFFll},
      {"uint32 sign-extended", archive_test_reads<std::uint32_t>, ~0ull, false, 0},
      {"uint16 past its top", archive_test_reads<std::uint16_t>, 0x10000ull, false, 0},
      {"int64 any word", archive_test_reads<std::int64_t>, ~0ull, true, -1},
  };
  for (const auto& c : cases) {
    std::int64_t value = 99;
    EXPECT_EQ(c.read(c.word, value), c.ok) << c.what;
    EXPECT_EQ(value, c.value) << c.what;
  }
  // The flag stays clear: what follows reads as zero.
  Bytes two = le(0x80000000ull);
  const Bytes nine = le(9);
  two.insert(two.end(), nine.begin(), nine.end());
  Reader r(two);
  std::int32_t a = 1, b = 1;
  io(r, a);
  io(r, b);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST(SaveArchive, ACanonicalNanReadsBackAndPayloadsHashAlike) {
  double d = 0;
  EXPECT_TRUE(from_bytes(save_bytes(std::bit_cast<double>(0x7FF00000000000F1ull)), d));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(d), 0x7FF8000000000000ull);
  SyncHasher a, b;
  double x = std::bit_cast<double>(0x7FF00000000000F1ull);
  double y = std::numeric_limits<double>::quiet_NaN();
  io(a, x);
  io(b, y);
  EXPECT_EQ(a.value(), b.value());
}

TEST(SaveArchive, OneTrailingByteFailsFromBytes) {
  Bytes bytes = le(7);
  bytes.push_back(0);
  std::int32_t v = 0;
  EXPECT_FALSE(from_bytes(bytes, v));
  EXPECT_EQ(v, 7);
}

TEST(SaveArchive, ARecordIsExactlyItsMembersAndAListNeedsItsCount) {
  qv7engine::CrushRules rules;
  Bytes empty;
  const Bytes bytes = to_bytes(rules);
  EXPECT_EQ(bytes.size(), 1u + 8u + 1u + 1u);
  EXPECT_TRUE(from_bytes(bytes, rules));
  std::vector<std::int32_t> list{1};
  EXPECT_FALSE(from_bytes(empty, list));
  EXPECT_TRUE(list.empty());
}

TEST(SaveArchive, AStringLongerThanTheBytesLeftClearsTheFlagAndZeroesWhatFollows) {
  Bytes bytes = le(10);
  bytes.insert(bytes.end(), 9, 'x');
  Reader r(bytes);
  std::string s = "old";
  std::int32_t after = 5;
  io(r, s);
  io(r, after);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(after, 0);
  EXPECT_EQ(r.pos(), 8u);
}

TEST(SaveArchive, AStringAsLongAsTheBytesLeftTakesThemAll) {
  Bytes bytes = le(3);
  bytes.insert(bytes.end(), {'a', 'b', 'c'});
  std::string s;
  EXPECT_TRUE(from_bytes(bytes, s));
  EXPECT_EQ(s, "abc");
}

// Once the flag is clear, every container read leaves its target empty and takes no byte.
TEST(SaveArchive, ContainersReadAfterAFailureAreEmptiedWithoutReading) {
  Bytes bytes = le(1);  // a count with no element after it
  const Bytes rest = save_bytes(std::vector<std::int32_t>{4, 5});
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  Reader r(bytes.data(), 8);
  std::vector<double> first{1.0};
  io(r, first);
  ASSERT_FALSE(r.ok());
  std::string s = "old";
  Bytes raw{1, 2};
  std::vector<std::int32_t> ints{7};
  std::map<std::string, std::int32_t> map{{"k", 1}};
  io(r, s);
  io(r, raw);
  io(r, ints);
  io(r, map);
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(raw.empty());
  EXPECT_TRUE(ints.empty());
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(r.pos(), 8u);
}

TEST(SaveArchive, AListKeepsItsCountWithEmptyElementsAfterTheFailure) {
  Bytes bytes = le(3);
  for (const char* text : {"a", "bc"}) {
    const Bytes b = save_bytes(std::string(text));
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  const Bytes third = le(100);  // a length past the end
  bytes.insert(bytes.end(), third.begin(), third.end());
  Reader r(bytes);
  std::vector<std::string> v;
  io(r, v);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(v, (std::vector<std::string>{"a", "bc", ""}));
}

// Three doubles need 24 bytes: with 17 left the count is refused before anything is read.
TEST(SaveArchive, ACountIsBoundedByTheElementsSmallestEncoding) {
  Bytes bytes = le(3);
  bytes.insert(bytes.end(), 17, 0);
  Reader r(bytes);
  std::vector<double> v{5.0};
  io(r, v);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(r.pos(), 8u);
}

// A count is bounded by what the bytes left can hold of the element's smallest encoding, so a
// few bytes never ask for millions of large records.
TEST(SaveArchive, ACountOfLargeRecordsBeyondTheBytesLeftAllocatesNothing) {
  Bytes bytes = le(1000);
  bytes.insert(bytes.end(), 2000, 0);
  std::vector<qv7engine::Unit> units;
  Reader r(bytes);
  io(r, units);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(units.empty());
  EXPECT_GT(qv7engine::save::encoded_min_size<qv7engine::Unit>(), 100u);
}

TEST(SaveArchive, ACountBeyondTheBytesLeftReadsAsZero) {
  std::string s = "keep";
  EXPECT_FALSE(from_bytes(le(1), s));
  EXPECT_TRUE(s.empty());
  std::map<std::string, std::int32_t> m{{"x", 1}};
  EXPECT_FALSE(from_bytes(le(~0ull), m));
  EXPECT_TRUE(m.empty());
}

TEST(SaveArchive, TheFirstOfTwoEqualMapKeysWins) {
  const std::map<std::string, std::int32_t> one{{"k", 1}};
  Bytes entry = save_bytes(one);
  entry.erase(entry.begin(), entry.begin() + 8);
  const std::map<std::string, std::int32_t> two{{"k", 2}};
  Bytes entry2 = save_bytes(two);
  entry2.erase(entry2.begin(), entry2.begin() + 8);
  Bytes bytes = le(2);
  bytes.insert(bytes.end(), entry.begin(), entry.end());
  bytes.insert(bytes.end(), entry2.begin(), entry2.end());
  std::map<std::string, std::int32_t> m;
  EXPECT_TRUE(from_bytes(bytes, m));
  EXPECT_EQ(m, one);
}

TEST(SaveArchive, TheHasherFoldsExactlyTheWritersBytes) {
  qv7engine::Unit u;
  u.type_name = "MTNK";
  u.path = {{1, 2}, {3, 4}};
  u.cargo = {7, -1};
  u.altitude = std::numeric_limits<double>::quiet_NaN();
  BasicWriter<true> w;
  SyncHasher h;
  io(w, u);
  io(h, u);
  EXPECT_EQ(h.value(), qv7engine::save::fnv1a(w.out, qv7engine::save::kFnvOffsetBasis));
  qv7engine::Unit back;
  EXPECT_TRUE(from_bytes(to_bytes(u), back));
  EXPECT_EQ(to_bytes(back), to_bytes(u));
}

// The plain byte-by-byte FNV-1a the hasher's shortcuts must agree with.
std::uint64_t fnv1a_bytewise(const Bytes& bytes, std::uint64_t h) {
  for (std::uint8_t b : bytes) h = (h ^ b) * qv7engine::save::kFnvPrime;
  return h;
}

// Feeds one stream of bytes, words and blocks to an archive; the values lean on what the
// shortcuts take apart: zero words and bytes (runs that cross calls and outgrow the power
// table), the word of -1, words with zero bytes below, above and between their other bytes,
// blocks with zero and 0xFF runs and ragged tails, and lists of integers.
template <class A>
void feed_mixed_stream(A& ar, std::uint32_t seed) {
  std::uint32_t r = seed;
  auto next = [&r] {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r;
  };
  const std::uint64_t words[] = {0, ~0ull, 1, 0xFF, 0x100, 0x3FF0000000000000ull, 0x8000000000000000ull,
                                 0x00FF00000000FF00ull, 0xFFFFFFFFFFFFFFFEull, 0x0102030405060708ull,
                                 0xFF00000000000000ull, 0x00000000FFFFFFFFull};
  for (int op = 0; op < 600; ++op) {
    switch (next() % 5) {
      case 0:
        ar.byte(next() % 3 == 0 ? static_cast<std::uint8_t>(next()) : 0);
        break;
      case 1:
        ar.word(words[next() % std::size(words)]);
        break;
      case 2:
        ar.word((static_cast<std::uint64_t>(next()) << 32 | next()) >> (next() % 64));
        break;
      case 3: {
        // Lists of integers, which the hashers fold in one loop of their own.
        std::vector<std::int32_t> links(next() % 40);
        for (std::int32_t& l : links) l = next() % 3 == 0 ? static_cast<std::int32_t>(next()) : -static_cast<std::int32_t>(next() % 2);
        io(ar, links);
        std::vector<std::uint16_t> small(next() % 5, static_cast<std::uint16_t>(next()));
        io(ar, small);
        break;
      }
      default: {
        Bytes block(next() % 150);
        const std::uint32_t fill = next() % 3;
        for (std::uint8_t& b : block) b = fill == 0 ? 0 : fill == 1 ? 0xFF : static_cast<std::uint8_t>(next() % 4);
        ar.block(block.data(), block.size());
      }
    }
  }
}

TEST(SaveArchive, TheHashersShortcutsGiveThePlainFnv1a) {
  // Every low byte of the start state, for the -1 word's table, and the published basis.
  std::vector<std::uint64_t> starts{qv7engine::save::kFnvOffsetBasis};
  for (std::uint64_t l = 0; l < 256; ++l) starts.push_back(0x9E3779B97F4A7C00ull | l);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    BasicWriter<true> w;
    SyncHasher h(starts[i]);
    feed_mixed_stream(w, static_cast<std::uint32_t>(i + 1));
    feed_mixed_stream(h, static_cast<std::uint32_t>(i + 1));
    ASSERT_EQ(h.value(), fnv1a_bytewise(w.out, starts[i])) << "stream " << i;
  }
  // A zero run far beyond the power table, read while still pending and after a byte.
  SyncHasher h(5);
  const Bytes zeros(100003, 0);
  h.block(zeros.data(), zeros.size());
  EXPECT_EQ(h.value(), fnv1a_bytewise(zeros, 5));
  h.byte(7);
  Bytes with_seven = zeros;
  with_seven.push_back(7);
  EXPECT_EQ(h.value(), fnv1a_bytewise(with_seven, 5));
}

TEST(SaveArchive, Fnv1aGivesThePublishedValuesAndContinues) {
  using qv7engine::save::fnv1a;
  using qv7engine::save::kFnvOffsetBasis;
  EXPECT_EQ(fnv1a({}, 1234), 1234u);
  EXPECT_EQ(fnv1a({'a'}, kFnvOffsetBasis), 0xAF63DC4C8601EC8Cull);
  EXPECT_EQ(fnv1a({'f', 'o', 'o', 'b', 'a', 'r'}, kFnvOffsetBasis), 0x85944171F73967E8ull);
  EXPECT_EQ(fnv1a({'b', 'a', 'r'}, fnv1a({'f', 'o', 'o'}, kFnvOffsetBasis)),
            fnv1a({'f', 'o', 'o', 'b', 'a', 'r'}, kFnvOffsetBasis));
}

}  // namespace archive_test
