// Runs the real executable: options, exit codes, the settings and log files it leaves, and a
// recorded session played back headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_util.h"

namespace {

using qv7test::quoted;
using qv7test::RunResult;
using qv7test::run_engine;

// The synthetic game folder, two of its archives renamed in capitals: the engine opens the game
// data at start, and the folder's file names are matched without regard to case.
void make_game_folder(const qv7test::TempDir& dir) {
  // The helper returns an empty string on success and otherwise text that the failure shows. A
  // failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // as well.
  ASSERT_EQ(qv7test::write_synthetic_game_folder(dir.path()), "");
  std::filesystem::rename(dir.file("qv7.mix"), dir.file("QV7.MIX"));
  std::filesystem::rename(dir.file("langmd.mix"), dir.file("LANGMD.MIX"));
}

// Moves the pointer to (300, 200) in frame 1 and presses Escape in frame 3.
const char* kEscapeRecording =
    "QV7REC 1 test\n"
    "1 4 300 200 0 0 100 0 0 0 0 0 0 -\n"
    "3 5 0 0 0 0 150 8 27 0 0 0 0 -\n"
    "end 4\n";

TEST(Cli, VersionPrintsVersionAndExitsZero) {
  RunResult r = run_engine("--version");
  EXPECT_EQ(r.exit_code, 0);
  // The whole output is compared, so an extra line printed before or after the version fails here.
  EXPECT_EQ(r.out, "qv7engine 0.1.0\n");
}

TEST(Cli, HelpListsOptions) {
  RunResult r = run_engine("--help");
  EXPECT_EQ(r.exit_code, 0);
  // Two spaces before the option and one after tie the match to a whole option at the start of its
  // entry. Without the trailing space, --record would also be found inside --record-input.
  for (const char* opt : {"--data", "--no-audio", "--fps", "--record", "--record-input", "--replay", "--hidden",
                          "--local-house", "--humans", "--version", "--help"})
    EXPECT_NE(r.out.find(std::string("  ") + opt + " "), std::string::npos) << opt;
}

TEST(Cli, BadCommandLinesAreRefusedWithUsage) {
  struct Case {
    const char* args;
    const char* message;
  };
  // Numeric rows sit outside the accepted range: 1 and 9 players lie just beyond 2 to 8, and port
  // 70000 is above 65535. Other rows pair options that are each known but do not go together, such
  // as a lobby guest setting the number of players.
  const Case cases[] = {
      {"--no-such-option", "unknown option: --no-such-option"},
      {"--data", "--data needs a value"},
      {"--local-house x", "--local-house needs a house number"},
      {"--humans 1,,2", "--humans needs house numbers"},
      {"--net-port 70000", "--net-port needs a port from 0 to 65535"},
      {"--net-relay 127.0.0.1:6000", "the --net- options need --net-peer or --net-lobby"},
      {"--net-map twinford.map", "the --net- options need --net-peer or --net-lobby"},
      {"--net-lobby", "--net-lobby needs a value"},
      {"--net-lobby guest", "--net-lobby needs host, join=<addr:port>, host-online or join-online=<code>, not \"guest\""},
      {"--net-lobby join=127.0.0:5000", "--net-lobby join= needs an address a.b.c.d:port, not \"127.0.0:5000\""},
      {"--net-lobby join=127.0.0.1", "--net-lobby join= needs an address a.b.c.d:port"},
      {"--net-lobby join-online=", "--net-lobby join-online= needs a room code"},
      {"--net-lobby host --net-peer 1=127.0.0.1:5000", "--net-lobby and --net-peer are two ways to a match"},
      {"--net-lobby host --net-relay 127.0.0.1:6000", "--net-relay needs --net-peer: with --net-lobby the lobby agrees it"},
      {"--net-lobby host --net-max-ahead 12", "--net-max-ahead needs --net-peer: with --net-lobby the lobby agrees it"},
      {"--net-lobby join=127.0.0.1:5000 --net-players 3", "--net-players and --net-map are the host's"},
      {"--net-lobby join-online=AB12 --net-map twinford.map", "--net-players and --net-map are the host's"},
      {"--net-lobby host --net-players 9", "--net-players needs a number from 2 to 8, not \"9\""},
      {"--net-lobby host --net-players 1", "--net-players needs a number from 2 to 8, not \"1\""},
      {"--net-lobby host-online --net-port 5000", "--net-port with --net-lobby is the LAN host's port: it needs host"},
      {"--net-lobby host --hidden", "--net-lobby with --hidden needs --net-frames, the frames to play"},
      {"--net-lobby host --net-frames 10", "--net-frames needs --hidden"},
      {"--campaign", "--campaign needs a value"},
  };
  for (const Case& c : cases) {
    RunResult r = run_engine(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("usage:"), std::string::npos) << c.args;
  }
}

// 256 is one more than an address part can hold, so the text has the right shape and fails on its
// value. The message must quote the whole argument, house number included.
TEST(Cli, ANetworkMatchWithABadPeerAddressIsRefused) {
  qv7test::TempDir dir;
  RunResult r = run_engine("--local-house 0 --net-peer 1=256.0.0.1:5000", "QV7_PREF_DIR=" + quoted(dir.file("pref")));
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("--net-peer needs <house>=a.b.c.d:port, not \"1=256.0.0.1:5000\""), std::string::npos) << r.out;
}

