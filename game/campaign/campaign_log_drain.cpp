// The trigger log's recorded presentation actions read back: movies, sounds, music and speech
// become audio requests for the scene's pump, text triggers become objectives, and a house's
// cheer reaches its infantry. Every line is copied into the runtime's own log on the way.
#include <cstdio>
#include <cstring>

#include "engine/world/world.h"
#include "game/campaign/camp_text.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

bool campaign_log_drain_audio_action(int action) {
  switch (action) {
    case 10:   // PlayMovie
    case 19:   // PlaySoundEffect
    case 20:   // PlayMusicTheme
    case 21:   // PlaySpeech
    case 99:   // PlaySoundAtWaypoint
    case 100:  // PlayIngameMovie
    case 116:  // PlayMovieAndPause
      return true;
    default:
      return false;
  }
}

constexpr int kCampaignLogDrainCheer = 113;  // MakeHouseCheer

}  // namespace

void CampaignRuntime::drain_log() {
  if (!triggers_) return;
  // Indexed rather than iterated: the trigger log may grow while its lines are read.
  while (log_read_ >= 0 && static_cast<std::size_t>(log_read_) < triggers_->log_.size()) {
    log_.push_back(triggers_->log_[static_cast<std::size_t>(log_read_)]);
    const std::string& line = log_.back();  // log_ does not grow again before the next line
    const bool recorded = line.find("(recorded)") != std::string::npos;

    int action = 0, value = 0, waypoint = 0;
    char word[128] = {};
    if (std::sscanf(line.c_str(), "  a%d %*s v=%d wp=%d %127s", &action, &value, &waypoint, word) == 4 &&
        campaign_log_drain_audio_action(action) && recorded) {
      audio_.push_back(AudioReq{action, std::strcmp(word, "-") == 0 ? std::string() : std::string(word), value,
                                waypoint});
    }

    if (std::sscanf(line.c_str(), "  a%d %*s v=%d", &action, &value) == 2 && action == kCampaignLogDrainCheer &&
        recorded && value >= 0 && world_ != nullptr) {
      for (std::size_t h = 0; h < house_type_of_.size(); ++h) {
        if (house_type_of_[h] != value) continue;
        for (Unit& u : world_->units_)
          if (u.alive_not_dying() && u.house == static_cast<int>(h) && !u.vehicle)
            u.anim.cheer_request = true;
        break;
      }
    }

    if (line.compare(0, 6, "  a11 ") == 0) {
      const std::size_t p = line.rfind(" (recorded)");
      if (p != std::string::npos && p > 0) {
        const std::size_t q = line.rfind(' ', p - 1);
        if (q != std::string::npos && q + 1 < p)
          objectives_.push_back(Objective{frame_, camp::csf_text(data_dir_, line.substr(q + 1, p - q - 1))});
      }
    }
    ++log_read_;
  }
}

}  // namespace qv7engine
