// The real executable in a real X window (a virtual X server), driven by a recorded input file:
// the frame it captures shows what the recording did.
#include <gtest/gtest.h>

#include "tests/app/png_read.h"

#include <memory>
#include <string>

#include "app/boot_scene.h"
#include "test_util.h"
#include "tests/build_config.h"

namespace {

using qv7test::quoted;

struct Image {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
  uint32_t rgb(int x, int y) const {
    const unsigned char* p = px.get() + (static_cast<size_t>(y) * w + x) * 4;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

Image load_png(const std::string& path) {
  Image img;
  int channels = 0;
  img.px.reset(stbi_load(path.c_str(), &img.w, &img.h, &channels, 4));
  return img;
}


TEST(Xvfb, RecordedInputDrivesARealWindowAndTheCaptureShowsIt) {
  if (qv7test::run_command("command -v xvfb-run").exit_code != 0) GTEST_SKIP() << "xvfb-run is not installed";
  qv7test::TempDir dir;
  ASSERT_EQ(qv7test::write_synthetic_game_folder(dir.path()), "");
  // The pointer goes to (300, 200); "Exit Game" is pressed on frame 10 and the question's OK on
  // frame 20, which ends the run.
  qv7test::write_text(dir.file("in.rec"),
                      "QV7REC 1 test\n"
                      "2 4 300 200 0 0 100 0 0 0 0 0 0 -\n"
                      "10 2 1003 640 0 0 200 0 0 0 0 0 0 -\n"
                      "11 3 1003 640 0 0 210 0 0 0 0 0 0 -\n"
                      "20 2 861 510 0 0 300 0 0 0 0 0 0 -\n"
                      "end 21\n");
  // Under a sanitizer build the X and D-Bus client libraries keep allocations past exit that the
  // leak checker reports; the engine's own leaks are checked by the headless runs of cli_test.
  std::string cmd = "sh " + quoted(QV7_SOURCE_DIR "/tests/xvfb_exec.sh") +
                    " '-screen 0 1600x900x24' -- env SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 "
                    "QV7_PREF_DIR=" +
                    quoted(dir.file("pref")) + " QV7_AUTOSHOT_DIR=" + quoted(dir.path()) + " " +
                    quoted(qv7test::engine_exe()) + " --data " + quoted(dir.path()) + " --replay " + quoted(dir.file("in.rec"));
  qv7test::RunResult r = qv7test::run_command("timeout 60 " + cmd);
  ASSERT_EQ(r.exit_code, 0) << r.out << qv7test::read_text(dir.file("pref/qv7engine.log"));
  std::string log = qv7test::read_text(dir.file("pref/qv7engine.log"));
  EXPECT_NE(log.find("[menu] ended after 21 frames"), std::string::npos) << log;

  // The capture of the exit question: the menu's art around it and the popup's buttons on it.
  Image img = load_png(dir.file("shell_exit.png"));
  ASSERT_TRUE(img.px) << "no capture";
  ASSERT_EQ(img.w, 1280);
  ASSERT_EQ(img.h, 720);
  const uint32_t clear = 0x0C0C0E;
  EXPECT_NE(img.rgb(861, 510), clear);   // the OK button
  EXPECT_NE(img.rgb(1003, 640), clear);  // the "Exit Game" button beside the popup
  EXPECT_NE(img.rgb(400, 700), clear);   // the lower strip of the chrome
}

}  // namespace
