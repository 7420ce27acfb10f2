// A suite whose cases start the engine on one synthetic game folder, written once for the whole
// suite, as a developer starts a demo mode or a tool: each case has its own preference folder
// and its own folder for the images the program writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/png_checks.h"
#include "tests/app/test_util.h"

namespace qv7test {

class FolderCliSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir();
    ASSERT_EQ(write_synthetic_game_folder(folder_->file("game")), "");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // The program on the suite's folder. `log_lines`: its log goes to the error stream too,
  // rather than to its file. The drawn runs use SDL's software renderer, which draws a frame in
  // a few milliseconds where a GL renderer without a GPU takes ten times as long.
  RunResult run(const std::string& args, bool log_lines = false) {
    const std::string env = "SDL_RENDER_DRIVER=software QV7_PREF_DIR=" + quoted(images_.file("pref")) +
                            " QV7_DEMO_IMAGE_DIR=" + quoted(images_.path() + "/") +
                            (log_lines ? " QV7_LOG_STDERR=1" : "");
    return run_engine("--data " + quoted(folder_->file("game") + "/") + " " + args, env);
  }
  // Whether the program wrote the image and it shows something: more than a handful of colours,
  // where a cleared, shrouded or blank frame shows one or a few.
  bool image(const std::string& name) const {
    return std::filesystem::exists(images_.file(name)) && png_colours(images_.file(name)) > kShownColours;
  }
  // Whether the two images differ in more than a few pixels: the mode changed what it shows.
  bool images_differ(const std::string& a, const std::string& b) const {
    return png_differing_pixels(images_.file(a), images_.file(b)) > kChangedPixels;
  }
  static constexpr int kShownColours = 8;
  static constexpr long kChangedPixels = 16;

  static inline TempDir* folder_ = nullptr;
  TempDir images_;
};

}  // namespace qv7test
