/*
 * Writes archives in memory or in a scratch folder with write_mix, opens them as MixFile and
 * checks lookups, reads, nesting and the exact error texts. The same four members go through each
 * header form that variants() lists, so a change to one form shows up beside the others. Encrypted
 * archives open only with the matching public key installed, which the MixTest fixture does before
 * the test body and undoes after it.
 */
#include "assets/mix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets/mix_keyderiv.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace mix_test {

using qv7assets::MixEntry;
using qv7assets::MixFile;
using namespace qv7fixtures;

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// Byte i is seed + 31 * i modulo 256, so a shorter pattern with the same seed is a prefix of a
// longer one. The lowered-size test relies on that.
std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 31);
  return out;
}

// Installs the test key pair's public half for the test's lifetime.
class MixTest : public ::testing::Test {
 protected:
  void SetUp() override { qv7assets::set_mix_public_key(test_mix_key_pair().public_key); }
  // Also undoes a key that the test body installed itself, and runs after a failed assertion too,
  // so the next test starts from the default.
  void TearDown() override { qv7assets::set_mix_public_key(qv7assets::kMixPublicKey); }
};

// Catches just std::runtime_error; another exception type escapes and fails the test by itself.
std::string message_of(auto&& fn) {
  try {
    fn();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

struct Variant {
  const char* label;
  MixWriteOptions options;
};

// The options hold a pointer to the key pair, not a copy, so the pair must outlive the returned
// list.
std::vector<Variant> variants() {
  MixWriteOptions plain, checksum, encrypted, both, legacy, unsorted;
  checksum.checksum = true;
  encrypted.encrypt_with = &test_mix_key_pair();
  both.encrypt_with = &test_mix_key_pair();
  both.checksum = true;
  legacy.legacy_header = true;
  unsorted.sort_index = false;
  return {{"plain", plain},         {"checksummed", checksum}, {"encrypted", encrypted},
          {"encrypted+checksummed", both}, {"legacy", legacy}, {"unsorted", unsorted}};
}

// Covers an empty body, a mixed-case name and a body larger than the header. The id of
// sov07tmd.map is 0x133a0cb2, which the lookup by number below uses.
const std::vector<MixMember> kMembers = {
    {"rules.ini", bytes_of("[General]\nName=x\n"), {}},
    {"empty.dat", {}, {}},
    {"Big.SHP", pattern(5000, 3), {}},
    {"sov07tmd.map", bytes_of("[Map]\n"), {}},
};

TEST_F(MixTest, EveryHeaderFormOpensFindsAndReads) {
  for (const auto& v : variants()) {
    SCOPED_TRACE(v.label);
    MixFile mix = MixFile::open_bytes(write_mix(kMembers, v.options));
    EXPECT_EQ(mix.entries().size(), kMembers.size());
    EXPECT_EQ(mix.encrypted(), v.options.encrypt_with != nullptr);
    // The old header form starts directly with the entry count and has no flags to announce a
    // checksum.
    EXPECT_EQ(mix.checksummed(), v.options.checksum && !v.options.legacy_header);
    for (const auto& m : kMembers) {
      const MixEntry* e = mix.find(m.name);
      ASSERT_NE(e, nullptr) << m.name;
      EXPECT_EQ(mix.read(*e), m.data) << m.name;
    }
    // The explicit uint32_t picks the lookup by id instead of the one by name.
    const MixEntry* by_id = mix.find(uint32_t{0x133a0cb2});
    ASSERT_NE(by_id, nullptr);
    EXPECT_EQ(mix.read(*by_id), bytes_of("[Map]\n"));
    // Compares pointers, so both spellings must lead to the same entry and not just to equal data.
    EXPECT_EQ(mix.find("RULES.INI"), mix.find("rules.ini"));
    EXPECT_EQ(mix.find("absent.ini"), nullptr);
  }
}

TEST_F(MixTest, EmptyArchiveOpens) {
  MixFile mix = MixFile::open_bytes(write_mix({}));
  EXPECT_TRUE(mix.entries().empty());
  EXPECT_EQ(mix.find("a"), nullptr);
}

TEST_F(MixTest, FindByIdTakesFirstInIndexOrder) {
  std::vector<MixMember> members = {
      {"x", bytes_of("first"), 77u}, {"y", bytes_of("second"), 77u}, {"z", bytes_of("other"), 5u}};
  MixWriteOptions keep_order;
  // Keeps the index in the written order, with ids 77, 77, 5. These are not ascending, so find
  // must cope with an unsorted index and still give the first of the duplicates.
  keep_order.sort_index = false;
  MixFile mix = MixFile::open_bytes(write_mix(members, keep_order));
  const MixEntry* e = mix.find(uint32_t{77});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e, &mix.entries()[0]);
  EXPECT_EQ(mix.read(*e), bytes_of("first"));
}

TEST_F(MixTest, NestedArchivesOfEveryFormOutliveTheirParent) {
  for (const auto& inner : variants()) {
    for (const auto& outer : variants()) {
      SCOPED_TRACE(std::string(inner.label) + " in " + outer.label);
      auto child = write_mix({{"deep.txt", bytes_of("deep"), {}}}, inner.options);
      auto parent = write_mix({{"pad.bin", pattern(13, 1), {}}, {"Child.MIX", child, {}}}, outer.options);
      // Declared outside the inner block so that the parent is destroyed before the reads. The
      // nested archive must keep alive whatever data it uses.
      MixFile nested;
      {
        MixFile top = MixFile::open_bytes(parent);
        nested = top.open_nested("child.mix");
      }
      const MixEntry* e = nested.find("deep.txt");
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(nested.read(*e), bytes_of("deep"));
    }
  }
}

TEST_F(MixTest, ReadsFromSeveralThreadsThroughCopiesAndReopens) {
  ScratchDir dir;
  std::vector<MixMember> members;
  // Member i has 4096 + i bytes and seed i, so both length and content differ between members and
  // a read that mixes two of them is noticed.
  for (int i = 0; i < 32; ++i) members.emplace_back(std::to_string(i) + ".bin", pattern(4096 + i, uint8_t(i)));
  write_file(dir.path() + "a.mix", write_mix(members));
  MixFile a = MixFile::open_path(dir.path() + "a.mix");
  MixFile copy = a;
  MixFile b = MixFile::open_path(dir.path() + "a.mix");

  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // Odd threads share the copy and even ones the separately opened file, so two threads read
      // through each object at once. In all that makes 4 * 50 * 32 = 6400 reads.
      const MixFile& m = t % 2 ? copy : b;
      for (int round = 0; round < 50; ++round)
        for (const auto& mem : members)
          if (m.read(*m.find(mem.name)) != mem.data) ++bad;
    });
  }
  // The threads use locals by reference, so they must end before the count is checked and those
  // locals go away.
  for (auto& th : threads) th.join();
  EXPECT_EQ(bad.load(), 0);
}

