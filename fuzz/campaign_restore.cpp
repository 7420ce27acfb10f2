// A HOST section from any bytes, restored over a good mission of three units, two buildings and
// two houses: a record either is refused with the runtime untouched, or leaves every track, team
// member and link inside the World, and captures back to bytes that read whole again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "assets/map.h"
#include "engine/save/host_section.h"
#include "engine/world/world.h"
#include "fuzz/support/save_record_fuzz.h"
#include "game/campaign/campaign_runtime.h"

namespace {

struct CampaignRestoreMission {
  qv7assets::MapFile map;
  qv7engine::World world{map};
  qv7engine::CampaignRuntime runtime;

  CampaignRestoreMission() {
    world.units_.resize(3);
    world.buildings_.resize(2);
    runtime.world_ = &world;
    runtime.house_names_ = {"Player", "Enemy"};
    runtime.last_built_.resize(2);
    runtime.trigger_data_.tags.resize(4);
    runtime.teams_data_.teams.resize(2);
    runtime.teams_data_.scripts.resize(2);
    runtime.unit_tracks_.resize(3);
    runtime.building_tracks_.resize(2);
  }
};

void campaign_restore_check(const qv7engine::CampaignRuntime& r) {
  const std::size_t units = r.world_->units_.size();
  if (r.unit_tracks_.size() != units || r.building_tracks_.size() != r.world_->buildings_.size()) std::abort();
  for (const auto& t : r.unit_tracks_) {
    if (t.team < -1 || t.team >= static_cast<int>(r.teams_.size())) std::abort();
    if (t.controlled < -1 || t.controlled >= static_cast<int>(units)) std::abort();
    if (t.tag < -1 || t.tag >= static_cast<int>(r.trigger_data_.tags.size())) std::abort();
  }
  for (const auto& team : r.teams_)
    for (const int m : team.members)
      if (m < 0 || m >= static_cast<int>(units)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv7fuzz::save_record_round_trip<qv7engine::CampaignHostSave>(data, size);
  const qv7engine::save::Bytes input(data, data + size);
  qv7engine::CampaignHostSave record;
  if (!qv7engine::save::load_host(input, record)) return 0;
  static CampaignRestoreMission mission;
  const qv7engine::CampaignHostSave before = mission.runtime.capture();
  if (!mission.runtime.restore(record)) {
    if (mission.runtime.capture() != before) std::abort();
    return 0;
  }
  campaign_restore_check(mission.runtime);
  qv7engine::CampaignHostSave again;
  if (!qv7engine::save::load_host(qv7engine::save::save_host(mission.runtime.capture()), again)) std::abort();
  return 0;
}
