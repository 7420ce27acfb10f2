#include "assets/ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/ini_writer.h"

namespace qv7assets {
namespace {

struct GetCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  const char* expected;  // "<default>" when the lookup must miss
};

class IniGet : public testing::TestWithParam<GetCase> {};

TEST_P(IniGet, ReadsStoredValue) {
  const GetCase& c = GetParam();
  const Ini ini = Ini::parse(c.text);
  EXPECT_EQ(ini.get(c.section, c.key, "<default>"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, IniGet,
    testing::Values(
        GetCase{"plain", "[A]\nk=v\n", "A", "k", "v"},
        GetCase{"section_case", "[General]\nk=v\n", "gEnErAl", "k", "v"},
        GetCase{"key_case", "[A]\nMoney=5\n", "A", "MONEY", "5"},
        GetCase{"query_key_lower", "[A]\nMONEY=5\n", "A", "money", "5"},
        GetCase{"value_case_kept", "[A]\nk=MiXeD\n", "A", "k", "MiXeD"},
        GetCase{"trimmed", "  [  Sec  ]  \n \t key \t =  two words \t\n", "SEC", "KEY", "two words"},
        GetCase{"comment_cut", "[A]\nk=v ; note\n", "A", "k", "v"},
        GetCase{"hash_inside_value", "[A]\nk=a#b\n", "A", "k", "a#b"},
        GetCase{"first_equals_splits", "[A]\nk=a=b\n", "A", "k", "a=b"},
        GetCase{"comment_line_semicolon", "[A]\n;k=v\n", "A", "k", "<default>"},
        GetCase{"comment_line_hash", "[A]\n  # k=v\n", "A", "k", "<default>"},
        GetCase{"semicolon_before_equals", "[A]\nk;x=1\n", "A", "k", "<default>"},
        GetCase{"no_equals", "[A]\nk v\n", "A", "k v", "<default>"},
        GetCase{"empty_value_dropped", "[A]\nk=   ; gone\n", "A", "k", "<default>"},
        GetCase{"empty_value_keeps_earlier", "[A]\nk=1\nk=\n", "A", "k", "1"},
        GetCase{"empty_key_dropped", "[A]\n = v\n", "A", "", "<default>"},
        GetCase{"last_duplicate_wins", "[A]\nk=1\nK=2\nk=3\n", "A", "k", "3"},
        GetCase{"repeated_header_continues", "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n", "A", "k", "3"},
        GetCase{"before_first_header", "k=v\n[A]\n", "A", "k", "<default>"},
        GetCase{"absent_section", "[A]\nk=v\n", "B", "k", "<default>"},
        GetCase{"absent_key", "[A]\nk=v\n", "A", "j", "<default>"},
        GetCase{"crlf", "[A]\r\nk=v\r\nj=w\r\n", "A", "k", "v"},
        GetCase{"byte_order_mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        GetCase{"no_final_line_end", "[A]\nk=v", "A", "k", "v"},
        GetCase{"text_after_header", "[A] ; note\nk=v\n", "A", "k", "v"},
        GetCase{"header_without_bracket", "[A\nk=v\n", "A", "k", "v"},
        GetCase{"unnamed_header_drops_lines", "[A]\n[ ]\nk=v\n", "A", "k", "<default>"},
        GetCase{"empty_section_name", "[]\nk=v\n", "", "k", "<default>"},
        GetCase{"key_not_in_other_section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", "<default>"}),
    [](const testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

TEST(Ini, SectionKeepsFileOrderAndDuplicates) {
  const Ini ini = Ini::parse("[Types]\n1=Alpha\n2=beta ; c\n1=Gamma\n[Other]\nx=1\n[TYPES]\n3=Delta\n");
  const std::vector<IniEntry> expected = {{"1", "Alpha"}, {"2", "beta"}, {"1", "Gamma"}, {"3", "Delta"}};
  const IniSection types = ini.section("types");
  EXPECT_EQ(std::vector<IniEntry>(types.begin(), types.end()), expected);
  EXPECT_EQ(ini.get("Types", "1", ""), "Gamma");
  EXPECT_TRUE(ini.section("Missing").empty());
}

TEST(Ini, SectionNamesInFirstAppearanceOrderUpperCased) {
  const Ini ini = Ini::parse("[b]\n[A]\n[B]\n[c d]\n");
  EXPECT_EQ(ini.section_names(), (std::vector<std::string>{"B", "A", "C D"}));
  EXPECT_TRUE(ini.has("a"));
  EXPECT_TRUE(ini.has("C D"));
  EXPECT_FALSE(ini.has("c"));
  EXPECT_FALSE(ini.has(""));
}

// Headers that come back, with and without entries between them: each section lists all its
// entries in file order, and the last of a repeated key answers.
TEST(Ini, SectionsWhoseHeadersComeBackGatherTheirEntries) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::vector<IniEntry>>> sections;
  };
  const std::vector<Case> cases = {
      {"[A]\n[B]\nb=1\n[A]\na=1\n", {{"A", {{"A", "1"}}}, {"B", {{"B", "1"}}}}},
      {"[A]\na=1\n[B]\nb=1\n[A]\na=2\n[C]\n[B]\nb=2\nk=3\n[A]\na=3\n",
       {{"A", {{"A", "1"}, {"A", "2"}, {"A", "3"}}}, {"B", {{"B", "1"}, {"B", "2"}, {"K", "3"}}}, {"C", {}}}},
      {"[A]\n[B]\n[C]\nc=1\n[B]\nb=1\n[A]\na=1\n[C]\nc=2\n[B]\nb=2\n",
       {{"A", {{"A", "1"}}}, {"B", {{"B", "1"}, {"B", "2"}}}, {"C", {{"C", "1"}, {"C", "2"}}}}},
      {"[A]\na=1\n[A]\na=2\n[B]\n[A]\na=3\n", {{"A", {{"A", "1"}, {"A", "2"}, {"A", "3"}}}, {"B", {}}}},
  };
  for (const Case& c : cases) {
    const Ini ini = Ini::parse(c.text);
    for (const auto& [name, entries] : c.sections) {
      const IniSection section = ini.section(name);
      EXPECT_EQ(std::vector<IniEntry>(section.begin(), section.end()), entries) << c.text << name;
      if (!entries.empty()) {
        EXPECT_EQ(ini.find(name, entries.back().first), entries.back().second) << c.text;
      }
    }
  }
}

TEST(Ini, EmptySectionExists) {
  const Ini ini = Ini::parse("[Empty]\n[Full]\nk=v\n");
  EXPECT_TRUE(ini.has("empty"));
  EXPECT_TRUE(ini.section("empty").empty());
}

TEST(Ini, EmptyTextGivesEmptyDocument) {
  const Ini ini = Ini::parse("");
  EXPECT_TRUE(ini.section_names().empty());
  EXPECT_FALSE(ini.has("A"));
  EXPECT_EQ(ini.get("A", "k", "d"), "d");
  EXPECT_EQ(ini.get_int("A", "k", 7), 7);
}

struct IntCase {
  const char* value;
  int expected;
};

class IniGetInt : public testing::TestWithParam<IntCase> {};

TEST_P(IniGetInt, ReadsLeadingInteger) {
  const Ini ini = Ini::parse(std::string("[A]\nk=") + GetParam().value + "\n");
  EXPECT_EQ(ini.get_int("a", "K", -99), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniGetInt,
    testing::Values(IntCase{"42", 42}, IntCase{"12abc", 12}, IntCase{"-7", -7}, IntCase{"+5", 5},
                    IntCase{"007", 7}, IntCase{"1.9", 1}, IntCase{"0x10", 0}, IntCase{"abc", -99},
                    IntCase{"-", -99}, IntCase{"+-1", -99}, IntCase{"- 1", -99}, IntCase{"%50", -99},
                    IntCase{"2147483647", INT_MAX}, IntCase{"2147483648", INT_MAX},
                    IntCase{"99999999999999999999999", INT_MAX}, IntCase{"-2147483648", INT_MIN},
                    IntCase{"-2147483649", INT_MIN}, IntCase{"-99999999999999999999", INT_MIN}));

TEST(Ini, GetIntAbsentGivesDefault) {
  const Ini ini = Ini::parse("[A]\nk=1\n");
  EXPECT_EQ(ini.get_int("A", "j", 5), 5);
  EXPECT_EQ(ini.get_int("B", "k", -5), -5);
}

TEST(Ini, CopyIsIndependentOfSource) {
  auto source = std::make_unique<Ini>(Ini::parse("[A]\nk=v\n"));
  const Ini copy = *source;
  *source = Ini::parse("[B]\nk=w\n");
  source.reset();
  EXPECT_EQ(copy.get("A", "k", ""), "v");
  EXPECT_FALSE(copy.has("B"));
  EXPECT_EQ(copy.section("A")[0].second, "v");
}

// Section names are listed on demand from the text; a copy, made before or after the first
// listing, lists the same, and outlives the source. A document never parsed has none.
TEST(Ini, SectionNamesOfCopiesAndOfTheEmptyDocument) {
  EXPECT_TRUE(Ini().section_names().empty());
  auto source = std::make_unique<Ini>(Ini::parse("[x]\nk=1\n[Y z]\n[x]\nj=2\n"));
  const Ini before = *source;
  const std::vector<std::string> expected = {"X", "Y Z"};
  EXPECT_EQ(source->section_names(), expected);
  const Ini after = *source;
  source.reset();
  EXPECT_EQ(before.section_names(), expected);
  EXPECT_EQ(after.section_names(), expected);
  EXPECT_EQ(after.get("X", "J"), "2");
}

// Enough sections and keys to make every index grow several times; every key must still be
// found with its own value.
TEST(Ini, LargeDocumentFindsEveryKey) {
  qv7fixtures::IniWriter w;
  for (int s = 0; s < 300; ++s) {
    w.section("Sec" + std::to_string(s));
    for (int k = 0; k < 40; ++k) w.key("Key" + std::to_string(k), s * 1000 + k);
  }
  const Ini ini = Ini::parse(w.text());
  ASSERT_EQ(ini.section_names().size(), 300u);
  for (int s = 0; s < 300; ++s)
    for (int k = 0; k < 40; ++k)
      ASSERT_EQ(ini.get_int("sec" + std::to_string(s), "KEY" + std::to_string(k), -1), s * 1000 + k);
}

// Input that is not INI text must parse without harm; what it yields is not the point.
TEST(Ini, SurvivesTextThatIsNotIni) {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919 + (i >> 3)) & 0xff));
  bytes += std::string("\0[A]\0=\0\n", 8);
  const Ini ini = Ini::parse(bytes);
  for (const std::string& name : ini.section_names()) (void)ini.section(name);
  SUCCEED();
}

TEST(Ini, MegabyteLines) {
  const std::string big_value(1 << 20, 'v');
  const Ini ini = Ini::parse("[A]\nk=" + big_value + "\n" + std::string(1 << 20, 'x') + "\n[" +
                             std::string(1 << 20, 'n'));
  EXPECT_EQ(ini.get("A", "k", "").size(), big_value.size());
  EXPECT_EQ(ini.section_names().size(), 2u);
}

// A text handed over is kept as the document's text, not copied; a view of the same text reads
// the same, with or without a byte order mark, and whether or not the last line ends.
TEST(Ini, HandedOverTextIsKeptAndReadsAsAView) {
  for (const std::string& text : {std::string("[A]\nkey=value\n[B]\nx = 1 ; note\nlast=end"),
                                  std::string("\xEF\xBB\xBF[A]\r\nkey=value\r\n[B]\r\nx=1\r\nlast=end\r\n")}) {
    std::string owned = text + std::string(64, ' ');  // long enough to live outside the string object
    const char* const buffer = owned.data();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    const uint8_t* const byte_buffer = bytes.data();
    const Ini view = Ini::parse(std::string_view(text));
    const Ini from_string = Ini::parse(std::move(owned));
    const Ini from_bytes = Ini::parse(std::move(bytes));
    for (const Ini* ini : {&view, &from_string, &from_bytes}) {
      EXPECT_EQ(ini->get("a", "KEY"), "value");
      EXPECT_EQ(ini->get_int("b", "x", -1), 1);
      EXPECT_EQ(ini->get("B", "last"), "end");
      EXPECT_EQ(ini->section_names(), (std::vector<std::string>{"A", "B"}));
    }
    EXPECT_GE(from_string.find("A", "key").data(), buffer);
    EXPECT_LT(from_string.find("A", "key").data(), buffer + text.size());
    EXPECT_GE(from_bytes.find("B", "last").data(), reinterpret_cast<const char*>(byte_buffer));
    EXPECT_LT(from_bytes.find("B", "last").data(), reinterpret_cast<const char*>(byte_buffer) + text.size());
  }
  EXPECT_TRUE(Ini::parse(std::vector<uint8_t>{}).section_names().empty());
  EXPECT_TRUE(Ini::parse(std::string()).section_names().empty());
}

// Keys are upper-cased a word at a time: every length, letters next to the bytes just outside
// 'a'..'z' and bytes above 127, in the middle of the text and as its unterminated last line.
TEST(Ini, KeysOfEveryLengthUpperCaseOnlyAsciiLetters) {
  const std::string alphabet = "a`z{A@Z[0_~\x80\xe1\xfa\xff-b.y";
  for (size_t length = 1; length <= 24; ++length) {
    std::string key = "k";  // a line starting with '[' would be a header
    for (size_t i = 1; i < length; ++i) key += alphabet[(i * 5 + length) % alphabet.size()];
    std::string upper = key;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    for (const std::string& text : {"[S]\n" + key + "=mid\nz=1\n", "[S]\nz=1\n" + key + "=end"}) {
      const Ini ini = Ini::parse(text);
      ASSERT_EQ(ini.section("S").size(), 2u) << length;
      const bool at_end = text.back() == 'd';
      EXPECT_EQ(ini.section("S")[at_end ? 1 : 0].first, upper) << length;
      EXPECT_EQ(ini.get("s", key), at_end ? "end" : "mid") << length;
      EXPECT_EQ(ini.get("S", upper), at_end ? "end" : "mid") << length;
      EXPECT_EQ(ini.get("S", "Z"), "1") << length;
    }
  }
}

// Sections on both sides of the size where key tables change their slot width, each with a
// repeated key whose last line must answer.
TEST(Ini, SectionsAroundTheSlotWidthLimitFindEveryKey) {
  for (int keys : {1, 2, 253, 254, 255, 256, 1000}) {
    qv7fixtures::IniWriter w;
    w.section("Big");
    for (int k = 0; k < keys; ++k) w.key("K" + std::to_string(k), k);
    w.key("K0", "last");
    const Ini ini = Ini::parse(w.text());
    ASSERT_EQ(ini.section("big").size(), size_t(keys) + 1);
    EXPECT_EQ(ini.get("BIG", "k0"), "last") << keys;
    for (int k = 1; k < keys; ++k) ASSERT_EQ(ini.get_int("big", "k" + std::to_string(k), -1), k) << keys;
    EXPECT_EQ(ini.get("big", "K" + std::to_string(keys), "none"), "none") << keys;
  }
}

// Entries are kept in eight bytes with 16-bit sizes, longer keys and values apart: keys and
// values on both sides of that limit, with blanks and a comment around them, between short
// entries of the same section, come back whole and in file order.
TEST(Ini, KeysAndValuesAroundTheSizeLimitComeBackWhole) {
  for (size_t key_size : {size_t{1}, size_t{0xfffe}, size_t{0xffff}, size_t{0x10000}}) {
    for (size_t value_size : {size_t{1}, size_t{0xfffe}, size_t{0xffff}, size_t{0x10000}}) {
      const std::string key = "K" + std::string(key_size - 1, 'Q');
      const std::string value = "v" + std::string(value_size - 1, 'w');
      const std::string text =
          "[S]\na = 1\n  " + key + " \t=  " + value + "  ; note\nb=2\n" + key + "X=" + value + "x";
      const Ini ini = Ini::parse(text);
      const IniSection section = ini.section("S");
      ASSERT_EQ(section.size(), 4u) << key_size << " " << value_size;
      EXPECT_EQ(section[0], IniEntry("A", "1"));
      EXPECT_EQ(section[1].first, key);
      EXPECT_EQ(section[1].second, value);
      EXPECT_EQ(section[2], IniEntry("B", "2"));
      EXPECT_EQ(section[3].first, key + "X");
      EXPECT_EQ(section[3].second, value + "x");
      EXPECT_EQ(ini.find("s", key), value);
      EXPECT_EQ(ini.find("s", key + "x"), value + "x");
      EXPECT_EQ(ini.get_int("S", "b"), 2);
      size_t seen = 0;
      for (const IniEntry& entry : section) seen += entry.first.size() + entry.second.size();
      EXPECT_EQ(seen, 4 + 2 * (key_size + value_size) + 2);
    }
  }
}

TEST(Ini, GeneratedRulesText) {
  const Ini ini = Ini::parse(qv7fixtures::make_rules_text(64 * 1024));
  EXPECT_EQ(ini.get("general", "GrowthRate", ""), "3.5");
  EXPECT_EQ(ini.get_int("MultiplayerDialogSettings", "Money", 0), 10000);
  EXPECT_EQ(ini.section("InfantryTypes")[0].second, "INF1");
  EXPECT_EQ(ini.get("inf1", "Image", ""), "INF1IMG");
}

}  // namespace
}  // namespace qv7assets