TEST_F(MixTest, ReadOfALoweredSizeGivesTheLeadingBytes) {
  MixFile mix = MixFile::open_bytes(write_mix(kMembers));
  // A copy of the entry, so lowering its size leaves the archive's own index alone.
  MixEntry e = *mix.find("Big.SHP");
  e.size = 10;
  EXPECT_EQ(mix.read(e), pattern(10, 3));
}

TEST_F(MixTest, OpenPathErrorsNameThePath) {
  ScratchDir dir;
  const std::string missing = dir.path() + "none.mix";
  EXPECT_EQ(message_of([&] { MixFile::open_path(missing); }), "cannot open file: " + missing);
  // A folder opens but is no archive file.
  EXPECT_EQ(message_of([&] { MixFile::open_path(dir.path()); }), "cannot stat file: " + dir.path());
}

TEST_F(MixTest, EntryErrors) {
  MixFile mix = MixFile::open_bytes(write_mix(kMembers));
  EXPECT_EQ(message_of([&] { mix.open_nested("nothing.mix"); }), "mix: nested entry not found: nothing.mix");
  MixEntry past = *mix.find("Big.SHP");
  // Now 6000 bytes, more than the 5023 of all four bodies together, so it cannot fit at any
  // offset.
  past.size += 1000;
  EXPECT_EQ(message_of([&] { mix.read(past); }), "mix: entry out of range");
  // The last two values add up to 0x100000010, which wraps to 0x10 in 32 bits. A range check done
  // in 32-bit arithmetic would let this entry through.
  MixEntry huge{1, 0xFFFFFFF0u, 0x20};
  EXPECT_EQ(message_of([&] { mix.read(huge); }), "mix: entry out of range");
  // A default-constructed MixFile holds no data and must report the same error.
  EXPECT_EQ(message_of([&] { MixFile().read(huge); }), "mix: entry out of range");
}

