/*
 * Pins down which texts json_parse accepts, what the resulting Json tree holds, and how
 * json_escape and JsonWriter produce text. Most tests walk a table and print the input with a
 * failure. The getters are tested for answering a missing or unfitting value with a default. The
 * writer appends bare members without outer braces, so the last test adds them before reading its
 * output back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "mp/mini_json.h"

namespace mini_json_test {

using qv7mp::Json;
using qv7mp::json_parse;

// Wraps inner in that many arrays: nested(2, "1") is [[1]]. With an empty inner the innermost
// array is empty. The table uses this to find the depth limit of sixteen levels: fifteen arrays
// plus a number pass, sixteen plus a number fail, and sixteen with nothing inside pass.
std::string nested(int arrays, const std::string& inner) {
  return std::string(static_cast<std::size_t>(arrays), '[') + inner + std::string(static_cast<std::size_t>(arrays), ']');
}

TEST(MiniJson, AcceptsAndRefusesWholeTexts) {
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {"", false},
      {" \t\r\n", false},
      {"  {\"a\":1}\r\n", true},
      {"\xEF\xBB\xBF{}", false},
      {"{} x", false},
      {"{}{}", false},
      {"1 2", false},
      {"[1,]", false},
      {"[,1]", false},
      {"{\"a\":1,}", false},
      {"{\"a\" 1}", false},
      {"{\"a\":1 \"b\":2}", false},
      {"{a:1}", false},
      {"[1", false},
      {"\"open", false},
      {nested(15, "1"), true},
      {nested(16, "1"), false},
      {nested(16, ""), true},
      {nested(17, ""), false},
      {"tru", false},
      {"-", false},
      {"}", false},
      {"[truex]", false},
      {"[true,false,null]", true},
      {"\"a\\x\"", false},
      {"\"\\u00e\"", false},
      {"\"a\tb\"", false},
      {"\"a\nb\"", false},
      {"\f1", false},
  };
  for (const Case& c : cases) {
    Json out;
    // Starting from a kind other than Null proves that a refused text resets the result instead of
    // leaving it as it was.
    out.kind = Json::Bool;
    EXPECT_EQ(json_parse(c.text, out), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(out.kind, Json::Null) << c.text;
    }
  }
}

TEST(MiniJson, ReadsNumbersAsTheCLibraryDoes) {
  struct Case {
    const char* text;
    double value;
  };
  // These forms go beyond strict JSON, which has no leading plus, leading zero, hexadecimal, bare
  // point or Infinity.
  const Case cases[] = {{"+1", 1}, {"01", 1}, {"0x10", 16}, {".5", 0.5}, {"5.", 5}, {"-2.5e1", -25}, {"Infinity", INFINITY}};
  for (const Case& c : cases) {
    Json j;
    ASSERT_TRUE(json_parse(c.text, j)) << c.text;
    EXPECT_EQ(j.kind, Json::Number);
    EXPECT_EQ(j.number, c.value) << c.text;
  }
  Json j;
  ASSERT_TRUE(json_parse("nan", j));
  // NaN is unequal to itself, so it cannot stand in the table above, which compares with
  // EXPECT_EQ.
  EXPECT_TRUE(std::isnan(j.number));
}

TEST(MiniJson, DecodesEscapesToBytes) {
  struct Case {
    const char* text;
    // A std::string, since one wanted result is a zero byte, where a plain char pointer would end.
    // The pair d83d, de00 joins to 0x10000 + (0x3d << 10) + 0x200 = 0x1F600, four bytes in UTF-8.
    std::string bytes;
  };
  const Case cases[] = {
      {"\"\\u00e9\"", "\xC3\xA9"},
      {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
      {"\"\\ud83d\"", "\xED\xA0\xBD"},
      {"\"\\uD800\\u0041\"", "\xE2\x91\x81"},
      {"\"\\u0000\"", std::string(1, '\0')},
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t"},
      {"\"\x7F\xC3\xA9\"", "\x7F\xC3\xA9"},
  };
  for (const Case& c : cases) {
    Json j;
    ASSERT_TRUE(json_parse(c.text, j)) << c.text;
    EXPECT_EQ(j.kind, Json::String);
    EXPECT_EQ(j.text, c.bytes) << c.text;
  }
}

TEST(MiniJson, ObjectsKeepTheLaterOfTwoKeysInByteOrder) {
  Json j;
  ASSERT_TRUE(json_parse("{\"b\":1,\"a\":[2,{}],\"b\":\"x\",\"ab\":true}", j));
  // Four pairs leave three members, as the second "b" replaces the first, even with another kind.
  ASSERT_EQ(j.members.size(), 3u);
  EXPECT_EQ(j.members.begin()->first, "a");
  EXPECT_EQ(std::next(j.members.begin())->first, "ab");
  EXPECT_EQ(j.s("b", ""), "x");
  EXPECT_EQ(j["a"].items.size(), 2u);
  EXPECT_EQ(j["a"].items[1].kind, Json::Object);
  EXPECT_TRUE(j.flag("ab"));
}

TEST(MiniJson, GettersNeverConvertAndGiveTheirDefaults) {
  Json j;
  ASSERT_TRUE(json_parse("{\"n\":-1,\"top\":4294967295,\"over\":4294967296,\"half\":2.5,\"mhalf\":-2.5,"
                         "\"text\":\"5\",\"one\":1,\"t\":true,\"big\":1e300,\"nan\":nan,\"inf\":-inf,"
                         "\"edge\":9223372036854775808,\"low\":-9223372036854775808}",
                         j));
  // A negative number gives 0, not a wrapped 4294967295.
  EXPECT_EQ(j.u32("n"), 0u);
  EXPECT_EQ(j.i("n", 7), -1);
  EXPECT_EQ(j.s("n", "dflt"), "dflt");
  EXPECT_FALSE(j.flag("n"));
  EXPECT_EQ(j.u32("top"), 4294967295u);
  EXPECT_EQ(j.u32("over"), 0u);
  // Halves round away from zero: 2.5 to 3 and -2.5 to -3.
  EXPECT_EQ(j.i("half", 0), 3);
  EXPECT_EQ(j.i("mhalf", 0), -3);
  EXPECT_EQ(j.n("text", 9.5), 9.5);
  EXPECT_EQ(j.i("text", 4), 4);
  EXPECT_FALSE(j.flag("one"));
  EXPECT_EQ(j.s("t", "d"), "d");
  EXPECT_EQ(j.n("missing", -1), -1);
  // Beyond the 64-bit range, NaN and infinities: the default, never an undefined rounding.
  for (const char* key : {"big", "nan", "inf", "edge"}) {
    EXPECT_EQ(j.i(key, 11), 11) << key;
    EXPECT_EQ(j.u32(key), 0u) << key;
  }
  // -2^63 is exactly INT64_MIN and fits, while the key "edge" holds 2^63, one past the largest
  // value.
  EXPECT_EQ(j.i("low", 0), INT64_MIN);
}

TEST(MiniJson, LookupsOnOtherKindsGiveTheSharedNull) {
  for (const char* text : {"[1]", "\"s\"", "null", "3"}) {
    Json j;
    ASSERT_TRUE(json_parse(text, j)) << text;
    // Compares addresses, not kinds: the lookup returns a reference to one shared object, so
    // lookups can be chained without a check in between.
    EXPECT_EQ(&j["t"], &qv7mp::kNull) << text;
    EXPECT_EQ(&j[""], &qv7mp::kNull) << text;
  }
  EXPECT_EQ(qv7mp::kNull.kind, Json::Null);
}

TEST(MiniJson, EscapesControlBytesQuotesAndBackslashes) {
  EXPECT_EQ(qv7mp::json_escape(std::string("a\"b\\\n\x01\x7F/", 8)), "a\\\"b\\\\\\n\\u0001\x7F/");
  EXPECT_EQ(qv7mp::json_escape("\t\r\x1F\xC3\xA9"), "\\t\\r\\u001f\xC3\xA9");
}

TEST(MiniJson, WriterAppendsFlatMembers) {
  qv7mp::JsonWriter w;
  w.str("t", "list").num("max", 4);
  EXPECT_EQ(w.out, "\"t\":\"list\",\"max\":4");
  EXPECT_EQ(w.out.size(), 18u);

  struct Case {
    double x;
    const char* text;
  };
  // 0.1 needs 17 significant digits to read back as the same double. Whole numbers come out
  // without point or exponent, and negative zero loses its sign.
  const Case cases[] = {{3.0, "3"}, {0.1, "0.10000000000000001"}, {-3, "-3"}, {-0.0, "0"}, {0.5, "0.5"},
                        {9e15, "9000000000000000"}, {8999999999999999.0, "8999999999999999"}};
  for (const Case& c : cases) {
    qv7mp::JsonWriter n;
    n.num("x", c.x);
    EXPECT_EQ(n.out, std::string("\"x\":") + c.text) << c.x;
  }
  qv7mp::JsonWriter b;
  // The largest 64-bit value needs u64, because a double would round it to 2^64.
  b.u64("id", 18446744073709551615ull).boolean("on", true).boolean("off", false).str("q\"", "a\nb");
  EXPECT_EQ(b.out, "\"id\":18446744073709551615,\"on\":true,\"off\":false,\"q\\\"\":\"a\\nb\"");

  Json back;
  ASSERT_TRUE(json_parse("{" + b.out + "}", back));
  EXPECT_EQ(back.s("q\"", ""), "a\nb");
}

}  // namespace mini_json_test
