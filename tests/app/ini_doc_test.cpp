/*
 * Checks an INI document that is parsed, queried, edited and written back without disturbing text
 * it was not asked to change. Most tests parse a text, call set, and compare the serialized result
 * with the exact bytes expected, so comments, spacing, line endings and broken lines count too.
 * Refused edits must leave the document as it was.
 */
#include "app/ini_doc.h"

#include <gtest/gtest.h>

namespace {

using qv7engine::IniDoc;

// Holds one of each awkward thing: a leading comment, a trailing comment, spaces around the equals
// sign, an indented key, a line with no equals sign and a blank line between sections.
const char* kSample =
    "; written by hand\n"
    "[Options]\n"
    "GameSpeed = 4 ; faster\n"
    "  scrollrate=7\n"
    "Broken line without equals\n"
    "\n"
    "[Custom]\n"
    "Mine=kept\n";

TEST(IniDoc, UnchangedDocumentSerializesByteForByte) {
  // Covers a missing final newline, CRLF, mixed endings and a lone CR; normalising any of them
  // would change the user's file.
  for (const char* text : {kSample, "", "no newline at end", "[A]\r\nK=v\r\n", "\n\n[X]\n", "[A]\r\nK=v\n[B]\r\n",
                           "ends in a lone cr\r"})
    EXPECT_EQ(IniDoc::parse(text).serialize(), text) << text;
}

TEST(IniDoc, GetMatchesNamesWithoutCaseAndCutsComments) {
  IniDoc doc = IniDoc::parse(kSample);
  EXPECT_EQ(doc.get("options", "GAMESPEED"), "4");
  EXPECT_EQ(doc.get("Options", "ScrollRate"), "7");
  EXPECT_EQ(doc.get("Custom", "Mine"), "kept");
  EXPECT_FALSE(doc.get("Options", "Mine"));
  EXPECT_FALSE(doc.get("Nowhere", "GameSpeed"));
  // A line without an equals sign is kept in the text but is not a key, not even an empty one.
  EXPECT_FALSE(doc.get("Options", "Broken line without equals"));
}

TEST(IniDoc, KeysBeforeAnySectionBelongToNone) {
  IniDoc doc = IniDoc::parse("Loose=1\n[S]\nK=2\n");
  EXPECT_FALSE(doc.get("S", "Loose"));
  EXPECT_EQ(doc.get("S", "K"), "2");
}

TEST(IniDoc, SetInPlaceKeepsCommentsAndEverythingElse) {
  IniDoc doc = IniDoc::parse(kSample);
  ASSERT_TRUE(doc.set("OPTIONS", "gamespeed", "2"));
  std::string expected = kSample;
  // 22 is the length of the whole old line without its newline, so only the digit ends up
  // different.
  expected.replace(expected.find("GameSpeed = 4 ; faster"), 22, "GameSpeed = 2 ; faster");
  EXPECT_EQ(doc.serialize(), expected);
}

TEST(IniDoc, SetAppendsKeyAfterTheSectionsLastLine) {
  IniDoc doc = IniDoc::parse(kSample);
  ASSERT_TRUE(doc.set("Options", "ToolTips", "no"));
  std::string expected = kSample;
  // The match starts at the newline ending the broken line; one further is the blank line, so the
  // new key goes after the section's last text and before the gap.
  expected.insert(expected.find("\n\n[Custom]") + 1, "ToolTips=no\n");
  EXPECT_EQ(doc.serialize(), expected);
  EXPECT_EQ(doc.get("Options", "ToolTips"), "no");
}

TEST(IniDoc, SetAppendsMissingSectionAtTheEnd) {
  IniDoc doc = IniDoc::parse("[A]\nK=1");
  ASSERT_TRUE(doc.set("Engine", "DataDir", "/games/x/"));
  // The unterminated last line is ended first, then a blank line sets the new section apart. An
  // empty document, below, gets no such blank line.
  EXPECT_EQ(doc.serialize(), "[A]\nK=1\n\n[Engine]\nDataDir=/games/x/\n");
  IniDoc empty;
  ASSERT_TRUE(empty.set("Net", "MaxAhead", "9"));
  EXPECT_EQ(empty.serialize(), "[Net]\nMaxAhead=9\n");
}

TEST(IniDoc, SetKeepsCrLfDocuments) {
  IniDoc doc = IniDoc::parse("[A]\r\nK=1\r\n");
  ASSERT_TRUE(doc.set("A", "J", "2"));
  EXPECT_EQ(doc.serialize(), "[A]\r\nK=1\r\nJ=2\r\n");
  IniDoc unterminated = IniDoc::parse("[A]\r\nK=1");
  ASSERT_TRUE(unterminated.set("B", "J", "2"));
  // Added line ends follow the document's CRLF, including the one completing the unterminated
  // line.
  EXPECT_EQ(unterminated.serialize(), "[A]\r\nK=1\r\n\r\n[B]\r\nJ=2\r\n");
}

TEST(IniDoc, SetRefusesTextThatWouldChangeTheStructure) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Written as they are, these would read back as something else: a newline in a value could start
  // a [Net] section, a semicolon would cut the value short, and an equals sign would split the key
  // early.
  const Case cases[] = {
      {"Engine", "DataDir", "/x\n[Net]\nMaxAhead=99"},
      {"Engine", "DataDir", "/x\r"},
      {"Engine", "DataDir", "/x;rm"},
      {"Engine", "Data=Dir", "v"},
      {"Engine", ";Key", "v"},
      {"Engine", "", "v"},
      {"Eng]ine", "Key", "v"},
      {"Engine\n", "Key", "v"},
  };
  for (const Case& c : cases) {
    // Parsed afresh for each case, so the comparison shows that this refusal changed nothing.
    IniDoc doc = IniDoc::parse(kSample);
    EXPECT_FALSE(doc.set(c.section, c.key, c.value)) << c.key << " = " << c.value;
    EXPECT_EQ(doc.serialize(), kSample);
  }
}