TEST(Cli, ModesNotBuiltYetAreRefusedNotFaked) {
  for (const char* mode : {"--demo-audio"}) {
    RunResult r = run_engine(mode);
    EXPECT_EQ(r.exit_code, 2) << mode;
    EXPECT_NE(r.out.find("is not available yet"), std::string::npos) << r.out;
  }
}

// Covers four inputs to --replay, which takes command logs as well as input recordings. A file
// with the command log header that cannot be played, and a file that does not exist, end with 1. A
// file of neither kind is refused with 2, like a bad command line.
TEST(Cli, ReplayOfALogWithoutSetUpFailsAndOfGarbageIsRefusedButMissingIsFatal) {
  qv7test::TempDir dir;
  // A header and nothing else: the log is recognised, but there is no set-up to decode.
  qv7test::write_text(dir.file("cmd.log"), "QV7CMD 1\n");
  qv7test::write_text(dir.file("late.log"), "QV7CMD 1\nEND 5 ab\nC 6 0 0 14 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0\n");
  qv7test::write_text(dir.file("junk"), "hello\n");
  std::string env = "QV7_PREF_DIR=" + quoted(dir.file("pref"));
  RunResult r = run_engine("--replay " + quoted(dir.file("cmd.log")) + " --hidden", env);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("[replay] the log's set-up (CFG) does not decode"), std::string::npos) << r.out;
  r = run_engine("--replay " + quoted(dir.file("late.log")) + " --hidden", env);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("cmdlog: line 3: line after the end line"), std::string::npos) << r.out;
  r = run_engine("--replay " + quoted(dir.file("junk")), env);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("not an input recording"), std::string::npos) << r.out;
  r = run_engine("--replay " + quoted(dir.file("none")), env);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("fatal: cannot open file: " + dir.file("none")), std::string::npos) << r.out;
}

// Moves the pointer, presses "Exit Game" on the main menu in frame 3 and OK in frame 6.
const char* kExitRecording =
    "QV7REC 1 test\n"
    "1 4 300 200 0 0 100 0 0 0 0 0 0 -\n"
    "3 2 1003 640 0 0 150 0 0 0 0 0 0 -\n"
    "4 3 1003 640 0 0 160 0 0 0 0 0 0 -\n"
    "6 2 861 510 0 0 250 0 0 0 0 0 0 -\n"
    "end 7\n";

