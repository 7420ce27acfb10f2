// The end of a campaign mission in the scene: once the runtime has latched the outcome and the
// frames it borrows for the last effects have run, the statistics are kept for the result page,
// and the mission's Win or Lose movie leads to it.
#include <string>
#include <vector>

#include "game/campaign/campaign_result_scene.h"
#include "game/movies/movie_scene.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

void GameScene::campaign_end_step() {
  if (!campaign_ || campaign_result_made_ || next_scene_) return;
  const MissionEnd& end = campaign_->end_;
  if (end.outcome == 0 || campaign_->frame_ < end.frame + end.borrowed_frames) return;
  campaign_result_made_ = true;
  g_campaign_last_stats = gf_stats();
  const int outcome = end.outcome;
  const long frames = campaign_->frame_;
  const std::string movie = outcome == 1 ? campaign_->basic_.win : campaign_->basic_.lose;
  if (!movie.empty() && any_movie({movie})) {
    next_scene_ = std::make_unique<MovieScene>(
        std::vector<std::string>{movie}, [no_audio = no_audio_, config = config_, outcome, frames] {
          return make_campaign_result_scene(no_audio, config, outcome, frames);
        });
    return;
  }
  next_scene_ = make_campaign_result_scene(no_audio_, config_, outcome, frames);
}

}  // namespace qv7engine
