/*
 * Builds string tables in memory with write_csf and reads them back through CsfStrings. One test
 * covers lookups in a good table, one an empty table, and the last damages a good table byte by
 * byte or by cutting it, then matches the exact error text.
 */
#include "assets/csf.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/fixtures/csf_writer.h"

namespace {

using qv7assets::CsfStrings;
using qv7fixtures::CsfLabel;
using qv7fixtures::write_csf;

CsfStrings load(const std::vector<uint8_t>& b) { return CsfStrings::load(b.data(), b.size()); }

TEST(Csf, ReadsWhatTheWriterWrote) {
  auto bytes = write_csf({{"TXT_OK", {u"OK"}, ""},
                          {"GUI:AskAbortMission", {u"What would you like to do?\nReally"}, ""},
                          {"Name:Tank", {u"Tank \u00e9\u4e2d", u"second text"}, "tank_voice"},
                          {"TXT_EMPTY", {}, ""},
                          {"TXT_OK", {u"later duplicate"}, ""}},
                         5);
  CsfStrings t = load(bytes);
  // Five labels go in but TXT_OK appears twice; the first one is kept, as the lookup below shows.
  EXPECT_EQ(t.size(), 4u);
  EXPECT_EQ(t.language(), 5u);
  ASSERT_NE(t.find("txt_ok"), nullptr);
  EXPECT_EQ(*t.find("txt_ok"), u"OK");
  EXPECT_EQ(*t.find("gui:askabortmission"), u"What would you like to do?\nReally");
  EXPECT_EQ(*t.find("NAME:TANK"), u"Tank \u00e9\u4e2d");
  // A label with no texts is still found and yields an empty string, unlike an absent label, which
  // yields null.
  EXPECT_EQ(*t.find("TXT_EMPTY"), u"");
  EXPECT_EQ(t.find("TXT_MISSING"), nullptr);
}

TEST(Csf, EmptyTableLoads) { EXPECT_EQ(load(write_csf({})).size(), 0u); }

TEST(Csf, DamagedTablesFailWithTheReadersError) {
  const auto good = write_csf({{"A", {u"xy"}, "extra"}, {"B", {u"z"}, ""}});
  // n must not exceed good.size().
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  auto patched = [&](size_t at, uint8_t v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  // Offsets: header 24; label A at 24 (tag, count, length, "A" = 13 bytes); its text at 37.
  struct Case {
    const char* label;
    // For example, patched(41 + 3, 0x40) sets the top byte of A's little-endian text length,
    // turning 2 into 0x40000002.
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty", {}, "csf: truncated header"},
      {"header cut", cut(23), "csf: truncated header"},
      {"bad file tag", patched(0, 'X'), "csf: bad file tag"},
      {"label count that cannot fit", patched(11, 0x7F), "csf: label count exceeds file"},
      {"bad label tag", patched(24, 'X'), "csf: bad label tag"},
      {"label name past the end", patched(32, 0xFF), "csf: truncated label"},
      {"bad text tag", patched(37, 'X'), "csf: bad text tag"},
      {"text length past the end", patched(41 + 3, 0x40), "csf: truncated text"},
      {"more texts than there are", [] {
         // Raises A's text count from 1 to 2; the file ends after the first text, so reading the
         // second runs out of bytes.
         auto b = write_csf({{"A", {u"x"}, ""}});
         b[28] = 2;
         return b;
       }(), "csf: truncated text"},
      {"extra cut", cut(37 + 8 + 4 + 2), "csf: truncated text"},
      {"second label missing", cut(37 + 8 + 4 + 4 + 5), "csf: truncated label"},
  };
  for (const auto& c : cases) {
    try {
      load(c.bytes);
      // Reached only when load returns normally; an exception not derived from runtime_error
      // escapes the loop and fails the test.
      ADD_FAILURE() << c.label << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.error) << c.label;
    }
  }
}

}  // namespace
