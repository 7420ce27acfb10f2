// The credits text and scene, and the About page's notice text, wrapping and paging.
#include <gtest/gtest.h>

#include <string>

#include "app/paths.h"
#include "assets/rules.h"
#include "game/frontend/about_scene.h"
#include "game/frontend/credits_scene.h"
#include "game/frontend/credits_text.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "play/probe.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace credits_about_test {

using namespace qv7engine;

// Knows one key and returns any other unchanged, so {NOPE} comes out as NOPE without its braces.
std::string lookup_upper(std::string_view key) { return key == "CRD_TTL:X" ? "Heading X" : std::string(key); }

std::vector<CreditLine> credits_of(const std::string& text) {
  return prepare_credit_lines(reinterpret_cast<const uint8_t*>(text.data()), text.size(), lookup_upper);
}

TEST(CreditsText, LinesAreTrimmedAndTheirTokensExpanded) {
  // Covers both line endings, an opening brace without its partner, which stays as text, and a
  // heading token in the middle of a line, which still makes that line a title.
  const std::vector<CreditLine> lines = credits_of("  {CRD_TTL:X}  \r\nname {\r\n\r\n{NOPE} and {CRD_TTL:X}\nlast");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "Heading X");
  EXPECT_TRUE(lines[0].title);
  EXPECT_EQ(lines[1].text, "name {");
  EXPECT_FALSE(lines[1].title);
  EXPECT_EQ(lines[2].text, "");
  EXPECT_EQ(lines[3].text, "NOPE and Heading X");
  EXPECT_TRUE(lines[3].title);
  EXPECT_EQ(lines[4].text, "last");
  // A line break ends a line and does not open another: one break after "a" gives one line, and a
  // second break adds an empty one.
  EXPECT_EQ(credits_of("a\n").size(), 1u);
  EXPECT_EQ(credits_of("a\n\n").size(), 2u);
  EXPECT_TRUE(credits_of("").empty());
}

TEST(CreditsText, LinesAreBoundedInCountAndLength) {
  const std::vector<CreditLine> many = credits_of(std::string(kMaxCreditLines + 50, '\n'));
  EXPECT_EQ(many.size(), kMaxCreditLines);
  const std::vector<CreditLine> long_line = credits_of(std::string(5000, 'x'));
  ASSERT_EQ(long_line.size(), 1u);
  EXPECT_EQ(long_line[0].text.size(), kMaxCreditLineBytes);
  // A token whose text is long cannot make the line longer than the bound either.
  const auto huge = [](std::string_view) { return std::string(3000, 'y'); };
  // Six characters expand to 6000 bytes, so the bound has to hold after the tokens are replaced,
  // not just for the raw line.
  const std::string t = "{A}{B}";
  const auto lines = prepare_credit_lines(reinterpret_cast<const uint8_t*>(t.data()), t.size(), huge);
  EXPECT_EQ(lines[0].text.size(), kMaxCreditLineBytes);
}

TEST(CreditsScene, EndsWhenTheTextHasScrolledPastAndReturnsToItsPage) {
  const qv7assets::Rules rules;
  const MenuArt art;
  // No game folder here: no lines, so the scene ends after 448 / 30 s.
  CreditsScene s(rules, true, art, false);
  ASSERT_TRUE(s.lines().empty());
  // Updates add up: the first stops 0.01 s before the end, and the next goes 0.01 s past it.
  s.update(448.0 / 30 - 0.01);
  EXPECT_EQ(s.next(), nullptr);
  s.update(0.02);
  auto next = s.next();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(static_cast<ShellScene&>(*next).page(), kPageMovies);
  // The last argument chooses the page to return to, true for the main page and false for the
  // movies. A click ends the scene without waiting for the text.
  CreditsScene to_main(rules, true, art, true);
  InputEvent click;
  click.kind = kEvMouseDown;
  to_main.handle(click);
  auto main = to_main.next();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(static_cast<ShellScene&>(*main).page(), kPageMain);
}

