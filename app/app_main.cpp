#include "app/app_main.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "app/demo_scan.h"
#include "app/error_scene.h"
#include "app/exit_codes.h"
#include "app/input_recording.h"
#include "app/logging.h"
#include "app/os_profiler.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/perf_overlay.h"
#include "app/run_menu.h"
#include "app/scene_driver.h"
#include "app/scene_factories.h"
#include "app/version.h"

namespace qv7engine {

namespace {

constexpr std::string_view kCommandLogMagic = "QV7CMD 1";

int refuse(const std::string& message) {
  std::fprintf(stderr, "qv7engine: %s\n", message.c_str());
  return kExitUsage;
}

// A message box only where a player sits at a real window; automated runs must not block on it.
bool can_show_message_box(const Options& o) {
  if (o.hidden || !o.replay_path.empty()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
  return !(driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0));
}

// A run that ended without its game data says why on the error stream as well, where a script
// or a terminal sees it, and where the log with the details is.
void say_why_it_ended(int code, const std::string& log_path) {
  if (code != kExitLoadFailed && code != kExitNoGameData) return;
  const std::string dir = env_install_dir();
  std::string what = code == kExitLoadFailed ? "the game data in " + dir + " could not be loaded"
                                             : "no game data found in " + dir;
  if (code == kExitNoGameData) {
    const FolderState state = preflight_data_files(dir).folder;
    if (state == FolderState::absent) what += " (the folder does not exist)";
    if (state == FolderState::not_a_folder) what += " (it is a file, not a folder)";
  }
  if (!log_path.empty()) what += "; the log is " + log_path;
  std::fprintf(stderr, "qv7engine: %s\n", what.c_str());
}

// The data folder of a demo run: the first pass stops at the mode's word, so "--data" may
// stand anywhere on the line.
std::string demo_data_dir(const std::vector<std::string>& args) {
  std::string dir;
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--data") dir = args[++i];
  return dir;
}

int run(const Options& o) {
  if (!o.net_lobby.empty()) {
    if (!g_scene_factories.net_lobby) return refuse("--net-lobby is not available in this build");
    return g_scene_factories.net_lobby(o);
  }
  if (!o.net_peers.empty()) {
    if (!g_scene_factories.net_match) return refuse("--net-peer is not available in this build");
    return g_scene_factories.net_match(o);
  }
  if (!o.campaign.empty()) {
    if (!g_scene_factories.campaign) return refuse("--campaign is not available in this build");
    return run_first_scene(o.no_audio, o.hidden, g_scene_factories.campaign(o.campaign, o.no_audio));
  }
  if (!o.replay_path.empty()) {
    InputRecording rec = read_input_recording(o.replay_path);
    if (rec.events.empty() && !rec.error.empty()) {
      // Not an input recording: a command log, which plays through its own replay, or neither.
      std::string head;
      if (FILE* f = std::fopen(o.replay_path.c_str(), "rb")) {
        char buf[16] = {};
        head.assign(buf, std::fread(buf, 1, kCommandLogMagic.size(), f));
        std::fclose(f);
      } else {
        throw std::runtime_error("cannot open file: " + o.replay_path);
      }
      if (head == kCommandLogMagic) {
        if (o.hidden) {
          if (!g_scene_factories.replay_hidden) return refuse("--replay of a command log is not available in this build");
          return g_scene_factories.replay_hidden(o.replay_path);
        }
        if (!g_scene_factories.replay_scene) return refuse("--replay of a command log is not available in this build");
        return run_first_scene(o.no_audio, false, g_scene_factories.replay_scene(o.replay_path, o.no_audio));
      }
      if (head.rfind("QV7REC", 0) != 0) return refuse("--replay: not an input recording: " + o.replay_path);
    }
    InputReplay replay(std::move(rec));
    const int code = run_menu(o.no_audio, o.hidden, &replay);
    if (replay.damaged()) {
      std::fprintf(stderr, "qv7engine: %s\n", replay.error().c_str());
      return kExitFatal;
    }
    return code;
  }
  return run_menu(o.no_audio, o.hidden, nullptr);
}

}  // namespace

int app_main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedOptions parsed = parse_options(args);
  const Options& o = parsed.options;
  if (o.version) {
    std::printf("%s\n", kVersionText);
    return 0;
  }
  if (o.help) {
    print_usage(stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "qv7engine: %s\n", parsed.error.c_str());
    print_usage(stderr);
    return kExitUsage;
  }
  // A developer mode: the mode scan of the whole command line picks one of its modes, else the
  // first mode word runs with the words after it; modes whose parts are not built are refused,
  // never faked.
  std::optional<DemoChoice> demo;
  Options plain = o;
  if (!o.mode.empty()) {
    demo = scan_demo_modes(args);
    if (!demo && !is_demo_scan_option(o.mode)) {
      demo = DemoChoice{};
      demo->option = o.mode;
      demo->words = o.mode_words;
    }
    const std::string& chosen = demo ? demo->option : o.mode;
    if (!g_demo_drivers.count(chosen))
      return refuse(chosen + " is not available yet: the part of the engine it runs is not built");
    if (!demo) plain.mode.clear();  // its words were missing: ignored, the normal start follows
  }
  if (demo) plain.data_dir = demo_data_dir(args);

  // A mode that keeps its log elsewhere must not open (and so rename) the one of the user's
  // preference folder first.
  std::string log_path;
  const bool own_log = demo && g_demo_own_logging.count(demo->option);
  if (!own_log) log_path = setup_logging();
  install_assertion_handler();
  if (!own_log) SDL_Log("%s", kVersionText);  // such a mode writes it into its own log
  os_profiler_start();
  g_data_dir_cli = plain.data_dir;
  const char* env_record = std::getenv("QV7_RECORD");
  g_cmd_record_path = !o.record_path.empty() ? o.record_path : (env_record ? env_record : "");
  g_debug_humans = o.humans;
  g_debug_local_house = o.local_house;
  const char* env_perf = std::getenv("QV7_PERF");
  g_perf_overlay = o.fps || (env_perf && *env_perf && *env_perf != '0');
  g_input_record_path = o.record_input_path;

  int code = kExitOk;
  try {
    code = demo ? g_demo_drivers.at(demo->option)(*demo) : run(plain);
  } catch (const std::exception& e) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "fatal: %s", e.what());
    std::fprintf(stderr, "fatal: %s\n", e.what());
    if (!demo && can_show_message_box(o))
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "qv7engine", describe_load_failure(e.what()).c_str(), nullptr);
    code = kExitFatal;
  }
  // The game-data line explains the normal start's codes; a mode's codes mean what the mode says
  // (a play run's 3 is an exception in the run, not a folder without game data).
  if (!demo) say_why_it_ended(code, log_path);
  os_profiler_stop();
  close_logging();
  SDL_Quit();
  return code;
}

}  // namespace qv7engine