// Replays a recording while recording the input again, and expects the same events back. This
// holds only if frame numbers, positions and times pass through the run unchanged.
TEST(Cli, ReplayDrivesTheMainMenuAndRecordsTheSameInput) {
  qv7test::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(make_game_folder(dir));
  qv7test::write_text(dir.file("in.rec"), kExitRecording);
  std::string env = "QV7_PREF_DIR=" + quoted(dir.file("pref")) + " QV7_AUTOSHOT_DIR=" + quoted(dir.path());
  // Input and output recordings are different files, so the one being read is not overwritten.
  RunResult r = run_engine("--hidden --data " + quoted(dir.path()) + " --replay " + quoted(dir.file("in.rec")) +
                               " --record-input " + quoted(dir.file("out.rec")),
                           env);
  // Stops here on failure, because the files read below may not exist after a run that ended
  // early.
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::string recorded = qv7test::read_text(dir.file("out.rec"));
  // The header lines are left out of the comparison, since the text after the version may differ.
  // The expected body drops the known header by its length; the recorded one starts after its
  // first newline.
  std::string expected_body = std::string(kExitRecording).substr(std::string("QV7REC 1 test\n").size());
  EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), expected_body);
  std::string log = qv7test::read_text(dir.file("pref/qv7engine.log"));
  EXPECT_NE(log.find("[settings] loaded"), std::string::npos) << log;
  // The exit question's OK ends the run on the frame it is pressed.
  EXPECT_NE(log.find("[menu] ended after 7 frames"), std::string::npos) << log;
}

TEST(Cli, DamagedRecordingEndsTheReplayWithAClearMessage) {
  qv7test::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(make_game_folder(dir));
  qv7test::write_text(dir.file("bad.rec"), "QV7REC 1 test\n1 4 300 200 0 0 100 0 0 0 0 0 0 -\n3 5 0 0");
  RunResult r = run_engine("--hidden --data " + quoted(dir.path()) + " --replay " + quoted(dir.file("bad.rec")),
                           "QV7_PREF_DIR=" + quoted(dir.file("pref")));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("input recording: line 3: truncated"), std::string::npos) << r.out;
}

TEST(Cli, MissingGameFilesShowTheMissingFilesPage) {
  qv7test::TempDir dir;
  // The folder exists but holds nothing, so the run gets as far as looking for the game files and
  // does not fail on the path itself.
  std::filesystem::create_directories(dir.file("empty"));
  // The replayed Escape is what closes the page; a hidden run has nobody to press it.
  qv7test::write_text(dir.file("in.rec"), kEscapeRecording);
  RunResult r = run_engine("--hidden --data " + quoted(dir.file("empty")) + " --replay " + quoted(dir.file("in.rec")),
                           "QV7_PREF_DIR=" + quoted(dir.file("pref")));
  // Escape quits the page; a run that found no game data says so in its exit code.
  EXPECT_EQ(r.exit_code, 4) << r.out;
  // The page itself is not looked at: its text is checked through the log, which the engine writes
  // into the folder named by QV7_PREF_DIR.
  std::string log = qv7test::read_text(dir.file("pref/qv7engine.log"));
  EXPECT_NE(log.find("[data] THE GAME FILE qv7.mix IS MISSING. COPY IT INTO " + dir.file("empty") +
                     "/ AND TRY AGAIN."),
            std::string::npos)
      << log;
  // The total is checked apart from the message above, which names a single file.
  EXPECT_NE(log.find("[data] game files missing in " + dir.file("empty") + "/: 4 required"), std::string::npos)
      << log;
}

TEST(Cli, SettingsFileFolderCanBeChosenAndKeepsItsData) {
  qv7test::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(make_game_folder(dir));
  qv7test::write_text(dir.file("in.rec"), kEscapeRecording);
  // The settings folder has to be made first, because the file must be in place before the engine
  // starts.
  std::filesystem::create_directories(dir.file("pref"));
  qv7test::write_text(dir.file("pref/QV7.INI"), "[Engine]\nDataDir=" + dir.path() + "\n");
  // No --data: the game folder comes from the settings file.
  RunResult r = run_engine("--hidden --replay " + quoted(dir.file("in.rec")),
                           "QV7_INSTALL_DIR= QV7_PREF_DIR=" + quoted(dir.file("pref")));
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string log = qv7test::read_text(dir.file("pref/qv7engine.log"));
  // The engine logs the folder with a closing slash although the settings file gives it without
  // one.
  EXPECT_NE(log.find("[data] game folder: " + dir.path() + "/"), std::string::npos) << log;
  // Here npos is the wanted result: the log must hold no error line at all, which the exit code
  // alone would not show.
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

}  // namespace
