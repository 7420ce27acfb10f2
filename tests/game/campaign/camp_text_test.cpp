/*
 * Checks where the campaign's texts come from: a loose string table in the folder goes before the
 * one in the language archive, and a label without a text stands for itself.
 */
#include "game/campaign/camp_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/csf_writer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace camp_text_test {

std::vector<uint8_t> table(const std::u16string& text) {
  return qv7fixtures::write_csf({qv7fixtures::CsfLabel{"TXT_HELLO", {text}, ""}});
}

TEST(CampText, LooseTableThenLanguageArchiveThenTheLabel) {
  qv7fixtures::ScratchDir loose;
  qv7fixtures::ScratchDir archived;
  qv7fixtures::ScratchDir empty;
  const std::string loose_dir = loose.path() + "/";
  const std::string archived_dir = archived.path() + "/";
  qv7fixtures::write_file(loose_dir + "qv7.csf", table(u"Loose\r\nline\u00e9"));
  qv7fixtures::write_file(loose_dir + "language.mix",
                          qv7fixtures::write_mix({qv7fixtures::MixMember("qv7.csf", table(u"Archived"))}));
  // A loose table of zero bytes leaves the one in the language archive.
  qv7fixtures::write_file(archived_dir + "qv7.csf", {});
  qv7fixtures::write_file(archived_dir + "language.mix",
                          qv7fixtures::write_mix({qv7fixtures::MixMember("qv7.csf", table(u"Archived"))}));

  // The carriage return and the accented letter each become a blank, while the line feed stays.
  // The label is found in any case.
  EXPECT_EQ(qv7engine::camp::csf_text(loose_dir, "txt_hello"), "Loose \nline ");
  EXPECT_EQ(qv7engine::camp::csf_text(loose_dir, "TXT_MISSING"), "TXT_MISSING");
  // Each folder reads its own table.
  EXPECT_EQ(qv7engine::camp::csf_text(archived_dir, "TXT_HELLO"), "Archived");
  // A folder without a table gives null, and csf_text then falls back to the label.
  EXPECT_EQ(qv7engine::camp::csf(empty.path() + "/"), nullptr);
  EXPECT_EQ(qv7engine::camp::csf_text(empty.path() + "/", "TXT_HELLO"), "TXT_HELLO");
  // Asked again after other folders were read, to show that their tables did not take this one's
  // place.
  EXPECT_EQ(qv7engine::camp::csf_text(loose_dir, "TXT_HELLO"), "Loose \nline ");
}

}  // namespace camp_text_test
