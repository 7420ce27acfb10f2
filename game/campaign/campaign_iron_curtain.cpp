// How ready a house's iron curtain is, as the map teams' scripts ask it.
#include <algorithm>
#include <cstdlib>

#include "engine/world/world.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

int CampaignRuntime::iron_curtain_state(int house) const {
  const HouseSuperweapon* sw = world_->sw_state(house, SuperweaponType::IronCurtain);
  if (!sw) return 0;
  if (sw->ready) return world_->house_low_power(house) ? 0 : 1;
  const double charged = sw->recharge > 0 ? std::clamp(sw->charge / sw->recharge, 0.0, 1.0) : 0.0;
  const std::string mark = rules_ini_ ? rules_ini_->get("General", "AIMinorSuperReadyPercent", ".7") : ".7";
  return charged >= std::atof(camp::trim_comment(mark).c_str()) ? 2 : 0;
}

}  // namespace qv7engine
