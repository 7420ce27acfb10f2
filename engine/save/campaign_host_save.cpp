// The HOST section's column list and the checks a restore needs before it indexes the columns.
#include "engine/save/campaign_host_save.h"

#include <utility>

#include "engine/save/record_fields.h"

namespace qv7engine {

namespace {

// The five entries of a set playfield: the switch, then x, y, width and height.
constexpr std::size_t kHostPlayfieldEntries = 5;

// Gives the name of the first column whose length is not n, or null when all match: with n = 3 and
// lengths 3, 2, 4 it names the second.
template <class... Columns>
const char* host_column_off_length(std::size_t n, const std::pair<const char*, const Columns*>&... cols) {
  // Once set it blocks later assignments, and a comma fold runs left to right, so the earliest
  // mismatch is the one kept.
  const char* failed = nullptr;
  ((failed == nullptr && cols.second->size() != n ? failed = cols.first : nullptr), ...);
  return failed;
}

}  // namespace

// The length is tested first, so an empty column is never indexed.
bool host_playfield_set(const CampaignHostSave& h) {
  return h.playfield.size() == kHostPlayfieldEntries && h.playfield[0] == 1;
}

// Stops at the first failing column; `reason` may be null and is left untouched on success.
bool host_save_consistent(const CampaignHostSave& h, std::size_t unit_count, std::string* reason) {
  const auto fail = [reason](const char* column) {
    if (reason != nullptr) *reason = column;
    return false;
  };
  // The tag column sets the group's length, so it cannot fail itself.
  const std::size_t units = h.unit_tags.size();
  if (const char* c = host_column_off_length(
          units, std::pair{"unit x", &h.unit_x}, std::pair{"unit y", &h.unit_y},
          std::pair{"unit strengths", &h.unit_strengths}, std::pair{"unit teams", &h.unit_teams},
          std::pair{"unit types", &h.unit_types}, std::pair{"unit flags", &h.unit_flags}))
    return fail(c);
  // These three may stop early but not run over: with 10 unit tracks, 0 to 10 entries pass and 11
  // fail.
  if (h.unit_controlled.size() > units) return fail("unit controlled");
  if (h.unit_prior_owners.size() > units) return fail("unit prior owners");
  if (h.unit_holds.size() > units) return fail("unit holds");

  const std::size_t buildings = h.building_tags.size();
  if (const char* c = host_column_off_length(
          buildings, std::pair{"building strengths", &h.building_strengths},
          std::pair{"building types", &h.building_types},
          std::pair{"building flags", &h.building_flags}))
    return fail(c);

  const std::size_t teams = h.team_types.size();
  if (const char* c = host_column_off_length(
          teams, std::pair{"team scripts", &h.team_scripts},
          std::pair{"team houses", &h.team_houses},
          std::pair{"team script lines", &h.team_script_lines},
          std::pair{"team destination x", &h.team_dest_x},
          std::pair{"team destination y", &h.team_dest_y},
          std::pair{"team members", &h.team_members},
          std::pair{"team wait frames", &h.team_wait_frames},
          std::pair{"team order frames", &h.team_order_frames},
          std::pair{"team recruit frames", &h.team_recruit_frames},
          std::pair{"team flags", &h.team_flags}))
    return fail(c);
  // Members index the World's units, not the unit tracks, hence the bound `unit_count`: with 5
  // units, 0 to 4 pass while -1 and 5 fail. An empty member list passes.
  for (const std::vector<std::int32_t>& members : h.team_members)
    for (const std::int32_t m : members)
      if (m < 0 || static_cast<std::size_t>(m) >= unit_count) return fail("team members");

  // Only the length is judged here; five entries led by a 0 pass, and host_playfield_set then
  // reports the playfield as not set.
  if (!h.playfield.empty() && h.playfield.size() != kHostPlayfieldEntries) return fail("playfield");
  return true;
}

}  // namespace qv7engine

namespace qv7engine::save {

// 42 matches the members listed below: 10 for units, 4 for buildings, 11 for teams and 17 others.
QV7_SAVE_FIELDS(CampaignHostSave, 42);
template <class A>
void fields(A& ar, CampaignHostSave& h) {
  // The encoding has no tags, so moving, adding or dropping a member here shifts everything after
  // it and existing saves no longer read back correctly.
  io_fields(ar, h.unit_tags, h.unit_x, h.unit_y, h.unit_strengths, h.unit_teams, h.unit_types,
            h.unit_flags, h.unit_controlled, h.unit_prior_owners, h.unit_holds);
  io_fields(ar, h.building_tags, h.building_strengths, h.building_types, h.building_flags);
  io_fields(ar, h.team_types, h.team_scripts, h.team_houses, h.team_script_lines, h.team_dest_x,
            h.team_dest_y, h.team_members, h.team_wait_frames, h.team_order_frames,
            h.team_recruit_frames, h.team_flags);
  io_fields(ar, h.destroyed_units, h.destroyed_buildings, h.last_built, h.objective_frames,
            h.objective_texts, h.outcome, h.outcome_frame, h.frame, h.frame_clock, h.log_read,
            h.teams_created, h.events_raised, h.building_powered_off, h.preferred_targets,
            h.fire_sales, h.lost_team_types, h.playfield);
}
// The header only declares this template, so other files depend on the instantiations made here.
QV7_SAVE_INSTANTIATE(CampaignHostSave);

}  // namespace qv7engine::save
