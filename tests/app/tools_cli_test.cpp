// The map and image tools run end to end on the synthetic game folder, as a developer starts
// them: the depth dump and survey, the screenshot and the menu shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/png_read.h"
#include "tests/app/folder_cli_suite.h"
#include "tests/app/test_util.h"

namespace tools_cli_test {

using qv7test::quoted;
using qv7test::RunResult;

class ToolsCli : public qv7test::FolderCliSuite {
 protected:
  RunResult tool(const std::string& args) { return run(args); }
};

// Width, height and channels of a PNG file; all 0 when it does not read as one.
struct PngShape {
  int w = 0, h = 0, channels = 0;
};
PngShape png_shape(const std::string& path) {
  PngShape s;
  if (!stbi_info(path.c_str(), &s.w, &s.h, &s.channels)) return {};
  return s;
}

std::vector<std::string> lines_starting(const std::string& out, const std::string& head) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind(head, 0) == 0) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

TEST_F(ToolsCli, TheSurveyReportsTheMapsWithDepthCasesInCatalogOrder) {
  const RunResult r = tool("--depth-survey");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const std::vector<std::string> lines = lines_starting(r.out, "depth-survey ");
  // The dunes, the eight fields and Twinford (its river crossed at fords) have nothing to count;
  // the ridge has the concrete causeway, the high bridge, the hut and two granges, the winter
  // ford its low bridge, hut and dugout.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "depth-survey duel.map \"Duel (2)\" lowbridge=21 lowconcrete=0 highhead=0 huts=0 garrisonable=0 ",
                       "depth-survey fordland.map \"Fordlands (4)\" lowbridge=21 lowconcrete=0 highhead=0 huts=0 "
                       "garrisonable=0 ",
                       "depth-survey ridge.map \"Ridge (4)\" lowbridge=0 lowconcrete=21 highhead=21 huts=1 "
                       "garrisonable=2 CVGRANGE@36,69 CVGRANGE@36,72 ",
                       "depth-survey xmp31s2.map \"Winterford (2)\" lowbridge=15 lowconcrete=0 highhead=0 huts=1 "
                       "garrisonable=1 NABNKR@82,68 ",
                   }))
      << r.out;
}

TEST_F(ToolsCli, TheDumpPrintsTheCausewayOfTheRidge) {
  const RunResult r = tool("--depth-dump ridge.map 65 39 73 41");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // The concrete family's end pieces (205 + 18, 205 + 20) close each row of spans.
  EXPECT_NE(r.out.find(" 39:   ..  ..  ..  ..  ..  ..  ..  ..  ..\n"
                       " 40:   .. 223 210 205 206 207 208 225  ..\n"
                       " 41:   .. 223 205 206 207 208 209 225  ..\n"),
            std::string::npos)
      << r.out;
}

TEST_F(ToolsCli, TheDumpRefusesAMissingMapAnOversizedSideAndMissingWords) {
  struct Case {
    const char* args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"--depth-dump nosuch.map 1 1 2 2", 1, "no map nosuch.map\n"},
      {"--depth-dump ridge.map 0 0 512 3", 2, "over the 512-cell map grid"},
      {"--depth-dump ridge.map 0 0 3", 2, "--depth-dump needs a map file and x0 y0 x1 y1"},
  };
  for (const Case& c : cases) {
    const RunResult r = tool(c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(" 0: "), std::string::npos) << r.out;
  }
}

TEST_F(ToolsCli, TheLastScreenshotOptionWinsAndItsImageIs1280By720Rgba) {
  const RunResult r = tool("--screenshot " + quoted(images_.file("a.png")) + " --screenshot " + quoted(images_.file("b.png")));
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[screenshot] wrote " + images_.file("b.png") + " (1280x720)\n"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(images_.file("a.png")));
  const PngShape s = png_shape(images_.file("b.png"));
  EXPECT_EQ(s.w, 1280);
  EXPECT_EQ(s.h, 720);
  EXPECT_EQ(s.channels, 4);
}

TEST_F(ToolsCli, MenuShotsWriteTheFivePagesInOrderUnderTheirNames) {
  std::filesystem::create_directories(images_.file("shots"));
  const RunResult r = tool("--menu-shot " + quoted(images_.file("shots/menu.png")) + " --depth-survey");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::vector<std::string> expected;
  for (const char* suffix : {"", "_single", "_movies", "_options", "_setup"}) {
    const std::string path = images_.file(std::string("shots/menu") + suffix + ".png");
    expected.push_back("[menu-shot] wrote " + path);
    const PngShape s = png_shape(path);
    EXPECT_EQ(s.w, 1280) << path;
    EXPECT_EQ(s.h, 720) << path;
    EXPECT_EQ(s.channels, 4) << path;
  }
  EXPECT_EQ(lines_starting(r.out, "[menu-shot] "), expected) << r.out;
  // The tool starts during the scan: the survey after it never runs.
  EXPECT_EQ(r.out.find("depth-survey "), std::string::npos) << r.out;
}

TEST_F(ToolsCli, AFolderNameWithADotKeepsItsNameAndTheSuffixGoesToTheFile) {
  std::filesystem::create_directories(images_.file("old.shots"));
  const RunResult r = tool("--menu-shot " + quoted(images_.file("old.shots/menu")));
  EXPECT_EQ(r.exit_code, 0) << r.out;
  for (const char* suffix : {"", "_single", "_movies", "_options", "_setup"})
    EXPECT_EQ(png_shape(images_.file(std::string("old.shots/menu") + suffix)).w, 1280) << suffix;
  EXPECT_FALSE(std::filesystem::exists(images_.file("old_single.shots")));
}

}  // namespace tools_cli_test