TEST_F(MixTest, EntryPastTheBodyIsOutOfRange) {
  // The index claims more bytes than the archive holds.
  std::vector<uint8_t> bytes = write_mix({{"a.mix", pattern(40, 2), {}}, {"b.bin", pattern(8, 1), {}}});
  // Leaves 28 of the 48 body bytes, too few for the 40 of a.mix and for b.bin behind it. Opening
  // still succeeds because the index is whole; the range is checked when an entry is used.
  bytes.resize(bytes.size() - 20);
  MixFile mix = MixFile::open_bytes(bytes);
  EXPECT_EQ(message_of([&] { mix.read(*mix.find("b.bin")); }), "mix: entry out of range");
  EXPECT_EQ(message_of([&] { mix.open_nested("a.mix"); }), "mix: entry out of range");
}

TEST_F(MixTest, NestedArchiveCannotReachOutsideItsParentEntry) {
  // The child's own index claims a body past its end; the bytes after it in the parent
  // (the next member) must not be readable through it.
  auto child = write_mix({{"in.bin", pattern(16, 9), {}}});
  // Leaves 8 of the 16 bytes that the child's index claims for in.bin.
  child.resize(child.size() - 8);
  auto parent = write_mix({{"child.mix", child, {}}, {"after.bin", pattern(64, 5), {}}}, [] {
    MixWriteOptions o;
    // Keeps after.bin behind the child as written, so that a read bounded by the parent instead of
    // the child would pick up its bytes.
    o.sort_index = false;
    return o;
  }());
  MixFile nested = MixFile::open_bytes(parent).open_nested("child.mix");
  EXPECT_EQ(message_of([&] { nested.read(*nested.find("in.bin")); }), "mix: entry out of range");
}

TEST_F(MixTest, DamagedHeadersFailWithTheReadersError) {
  const auto plain = write_mix(kMembers);
  MixWriteOptions enc;
  enc.encrypt_with = &test_mix_key_pair();
  const auto encrypted = write_mix(kMembers, enc);
  MixWriteOptions legacy;
  legacy.legacy_header = true;
  const auto old_form = write_mix(kMembers, legacy);

  auto cut = [](std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
  };
  // The cut points follow the layout: 4 bytes of flags, 2 of count and 4 of body size, then 12 an
  // entry, so 10 + 12 * 2 keeps two of four entries. The old form lacks the flags, so its index
  // starts at 6. An encrypted archive has an 80-byte key block after the flags, then 8-byte cipher
  // blocks from offset 84: seven bytes there are not one block, and sixteen hold the sizes but not
  // the index.
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty", {}, "mix: truncated header"},
      {"one byte", {0}, "mix: truncated header"},
      {"flags only", cut(plain, 4), "mix: truncated header"},
      {"count without size", cut(plain, 8), "mix: truncated header"},
      {"index cut", cut(plain, 10 + 12 * 2), "mix: entry count exceeds archive"},
      {"old form index cut", cut(old_form, 20), "mix: entry count exceeds archive"},
      {"old form count without size", cut(old_form, 3), "mix: truncated header"},
      {"key block cut", cut(encrypted, 4 + 79), "mix: truncated key block"},
      {"encrypted, no header block", cut(encrypted, 84 + 7), "mix: truncated header"},
      {"encrypted index cut", cut(encrypted, 84 + 16), "mix: entry count exceeds archive"},
      {"count that cannot fit", std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0}, "mix: entry count exceeds archive"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(message_of([&] { MixFile::open_bytes(c.bytes); }), c.error) << c.label;
}

TEST_F(MixTest, NestedDamagedHeaderFailsWithTheReadersError) {
  // Four zero flag bytes and half of the 16-bit entry count.
  auto parent = write_mix({{"bad.mix", {0, 0, 0, 0, 9}, {}}});
  MixFile mix = MixFile::open_bytes(parent);
  EXPECT_EQ(message_of([&] { mix.open_nested("bad.mix"); }), "mix: truncated header");
}

TEST_F(MixTest, EncryptedArchiveNeedsTheMatchingPublicKey) {
  MixWriteOptions enc;
  enc.encrypt_with = &test_mix_key_pair();
  const auto bytes = write_mix(kMembers, enc);
  // Another key decrypts the index to noise: either a header error or entries that are not
  // the written ones, never a crash.
  qv7assets::set_mix_public_key(make_mix_key_pair(99).public_key);
  try {
    MixFile mix = MixFile::open_bytes(bytes);
    EXPECT_EQ(mix.find("rules.ini"), nullptr);
  } catch (const std::runtime_error& e) {
    // rfind with position 0 matches only at the start, so this asks for the reader's own "mix: "
    // prefix.
    EXPECT_EQ(std::string(e.what()).rfind("mix: ", 0), 0u) << e.what();
  }
}

}  // namespace mix_test
