/*
 * Turns the campaign runtime's record into bytes and back through one field list, so saving and
 * loading share a single member order.
 */
#include "engine/save/host_section.h"

#include <cmath>

#include "engine/save/record_fields.h"

namespace qv7engine::save {

QV7_SAVE_FIELDS(CampaignHostSave, 42);
template <class A>
void fields(A& ar, CampaignHostSave& h) {
  // This order is the byte layout: swapping two members of one type, such as unit_cell_x and
  // unit_cell_y, still compiles but loads earlier saves with their values exchanged.
  io_fields(ar, h.unit_tags, h.unit_cell_x, h.unit_cell_y, h.unit_strength, h.unit_team, h.unit_types,
            h.unit_flags, h.unit_controlled, h.unit_prior_owner, h.unit_hold, h.building_tags,
            h.building_strength, h.building_types, h.building_flags, h.team_types, h.team_scripts,
            h.team_houses, h.team_steps, h.team_dest_x, h.team_dest_y, h.team_members, h.team_wait_until,
            h.team_order_frame, h.team_recruit_frame, h.team_flags, h.destroyed_units, h.destroyed_buildings,
            h.last_built, h.objective_frames, h.objective_texts, h.outcome, h.outcome_frame, h.runtime_frame,
            h.frame_time, h.log_read, h.teams_created, h.object_events, h.building_power_off,
            h.preferred_target, h.fire_sale, h.left_map_teams, h.local_size);
}
QV7_SAVE_INSTANTIATE(CampaignHostSave);

Bytes save_host(const CampaignHostSave& host) { return to_bytes(host); }

bool load_host(const Bytes& bytes, CampaignHostSave& host) {
  // Filled apart from `host`, which is assigned only after both checks pass, so a read that fails
  // part-way cannot leave the caller with half-replaced columns.
  CampaignHostSave loaded;
  if (!from_bytes(bytes, loaded)) return false;
  // A NaN never equals itself: a runtime restored from it would never equal its own capture.
  if (std::isnan(loaded.frame_time)) return false;
  host = std::move(loaded);
  return true;
}

}  // namespace qv7engine::save
