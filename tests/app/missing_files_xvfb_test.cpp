// The real executable with an empty game folder, in a real X window: the first frame is the
// missing-files page, and it names the files it did not find.
#include <gtest/gtest.h>

#include "tests/app/png_read.h"

#include <memory>
#include <string>

#include "app/block_font.h"
#include "test_util.h"
#include "tests/app/soft_canvas.h"
#include "tests/build_config.h"

namespace {

using qv7test::quoted;

struct Png {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
  qv7test::Rgb at(int x, int y) const {
    const unsigned char* p = px.get() + (static_cast<size_t>(y) * w + x) * 4;
    return {p[0], p[1], p[2]};
  }
};

// Whether the capture shows `text` in the block font at (x, y), scale 2, colour c, pixel for pixel.
bool shows(const Png& img, std::string_view text, int x, int y, qv7test::Rgb c) {
  qv7test::SoftCanvas ref(img.w, img.h);
  qv7engine::draw_text(ref.renderer(), text, x, y, 2, c.r, c.g, c.b);
  int lit = 0;
  for (int yy = y; yy < y + 14; ++yy) {
    for (int xx = x; xx < x + qv7engine::block_text_width(text, 2); ++xx) {
      bool want = ref.at(xx, yy) == c;
      if (want != (img.at(xx, yy) == c)) return false;
      lit += want;
    }
  }
  return lit > 0;
}

TEST(MissingFilesXvfb, EmptyGameFolderShowsThePageNamingTheFiles) {
  if (qv7test::run_command("command -v xvfb-run").exit_code != 0) GTEST_SKIP() << "xvfb-run is not installed";
  qv7test::TempDir dir;
  std::filesystem::create_directories(dir.file("empty"));
  // Escape on frame 10 ends the run.
  qv7test::write_text(dir.file("in.rec"),
                      "QV7REC 1 test\n"
                      "10 5 0 0 0 0 300 8 27 0 0 0 0 -\n"
                      "end 11\n");
  // The X and D-Bus client libraries keep allocations until exit, which a leak checker would
  // report; the engine's own leaks are checked by the headless runs.
  std::string cmd = "sh " + quoted(QV7_SOURCE_DIR "/tests/xvfb_exec.sh") +
                    " '-screen 0 1600x900x24' -- env SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 "
                    "QV7_FOLDER_PICKER=qv7-no-dialog QV7_PREF_DIR=" +
                    quoted(dir.file("pref")) + " QV7_AUTOSHOT_DIR=" + quoted(dir.path()) +
                    " QV7_PROFILE=" + quoted(dir.file("profile.txt")) + " " + quoted(qv7test::engine_exe()) +
                    " --data " + quoted(dir.file("empty")) + " --replay " + quoted(dir.file("in.rec"));
  qv7test::RunResult r = qv7test::run_command("timeout 60 " + cmd);
  std::string log = qv7test::read_text(dir.file("pref/qv7engine.log"));
  // Quitting the page ends a run that found no game data.
  ASSERT_EQ(r.exit_code, 4) << r.out << log;
  EXPECT_NE(log.find("[data] game files missing in " + dir.file("empty") + "/: 4 required"), std::string::npos) << log;
  EXPECT_NE(log.find("folder dialog not available"), std::string::npos) << log;
  for (const char* name : {"qv7.mix", "qv7md.mix", "language.mix", "langmd.mix"}) {
    EXPECT_NE(log.find(std::string("[data] required file missing: ") + name), std::string::npos) << name;
  }

  Png img;
  int channels = 0;
  img.px.reset(stbi_load(dir.file("missing_files.png").c_str(), &img.w, &img.h, &channels, 4));
  ASSERT_TRUE(img.px) << "no capture of the page";
  ASSERT_EQ(img.w, 1280);
  ASSERT_EQ(img.h, 720);
  const qv7test::Rgb missing{255, 120, 100};
  EXPECT_TRUE(shows(img, "qv7.mix", 124, 176, missing));
  EXPECT_TRUE(shows(img, "qv7md.mix", 124, 200, missing));
  EXPECT_TRUE(shows(img, "language.mix", 124, 224, missing));
  EXPECT_TRUE(shows(img, "langmd.mix", 124, 248, missing));
  // Without a folder dialog the page says how to name the folder instead.
  int hint_y = 176 + 9 * 24 + 12 + 24 + 48;  // four required and five optional files listed
  EXPECT_TRUE(shows(img, "START THE GAME WITH --data <folder> TO NAME THE GAME FOLDER.", 100, hint_y,
                    {230, 200, 120}));

  EXPECT_EQ(qv7test::read_text(dir.file("profile.txt")).rfind("# qv7engine profile: ", 0), 0u);
}

}  // namespace
