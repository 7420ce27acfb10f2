// The play runner: everything before and after the scene loop of a --play run.
#include "play/play_run.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "app/logging.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/scene_driver.h"
#include "app/scene_factories.h"
#include "app/settings.h"
#include "app/shell_ui.h"
#include "app/texture_cache.h"
#include "app/version.h"
#include "assets/atomic_file.h"
#include "assets/ini.h"
#include "engine/world/skirmish_config.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "game/frontend/shell_scene.h"
#include "play/script_driver.h"
#include "render/pres_log.h"

namespace qv7play_drv {

namespace fs = std::filesystem;
using qv7play::Cmd;

namespace {

std::string run_lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// A `set` line naming one of the options the runner needs before anything is built.
bool early_set(const Cmd& c, const char* option) {
  return c.op == "set" && !c.args.empty() && run_lower(c.args[0]) == option;
}

void set_env(const char* name, const std::string& value) {
  setenv(name, value.c_str(), 1);
  SDL_setenv(name, value.c_str(), 1);
}

// The first `set movie_dir` with a path, relative to the script's folder, unless the variable is
// set already.
void apply_movie_dir(const std::vector<Cmd>& cmds, const std::string& script_path) {
  for (const Cmd& c : cmds) {
    if (!early_set(c, "movie_dir") || c.args.size() < 2) continue;
    if (std::getenv("QV7_MOVIE_DIR")) return;
    fs::path dir(c.args[1]);
    if (!dir.is_absolute()) dir = fs::path(script_path).parent_path() / dir;
    std::error_code ec;
    fs::path full = fs::absolute(dir, ec);
    if (ec) full = dir;
    setenv("QV7_MOVIE_DIR", full.lexically_normal().string().c_str(), 1);
    return;
  }
}

void apply_houses(const std::vector<Cmd>& cmds) {
  for (const Cmd& c : cmds) {
    if (early_set(c, "local_house") && c.args.size() >= 2)
      qv7engine::g_debug_local_house = std::atoi(c.args[1].c_str());
    if (early_set(c, "humans") && c.args.size() >= 2) {
      std::string joined;
      for (std::size_t i = 1; i < c.args.size(); ++i) joined += (i > 1 ? "," : "") + c.args[i];
      qv7engine::g_debug_humans.clear();
      std::stringstream pieces(joined);
      std::string piece;
      while (std::getline(pieces, piece, ','))
        if (!piece.empty()) qv7engine::g_debug_humans.push_back(std::atoi(piece.c_str()));
    }
  }
}

// The last `set campaign MISSION SIDE [DIFFICULTY]`, if any.
const Cmd* campaign_line(const std::vector<Cmd>& cmds) {
  const Cmd* found = nullptr;
  for (const Cmd& c : cmds)
    if (early_set(c, "campaign") && c.args.size() >= 3) found = &c;
  return found;
}

// Points the shell's shared pointers at this run's loads and takes them back however the run
// ends.
struct PlayGlobals {
  PlayGlobals() = default;
  PlayGlobals(const PlayGlobals&) = delete;
  PlayGlobals& operator=(const PlayGlobals&) = delete;
  ~PlayGlobals() { clear(); }
  void clear() {
    qv7engine::g_menu_rules = nullptr;
    qv7engine::g_menu_art = nullptr;
    qv7engine::g_user_settings = nullptr;
  }
};

}  // namespace

double play_frame_step(const std::vector<Cmd>& cmds) {
  double step = 1.0 / 15.0;
  for (const Cmd& c : cmds) {
    if (early_set(c, "dt") && c.args.size() >= 2) step = std::atof(c.args[1].c_str());
    if (early_set(c, "hz") && c.args.size() >= 2) {
      const double hz = std::atof(c.args[1].c_str());
      if (hz > 0) step = 1.0 / hz;
    }
  }
  if (const char* env = std::getenv("QV7_PLAY_HZ")) {
    const double hz = std::atof(env);
    if (hz > 0) step = 1.0 / hz;
  }
  return step;
}

int run_play(const std::string& script_path, const std::string& out_arg) {
  // A script is outside input: its size is checked before it is read, and no more than the
  // expansion's bound is ever read (a larger script cannot expand within it anyway).
  std::string text;
  switch (qv7assets::read_small_file(script_path, qv7play::kMaxExpandedBytes, text)) {
    case qv7assets::ReadStatus::ok:
      break;
    case qv7assets::ReadStatus::too_large:
      std::fprintf(stderr, "play: %s: script larger than %zu MiB\n", script_path.c_str(),
                   qv7play::kMaxExpandedBytes >> 20);
      return kPlayUnreadable;
    case qv7assets::ReadStatus::not_regular:
      std::fprintf(stderr, "play: %s: not a regular file\n", script_path.c_str());
      return kPlayUnreadable;
    default:
      std::fprintf(stderr, "play: cannot read %s\n", script_path.c_str());
      return kPlayUnreadable;
  }
  qv7play::Script script;
  std::string err;
  if (!qv7play::parse_script(text, script, err)) {
    std::fprintf(stderr, "play: %s: %s\n", script_path.c_str(), err.c_str());
    return kPlayUnreadable;
  }
  script.name = fs::path(script_path).stem().string();
  const std::string out = out_arg.empty() ? "play-out/" + script.name : out_arg;
  std::error_code ec;
  fs::create_directories(out, ec);

  // The run's own preference folder: settings, hotkeys, saves and the log land in the out
  // folder, and the user's own files are never read or touched.
  fs::path pref = fs::path(out) / "pref";
  fs::remove_all(pref, ec);
  fs::create_directories(pref, ec);
  fs::path pref_abs = fs::absolute(pref, ec);
  if (ec) pref_abs = pref;
  set_env("QV7_PREF_DIR", pref_abs.string() + "/");
  qv7engine::setup_logging();
  SDL_Log("%s", qv7engine::kVersionText);

  apply_movie_dir(script.cmds, script_path);
  apply_houses(script.cmds);
  qv7engine::g_pres_play_log = true;
  qv7engine::g_pres_log.clear();
  qv7engine::g_pres_audio_counts.clear();

  const Cmd* campaign = campaign_line(script.cmds);
  std::optional<Cmd> campaign_cmd;
  if (campaign) campaign_cmd = *campaign;
  const double step = play_frame_step(script.cmds);
  auto runner = std::make_unique<Runner>(std::move(script), out);
  runner->log.open(out + "/play.log", std::ios::trunc);
  { std::ofstream shots(out + "/shots.txt", std::ios::trunc); }
  runner->dt = step;

  int result = kPlayPass;
  PlayGlobals globals;
  try {
    const std::string data = qv7engine::env_install_dir();
    const qv7assets::Ini rules_ini = qv7engine::load_ini_from_qv7md(data, "rulesmd.ini");
    bool hidden = true;
    if (const char* visible = std::getenv("QV7_PLAY_VISIBLE")) hidden = std::atoi(visible) == 0;
    qv7engine::g_session_no_audio = true;
    qv7engine::Platform platform;
    platform.create("qv7engine --play", qv7engine::kCanvasW, qv7engine::kCanvasH, hidden);
    qv7engine::TextureCache cache(platform.renderer());
    // The menu art and the rules view the shell pages share, as the normal start loads them.
    qv7engine::start_front_end(rules_ini, true);
    qv7engine::Settings settings = qv7engine::load_user_settings();
    qv7engine::g_user_settings = &settings;
    std::unique_ptr<qv7engine::Scene> first;
    if (campaign_cmd) {
      qv7engine::SkirmishConfig config;
      config.campaign_map = campaign_cmd->args[1];
      config.campaign_side = campaign_cmd->args[2];
      config.campaign_difficulty = campaign_cmd->args.size() >= 4 ? std::atoi(campaign_cmd->args[3].c_str()) : 1;
      first = std::make_unique<qv7engine::CampaignLoadScene>(true, std::move(config));
    } else {
      if (!qv7engine::g_menu_rules || !qv7engine::g_menu_art) throw std::runtime_error("the front end did not load");
      first = std::make_unique<qv7engine::ShellScene>(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art,
                                                      qv7engine::kPageMain);
    }
    qv7engine::run_scene_driver(platform, cache, std::move(first), runner.get(), runner->dt, runner.get());
    globals.clear();
    result = runner->finish("driver returned");
  } catch (const std::exception& e) {
    globals.clear();
    std::printf("PLAY FAIL(hard) exception: %s\n", e.what());
    std::fflush(stdout);
    runner->finish(std::string("exception: ") + e.what());
    result = kPlayException;
  }
  runner.reset();
  qv7engine::close_logging();
  return result;
}

}  // namespace qv7play_drv
