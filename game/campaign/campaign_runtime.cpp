// The mission's outcome latch.
#include "game/campaign/campaign_runtime.h"

#include <cstdio>

namespace qv7engine {

void CampaignRuntime::flag_end(int outcome) {
  if (end_.outcome != 0) return;
  end_.flag(outcome, frame_);
  // An outcome still 0 here means nothing was latched, so no line is logged and a later call can
  // try again.
  if (end_.outcome == 0) return;
  char line[120];
  // Any outcome but 1 logs as LOST.
  std::snprintf(line, sizeof line, "[camp] f=%ld outcome=%s borrowed=%d", static_cast<long>(frame_),
                outcome == 1 ? "WON" : "LOST", end_.borrowed_frames);
  log_.emplace_back(line);
}

}  // namespace qv7engine
