// The campaign survey: every campaign map of both sides loaded and run headless through the
// campaign runtime for a few hundred frames, with a line per map of how far it got and what the
// computer houses built. It checks nothing; a map that throws is reported and counted.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/paths.h"
#include "engine/ai/ai_base.h"
#include "engine/scenario/campaign_tables.h"
#include "engine/world/building_lookup.h"
#include "engine/world/world.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_runtime.h"
#include "play/demo/demo_campaign.h"

namespace qv7engine {

namespace {

constexpr long kCampaignSurveyDefaultFrames = 450;

// Whole credits, truncated toward zero; a value out of range reads 0.
long long campaign_survey_credits(double credits) {
  if (!std::isfinite(credits) || std::fabs(credits) >= 9.2e18) return 0;
  return static_cast<long long>(credits);
}

std::string campaign_survey_upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

long campaign_survey_frames() {
  const char* v = std::getenv("QV7_SURVEY_FRAMES");
  return v ? std::atol(v) : kCampaignSurveyDefaultFrames;
}

// Training maps are never surveyed; with QV7_SURVEY_MAP set only the map it names is.
bool campaign_survey_wanted(const std::string& map, const char* only) {
  if (map.empty()) return false;
  const std::string upper = campaign_survey_upper(map);
  if (upper.rfind("TRN", 0) == 0) return false;
  return !only || upper == campaign_survey_upper(only);
}

void campaign_survey_map(const std::string& map, const std::string& side, long frames) {
  std::unique_ptr<CampaignMissionData> data = std::make_unique<CampaignMissionData>(map);
  CampaignMission m = start_campaign_mission(*data, map, side);
  World& world = *m.world;
  CampaignRuntime& rt = *m.runtime;
  for (long f = 0; f < frames && !campaign_mission_finished(rt); ++f) {
    rt.frame();
    world.step(kDemoFrameDt);
  }
  for (const std::string& line : rt.log_)
    if (line.find("production begins") != std::string::npos) std::printf("%s\n", line.c_str());
  for (int k = 1; k < world.house_count(); ++k) {
    if (!world.ai_enabled(k)) continue;
    int standing = 0;
    for (const Building& b : world.buildings_)
      if (b.house == k && building_standing(b)) ++standing;
    const AiBaseState* plan = world.ai_state(k);
    std::printf("  [ai] house %d buildings=%d plan=%zu credits=%lld\n", k, standing, plan ? plan->nodes.size() : 0,
                campaign_survey_credits(world.ai_credits(k)));
  }
  std::string first;
  for (const std::string& line : rt.log_) {
    if (line.rfind("[camp] ", 0) != 0) continue;
    first = line;
    break;
  }
  std::printf("%s | frame=%ld fired=%d teams=%d outcome=%d theater=%s\n", first.c_str(), static_cast<long>(rt.frame_),
              rt.triggers_ ? rt.triggers_->fires_ : 0, rt.teams_created_, rt.end_.outcome,
              data->assets.map.theater.c_str());
}

}  // namespace

int run_campaign_survey() {
  const std::string dir = env_install_dir();
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + "qv7.mix");
  const CampaignTables tables = camp::load_tables(main);
  const char* only = std::getenv("QV7_SURVEY_MAP");
  const long frames = campaign_survey_frames();
  int attempted = 0, ran = 0;
  for (const char* side : {"DIZ", "Vuv"}) {
    for (const std::string& name : tables.side_stages(side)) {
      const MapSelStage* stage = tables.stage(name);
      if (!stage || !campaign_survey_wanted(stage->scenario, only)) continue;
      try {
        campaign_survey_map(stage->scenario, side, frames);
        ++ran;
      } catch (const std::exception& e) {
        std::printf("[survey] %s FAILED: %s\n", stage->scenario.c_str(), e.what());
      }
      ++attempted;
      std::fflush(stdout);
    }
  }
  std::printf("[survey] ran %d/%d\n", ran, attempted);
  std::fflush(stdout);
  return ran == attempted ? 0 : 1;
}

}  // namespace qv7engine
