/*
 * Round-trips shading tables through the fixture writer and Vpl::load, then damages a good file
 * and checks the error text. A file is 784 bytes of header and palette followed by 256 bytes for
 * each level, and the level count at byte 8 decides how much data must follow.
 */
#include "assets/vpl.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/vpl_writer.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::Vpl;
using qv7test::error_of;

TEST(Vpl, TableDecodesToWhatWasWritten) {
  // One and 256 are the smallest and largest accepted level counts; the damage cases below try 0
  // and 257.
  for (int levels : {1, 32, 256}) {
    const Vpl v = qv7fixtures::test_vpl(levels);
    std::vector<uint8_t> bytes = qv7fixtures::write_vpl(v);
    ASSERT_EQ(bytes.size(), 784u + size_t(levels) * 256);
    bytes.push_back(0xAB);  // bytes past the last section are not read
    const Vpl back = Vpl::load(bytes);
    EXPECT_EQ(back.remap_start, 16);
    EXPECT_EQ(back.remap_end, 31);
    EXPECT_EQ(back.section_count, levels);
    EXPECT_EQ(back.palette, v.palette);
    EXPECT_EQ(back.remap, v.remap);
  }
  // Level 5, colour 200: (200 + 5) mod 256.
  const std::vector<uint8_t> bytes = qv7fixtures::write_vpl(qv7fixtures::test_vpl(32));
  // The table is indexed by level * 256 + colour. This call also covers the overload taking a
  // pointer and a size.
  EXPECT_EQ(Vpl::load(bytes.data(), bytes.size()).remap[5 * 256 + 200], 205);
}

TEST(Vpl, DamagedFilesAreRejected) {
  const std::vector<uint8_t> good = qv7fixtures::write_vpl(qv7fixtures::test_vpl(32));
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::string error;
  };
  // With 32 levels the good file has 784 + 32 * 256 = 8976 bytes. Claiming 40 levels raises the
  // need to 784 + 10240 = 11024. Only too little data is an error, as the test above loads a file
  // with a byte to spare.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "vpl: truncated header (0 bytes)"},
      {"header cut", [](auto& b) { b.resize(783); }, "vpl: truncated header (783 bytes)"},
      {"no levels", [&](auto& b) { qv7fixtures::set32(b, 8, 0); }, "vpl: implausible section_count 0"},
      {"too many levels", [&](auto& b) { qv7fixtures::set32(b, 8, 257); }, "vpl: implausible section_count 257"},
      {"levels cut", [](auto& b) { b.pop_back(); }, "vpl: size mismatch: have 8975 bytes, need 8976"},
      {"more levels than data", [&](auto& b) { qv7fixtures::set32(b, 8, 40); }, "vpl: size mismatch: have 8976 bytes, need 11024"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(error_of([&] { Vpl::load(bytes); }), c.error) << c.name;
  }
}
