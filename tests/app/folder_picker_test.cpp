/*
 * Runs the folder picker against small shell scripts written to the test temp directory, so no
 * desktop dialog has to appear. A test writes a script, starts it through the picker, then polls
 * until the state is no longer running and checks both the state and the folder string it got
 * back. The last test looks only at the default command line, which an environment variable can
 * point at another program.
 */
#include "app/folder_picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using qv7engine::PickState;
using qv7engine::ProcessFolderPicker;

std::string write_script(const std::string& name, const std::string& body) {
  std::string path = ::testing::TempDir() + name;
  // The stream is a temporary, closed at the end of this statement; Linux refuses to execute a
  // file still open for writing.
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

PickState wait_for(ProcessFolderPicker& p, std::string& folder) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  PickState s;
  // Polling comes first in the condition, so the returned state is fresh. After 30 seconds a hung
  // script comes back as running and fails the caller's expectation.
  while ((s = p.poll(folder)) == PickState::running && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return s;
}

TEST(FolderPicker, ChosenFolderIsReadFromTheProgramsOutput) {
  // The stand-in also checks that it got the folder-dialog arguments, unmangled by any shell.
  std::string prog = write_script("picker_ok.sh",
      "[ \"$1\" = --file-selection ] && [ \"$2\" = --directory ] || exit 3\n"
      "[ \"$3\" = '--title=Choose the game folder' ] || exit 4\n"
      "echo '/games/my folder; $(x)'");
  ProcessFolderPicker p({prog, "--file-selection", "--directory", "--title=Choose the game folder"});
  ASSERT_TRUE(p.available());
  std::string folder = "unchanged";
  EXPECT_EQ(p.poll(folder), PickState::idle);
  ASSERT_TRUE(p.start());
  EXPECT_FALSE(p.start()) << "one dialog at a time";
  EXPECT_EQ(wait_for(p, folder), PickState::chosen);
  EXPECT_EQ(folder, "/games/my folder; $(x)");
  // The answer is handed out once: the poll after it finds the picker idle again.
  EXPECT_EQ(p.poll(folder), PickState::idle);
}

TEST(FolderPicker, CancelledOrSilentDialogChangesNothing) {
  // Four ways to get no folder: failure without output, success without output, a path with a
  // failing exit code, and two lines where one path is expected.
  for (const char* body : {"exit 1", "exit 0", "echo /x; exit 5", "printf '/a\\n/b\\n'"}) {
    ProcessFolderPicker p({write_script("picker_cancel.sh", body)});
    ASSERT_TRUE(p.start()) << body;
    std::string folder = "unchanged";
    EXPECT_EQ(wait_for(p, folder), PickState::cancelled) << body;
    EXPECT_EQ(folder, "unchanged");
  }
}

TEST(FolderPicker, MissingProgramIsUnavailable) {
  ProcessFolderPicker p({"qv7-no-such-dialog-program"});
  EXPECT_FALSE(p.available());
  EXPECT_FALSE(p.start());
  ProcessFolderPicker empty(std::vector<std::string>{});
  EXPECT_FALSE(empty.available());
}

TEST(FolderPicker, EnvironmentNamesTheStandIn) {
  ::setenv("QV7_FOLDER_PICKER", "/opt/stand-in", 1);
  auto cmd = qv7engine::default_folder_picker_command();
  ::unsetenv("QV7_FOLDER_PICKER");
  // The variable is already unset here, because a failed ASSERT leaves the test at once and would
  // leak it into later tests.
  ASSERT_EQ(cmd.size(), 4u);
  EXPECT_EQ(cmd[0], "/opt/stand-in");
  EXPECT_EQ(cmd[1], "--file-selection");
  EXPECT_EQ(cmd[2], "--directory");
  EXPECT_EQ(qv7engine::default_folder_picker_command()[0], "zenity");
}

}  // namespace
