// The game-flow self-check's "campaign:" scenario: a campaign mission built straight away,
// played for a number of frames with the player's construction vehicles deployed as they come,
// and its trigger log and outcome reported.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/skirmish_config.h"
#include "engine/world/world.h"
#include "game/scene/game_scene.h"
#include "play/gf_play_steps.h"

namespace gfplay {

namespace {

// Updates between two looks at the outcome, so the run length is rounded up to a multiple of this:
// 450 frames take three chunks, 500 take four, which is 600 updates. Zero or fewer frames run
// none.
constexpr int kGfCampaignChunk = 150;
constexpr int kGfCampaignTabs = 4;

void gf_campaign_line(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// The names a sidebar tab lists: structure types on tabs 0 and 1, the player's roster after.
std::string gf_campaign_tab_names(qv7engine::GameScene& scene, int tab) {
  // Each name carries its own leading space, so the caller's tab label needs only a colon and an
  // empty tab prints nothing after it.
  std::string names;
  for (const int i : scene.tab_buildable(tab)) {
    if (i < 0) continue;
    const auto index = static_cast<std::size_t>(i);
    if (tab <= 1) {
      const auto& types = scene.building_assets().types;
      if (index < types.size()) names += " " + types[index].name;
    } else {
      const auto& types = scene.player_roster().types;
      if (index < types.size()) names += " " + types[index].name;
    }
  }
  return names;
}

// An undeployed vehicle means no base yet, even beside existing buildings: two buildings and one
// vehicle give false, so the run loop still tries to deploy it.
bool gf_campaign_has_base(const qv7engine::World& world) {
  return count_units(world, 0, true) == 0 && count_buildings(world) > 0;
}

// The trigger log's lines of the actions and frames worth reading back.
bool gf_campaign_trig_line(const std::string& line) {
  // The spaces around each action mark keep longer numbers out: " a9 " does not match " a90 ".
  for (const char* mark : {" a108 ", " a101 ", " a9 ", "[camp] f="})
    if (line.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace

void run_campaign_scenario(Ctx& ctx, const CampaignArgs& args) {
  qv7engine::SkirmishConfig config;
  config.campaign_map = args.mission;
  config.campaign_side = args.side;
  config.campaign_difficulty = 1;
  auto scene = std::make_unique<qv7engine::GameScene>(true, std::move(config));
  qv7engine::World& world = scene->world();
  gf_campaign_line("gf_play campaign " + args.mission + " player units=" + std::to_string(count_units(world, 0)) +
                   " mcv=" + std::to_string(count_units(world, 0, true)) +
                   " buildings=" + std::to_string(count_buildings(world)) + "\n");
  for (int t = 0; t < kGfCampaignTabs; ++t)
    gf_campaign_line("gf_play campaign tab" + std::to_string(t) + ":" + gf_campaign_tab_names(*scene, t) + "\n");
  ctx.shot(*scene, "gf_campaign_start.png");
  // A mission that starts without a construction vehicle skips this check instead of failing it; a
  // vehicle that comes later is handled in the loop below.
  if (count_units(world, 0, true) > 0) {
    ctx.check(deploy_player_mcv(ctx, *scene) != -1, "campaign MCV deployed into a ConYard");
    ctx.shot(*scene, "gf_campaign_deployed.png");
  }
  bool base = gf_campaign_has_base(world);
  // The updates spent inside a deployment are not added to done, so a run with a late vehicle can
  // last longer than the frames asked for.
  for (int done = 0; done < args.frames;) {
    run_updates(*scene, kGfCampaignChunk);
    done += kGfCampaignChunk;
    if (outcome(*scene) != 0) break;
    if (!base && count_units(world, 0, true) > 0) {
      gf_campaign_line("gf_play campaign MCV arrived by f=" + std::to_string(done) + "\n");
      ctx.check(deploy_player_mcv(ctx, *scene) != -1, "reinforcement MCV deployed into a ConYard");
      // Set even when the deployment failed, so a later vehicle is tried once at most and one
      // failure is not repeated every chunk.
      base = true;
    }
  }
  gf_campaign_line("gf_play campaign end player units=" + std::to_string(count_units(world, 0)) +
                   " buildings=" + std::to_string(count_buildings(world)) + "\n");
  if (qv7engine::CampaignRuntime* camp = scene->campaign_runtime())
    for (const std::string& line : camp->log_)
      if (gf_campaign_trig_line(line)) gf_campaign_line("gf_play trig" + line + "\n");
  gf_campaign_line("gf_play campaign f=" + std::to_string(args.frames) + " outcome=" + std::to_string(outcome(*scene)) +
                   "\n");
  ctx.shot(*scene, "gf_campaign_f450.png");
}

}  // namespace gfplay
