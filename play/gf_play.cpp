// The game-flow self-check's run: its arguments, the window and loads every scenario shares,
// the check and screenshot lines, and the dispatch to the scenario.
#include "play/gf_play.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/capture.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/scene.h"
#include "app/scene_factories.h"
#include "app/shell_ui.h"
#include "app/texture_cache.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/menu_shell_art.h"
#include "play/gf_play_steps.h"

namespace gfplay {

namespace {

constexpr const char* kGfCampaignPrefix = "campaign:";

// atoi's reading without its undefined result past int's range.
int gf_atoi(const std::string& text) {
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

// The shell pages' shared pointers point at this run's loads while it runs, and are taken back
// however it ends (a scene's exception goes on to the entry point).
struct GfGlobals {
  GfGlobals(const qv7assets::Rules& rules, const qv7engine::MenuArt& art, const qv7engine::ShellArt& shell) {
    qv7engine::g_menu_rules = &rules;
    qv7engine::g_menu_art = &art;
    qv7engine::g_shell_art = &shell;
  }
  GfGlobals(const GfGlobals&) = delete;
  GfGlobals& operator=(const GfGlobals&) = delete;
  ~GfGlobals() {
    qv7engine::g_menu_rules = nullptr;
    qv7engine::g_menu_art = nullptr;
    qv7engine::g_shell_art = nullptr;
  }
};

void gf_line(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

Args parse_args(const std::vector<std::string>& words) {
  Args a;
  if (!words.empty()) a.scenario = words[0];
  if (words.size() >= 2 && !words[1].empty() && words[1][0] != '-') a.out = words[1];
  return a;
}

bool parse_campaign(const std::string& scenario, CampaignArgs& out) {
  const std::string prefix = kGfCampaignPrefix;
  if (scenario.compare(0, prefix.size(), prefix) != 0) return false;
  out = CampaignArgs{};
  const std::string rest = scenario.substr(prefix.size());
  const std::size_t colon = rest.find(':');
  out.mission = rest.substr(0, colon);
  // Without a mission the match would be a skirmish on no map at all: not a campaign run.
  if (out.mission.empty()) return false;
  if (colon == std::string::npos) return true;
  const std::string tail = rest.substr(colon + 1);
  const std::size_t second = tail.find(':');
  // An empty side (nothing between the colons) keeps the default one.
  if (second != 0 && !tail.empty()) out.side = tail.substr(0, second);
  if (second != std::string::npos) out.frames = gf_atoi(tail.substr(second + 1));
  return true;
}

bool Ctx::check(bool passed, const std::string& text) {
  gf_line(std::string("gf_play ") + (passed ? "PASS " : "FAIL ") + text + "\n");
  if (!passed) ok = false;
  return passed;
}

void Ctx::shot(qv7engine::Scene& scene, const std::string& name) {
  platform->begin_frame();
  scene.render(*platform, *cache);
  const std::string path = out + "/" + name;
  try {
    qv7engine::capture_png(platform->renderer(), path);
    gf_line("gf_play shot " + path + "\n");
  } catch (const std::exception& e) {
    gf_line("gf_play shot-failed " + name + " " + e.what() + "\n");
  }
  platform->present();
}

int run_gf_play(const std::string& scenario, const std::string& out) {
  const std::string data = qv7engine::env_install_dir();
  const qv7assets::Ini rules_ini = qv7engine::load_ini_from_qv7md(data, "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);

  qv7engine::g_session_no_audio = true;
  qv7engine::Platform platform;
  platform.create("qv7engine --gf-play", qv7engine::kSceneCanvasW, qv7engine::kSceneCanvasH, false);
  qv7engine::TextureCache cache(platform.renderer());
  auto store = std::make_unique<qv7engine::MenuArtStore>();
  qv7engine::load_menu_art(data, true, *store);
  const qv7engine::MenuShellArt shell_art(store->art);

  int code = 1;
  {
    GfGlobals globals(rules, store->art, shell_art);
    Ctx ctx;
    ctx.platform = &platform;
    ctx.cache = &cache;
    ctx.out = out;
    std::filesystem::create_directories(out);

    CampaignArgs campaign;
    bool finished = true;
    if (scenario == "skirmish" || scenario == "soviet" || scenario == "win" || scenario == "lose") {
      finished = run_match_scenario(ctx, scenario, rules, store->art);
    } else if (scenario == "confirm") {
      finished = run_confirm_scenario(ctx, rules, store->art);
    } else if (parse_campaign(scenario, campaign)) {
      run_campaign_scenario(ctx, campaign);
    } else {
      gf_line("gf_play unknown scenario " + scenario + "\n");
      ctx.ok = false;
    }
    if (!finished) return 1;
    gf_line(std::string("gf_play RESULT ") + (ctx.ok ? "PASS" : "FAIL") + " " + scenario + "\n");
    code = ctx.ok ? 0 : 1;
  }
  return code;
}

}  // namespace gfplay