TEST(IniDoc, ValueSetIsValueRead) {
  IniDoc doc = IniDoc::parse(kSample);
  for (const char* v : {"", "  padded  ", "a=b", "C:\\Games\\Q", "[not a section]"}) {
    ASSERT_TRUE(doc.set("Custom", "Mine", v));
    IniDoc again = IniDoc::parse(doc.serialize());
    std::string trimmed = v;
    // Outer spaces are lost on reading, so "  padded  " is expected back as "padded". For an empty
    // value both searches return npos, and the two erases leave it empty.
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    EXPECT_EQ(again.get("Custom", "Mine"), trimmed) << v;
  }
}

TEST(IniDoc, ByteOrderMarkIsNotPartOfTheFirstSection) {
  // The UTF-8 byte order mark; if it stayed attached to the first line, [Engine] would not be
  // recognised as a section.
  const std::string bom = "\xEF\xBB\xBF";
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol == std::string("\n") ? "LF" : "CRLF");
    const std::string text = bom + "[Engine]" + eol + "DataDir=/games/q" + eol + "[Options]" + eol + "GameSpeed=4" + eol;
    IniDoc doc = IniDoc::parse(text);
    EXPECT_EQ(doc.get("Engine", "DataDir"), "/games/q");
    EXPECT_EQ(doc.get("Options", "GameSpeed"), "4");
    EXPECT_EQ(doc.serialize(), text);  // the mark is kept for the editor that wrote it
    ASSERT_TRUE(doc.set("Engine", "ResumeCampaign", "m1"));
    EXPECT_EQ(doc.serialize(), bom + "[Engine]" + eol + "DataDir=/games/q" + eol + "ResumeCampaign=m1" + eol +
                                   "[Options]" + eol + "GameSpeed=4" + eol);
  }
  // Only a whole mark at the very start is one.
  EXPECT_EQ(IniDoc::parse("\xEF\xBB[A]\nk=1\n").get("A", "k"), std::nullopt);
  // A document holding nothing but the mark still round-trips.
  EXPECT_EQ(IniDoc::parse(bom).serialize(), bom);
}

}  // namespace