TEST(CreditsScene, AHundredLinesScrollForAbout75Seconds) {
  qv7fixtures::ScratchDir dir;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  const std::vector<qv7fixtures::MixMember> local{{"credits.txt", std::vector<uint8_t>(text.begin(), text.end())}};
  // The text lies two archives deep, in local.mix inside qv7.mix, and is found there through the
  // install folder.
  qv7fixtures::write_file(dir.path() + "qv7.mix", qv7fixtures::write_mix({{"local.mix", qv7fixtures::write_mix(local)}}));
  // The install folder is shared by the whole process. It is put back right after the scene is
  // built, which works because the constructor has already read the lines, and later tests do not
  // see the scratch folder.
  const std::string before = env_install_dir();
  set_install_dir(dir.path());
  const qv7assets::Rules rules;
  const MenuArt art;
  CreditsScene s(rules, true, art, false);
  set_install_dir(before);
  ASSERT_EQ(s.lines().size(), 100u);
  // (100 x 18 + 448) / 30 = 74.93 s.
  s.update(74.9);
  EXPECT_FALSE(s.done());
  // 74.9 + 0.05 = 74.95 s, just past the end.
  s.update(0.05);
  EXPECT_TRUE(s.done());
}

TEST(AboutText, AddTextKeepsHeadingsAndDropsFencesAndBackquotes) {
  std::vector<AboutScene::Line> lines;
  // Seven lines go in. The two fences vanish and the "## " heading gains an empty line, which
  // leaves six.
  AboutScene::add_text(lines, "# Top\n## Part\n```\nuse `code` here\n```\n\nend\n");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "Top");
  EXPECT_TRUE(lines[0].title);
  EXPECT_EQ(lines[1].text, "");  // a "## " heading has an empty line before it
  EXPECT_EQ(lines[2].text, "Part");
  EXPECT_TRUE(lines[2].title);
  EXPECT_EQ(lines[3].text, "use code here");
  EXPECT_EQ(lines[4].text, "");
  EXPECT_EQ(lines[5].text, "end");
}

TEST(AboutText, WrapsAtSpacesAndLeavesAnOverlongWordAlone) {
  // Ten units a character, so a width of 95 holds nine: "aaaa bbbb" takes 90 and fits, and adding
  // " cccc" would need 140. The 60-letter word takes 600 and is neither cut nor stripped of its
  // title flag.
  const auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
  const std::vector<AboutScene::Line> source{{"aaaa bbbb cccc", false}, {"", false}, {std::string(60, 'w'), true}};
  const std::vector<AboutScene::Line> out = AboutScene::wrap(source, 95, width);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].text, "aaaa bbbb");
  EXPECT_EQ(out[1].text, "cccc");
  EXPECT_EQ(out[2].text, "");
  EXPECT_EQ(out[3].text.size(), 60u);
  EXPECT_TRUE(out[3].title);
}

TEST(AboutScene, PagesMoveBy24LinesAndBackReturnsToOptions) {
  const qv7assets::Rules rules;
  const MenuArt art;
  AboutScene s(rules, true, art);
  s.build_lines();
  ASSERT_GT(s.line_count(), 24);
  auto buttons = s.buttons();
  EXPECT_FALSE(buttons[0].enabled);
  EXPECT_TRUE(buttons[1].enabled);
  // Clicks 5 pixels inside a button, after converting its place from menu to screen coordinates.
  // Only y is read from the list fetched above, so its old enabled flags do not matter.
  const auto press = [&](int index) {
    const SDL_Rect d = kShellXform.dev(484, buttons[static_cast<size_t>(index)].y, 156, 42);
    InputEvent ev;
    ev.kind = kEvMouseDown;
    ev.x = d.x + 5;
    ev.y = d.y + 5;
    s.handle(ev);
  };
  press(1);
  EXPECT_EQ(s.first(), 24);
  while (s.first() + 24 < s.line_count()) press(1);
  const int last = s.first();
  // On the last page a further press must change nothing; otherwise the view would run past the
  // text.
  press(1);
  EXPECT_EQ(s.first(), last);
  press(0);
  EXPECT_EQ(s.first(), last - 24);
  qv7play::Probe probe;
  s.play_probe(probe);
  EXPECT_EQ(probe.num("about_lines"), s.line_count());
  EXPECT_EQ(probe.num("about_has_sdl"), 1);
  // Buttons 0 and 1 turn pages, while button 2 leaves the scene.
  press(2);
  auto next = s.next();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(static_cast<ShellScene&>(*next).page(), kPageOptions);
}

}  // namespace credits_about_test
