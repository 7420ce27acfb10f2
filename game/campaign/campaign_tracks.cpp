// The bridge between the World and the map's triggers: a shadow record of every unit and
// building, compared with its object each frame; deaths, removals, entries, moves, damage,
// discovery and selection become trigger events on tagged objects and cells.
#include <cstdio>
#include <cstdlib>

#include "app/logging.h"
#include "assets/ini_text.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

// Event ids the polls raise.
constexpr int kEvEntered = 1;
constexpr int kEvEnteredKind2 = 2;
constexpr int kEvDiscovered = 4;
constexpr int kEvAttacked = 6;
constexpr int kEvDestroyed = 7;
constexpr int kEvTeamLeftMap = 23;
constexpr int kEvCrossesRow = 25;
constexpr int kEvCrossesColumn = 26;
constexpr int kEvDestroyedAny = 29;
constexpr int kEvSelected = 33;
constexpr int kEvTaggedMoves = 34;
// Each damage threshold has two ids, this one and the one three higher, and
// raise_damage_thresholds raises both.
constexpr int kEvFirstDamage = 38;
constexpr int kEvHalfStrength = 39;
constexpr int kEvQuarterStrength = 40;
constexpr int kEvFirstDamageToo = 41;
constexpr int kEvHalfStrengthToo = 42;
constexpr int kEvQuarterStrengthToo = 43;
constexpr int kEvAttackedBy = 44;
constexpr int kEvLeftPlay = 48;
constexpr int kEvDisguisedAlly = 53;
constexpr int kEvDisguisedEnemy = 54;
constexpr int kEvCellEntered = 59;

bool campaign_tracks_index(std::size_t size, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

int CampaignRuntime::mapped_house(int house) const {
  return campaign_tracks_index(house_type_of_.size(), house) ? house_type_of_[static_cast<std::size_t>(house)] : -1;
}

RaiseContext CampaignRuntime::raise_context(int house) const {
  RaiseContext context;
  context.has_object = true;
  context.house = mapped_house(house);
  return context;
}

void CampaignRuntime::raise_on_tag(Track& track, int event, const RaiseContext& context) {
  if (track.tag < 0 || !triggers_ || !host_) return;
  const RaiseResult result = triggers_->raise_object(track.tag, event, context, *host_);
  ++raised_;
  if (result.consumed || result.gone) track.tag = -1;
}

void CampaignRuntime::raise_obj(Track& track, int event, int house) {
  raise_on_tag(track, event, raise_context(house));
}

// The general event comes first and may use up the tag. The second one also carries the attacker's
// house and is left out when no attacker was found.
void CampaignRuntime::raise_attacked(Track& track, int owner, int attacker) {
  if (track.tag < 0) return;
  raise_on_tag(track, kEvAttacked, raise_context(owner));
  if (track.tag < 0 || attacker < 0) return;
  RaiseContext context = raise_context(owner);
  context.other_house = mapped_house(attacker);
  raise_on_tag(track, kEvAttackedBy, context);
}

void CampaignRuntime::detach_track_tag(Track& track) {
  if (track.tag < 0) return;
  if (triggers_) triggers_->detach_tag(track.tag);
  track.tag = -1;
}

// Record k belongs to object k in the World, so records are only added at the end, and dead
// objects keep theirs. Adding may move the vectors, so take references to records after this call,
// not before. Running it twice adds nothing.
int CampaignRuntime::sync_tracks() {
  const World& world = *world_;
  while (unit_tracks_.size() < world.units_.size()) {
    const Unit& u = world.units_[unit_tracks_.size()];
    Track track;
    track.type = qv7assets::to_upper(u.type_name);
    // Starting from the present cell and strength keeps a new unit from being reported as moved or
    // damaged on its first poll.
    track.x = u.cell_x;
    track.y = u.cell_y;
    track.strength = u.strength;
    // Only units that appear outside scripted placement count as built. Callers that place units
    // set placing_ around this call for that reason.
    if (!placing_ && campaign_tracks_index(last_built_.size(), u.house)) {
      LastBuilt& last = last_built_[static_cast<std::size_t>(u.house)];
      if (const int v = camp::index_of(vehicle_types_, track.type); v >= 0) last.vehicle = v;
      if (const int a = camp::index_of(aircraft_types_, track.type); a >= 0) last.aircraft = a;
      if (const int i = camp::index_of(infantry_types_, track.type); i >= 0) last.infantry = i;
    }
    unit_tracks_.push_back(std::move(track));
  }
  while (building_tracks_.size() < world.buildings_.size()) {
    const int k = static_cast<int>(building_tracks_.size());
    const Building& b = world.buildings_[building_tracks_.size()];
    Track track;
    if (building_assets_ && campaign_tracks_index(building_assets_->types.size(), b.type))
      track.type = qv7assets::to_upper(building_assets_->types[static_cast<std::size_t>(b.type)].name);
    track.strength = b.strength;
    if (!track.type.empty())
      world_->set_building_target_flags(k, rules_flag_default(track.type, "Insignificant", false),
                                        rules_flag_default(track.type, "LegalTarget", true));
    if (!placing_ && campaign_tracks_index(last_built_.size(), b.house))
      last_built_[static_cast<std::size_t>(b.house)].building =
          trigger_data_.find_building_type(track.type);
    building_tracks_.push_back(std::move(track));
  }
  return static_cast<int>(building_tracks_.size());
}

// Handles the entries that the World has logged since the last poll, and keeps the logging
// switched on.
void CampaignRuntime::poll_entered() {
  // The list is taken over before any event is raised, so an entry logged while triggers run is
  // kept for the next poll and does not disturb this loop.
  std::vector<EnteredEvent> entries = std::move(world_->entered_events_);
  world_->entered_events_.clear();
  world_->track_entered_ = true;
  for (const EnteredEvent& e : entries) {
    if (campaign_tracks_index(building_tracks_.size(), e.building)) {
      Track& q = building_tracks_[static_cast<std::size_t>(e.building)];
      raise_obj(q, kEvEntered, e.house);
      if (e.kind == 2) raise_obj(q, kEvEnteredKind2, e.house);
      char line[120];
      std::snprintf(line, sizeof line, "[camp] f%ld entered kind=%d unit=%d building=%d %s house=%d",
                    static_cast<long>(frame_), e.kind, e.unit, e.building, q.type.c_str(), e.house);
      log_.emplace_back(line);
    }
    // A unit used up by entering has left play but was not destroyed. Marking it gone here keeps
    // poll_unit from counting it as a loss and raising the destroyed events.
    if (e.consumed && campaign_tracks_index(unit_tracks_.size(), e.unit)) {
      Track& t = unit_tracks_[static_cast<std::size_t>(e.unit)];
      if (t.gone) continue;
      t.gone = true;
      raise_obj(t, kEvLeftPlay, e.house);
      detach_track_tag(t);
    }
  }
}

// The World is not asked who did the damage. The house is inferred from the first living unit of
// another house that has the object as its target now, and is -1 if there is none. Callers pass -1
// for the kind of target they do not mean.
int CampaignRuntime::attacker_of(int owner, int unit_target, int building_target) const {
  for (const Unit& u : world_->units_) {
    if (!u.alive || u.death_clock >= 0 || u.house == owner) continue;
    if ((unit_target >= 0 && u.target_unit == unit_target) ||
        (building_target >= 0 && u.target_building == building_target))
      return u.house;
  }
  return -1;
}

void CampaignRuntime::raise_damage_thresholds(Track& track, int strength, int full, int owner) {
  struct Step {
    bool reached;
    std::uint8_t bit;
    int first, second;
  };
  // Multiplying avoids rounding: with a full strength of 25, half is reached at 12 (24 <= 25) but
  // not at 13 (26). One heavy hit can reach several steps, so 400 down to 100 raises all three in
  // this order.
  const Step steps[] = {{strength < full, 1, kEvFirstDamage, kEvFirstDamageToo},
                        {2 * strength <= full, 2, kEvHalfStrength, kEvHalfStrengthToo},
                        {4 * strength <= full, 4, kEvQuarterStrength, kEvQuarterStrengthToo}};
  for (const Step& step : steps) {
    if (track.tag < 0) return;
    // The bits stay set, so each threshold is raised once per object, even if it is repaired and
    // damaged again.
    if (!step.reached || (track.damage_bits & step.bit) != 0) continue;
    track.damage_bits = static_cast<std::uint8_t>(track.damage_bits | step.bit);
    raise_obj(track, step.first, owner);
    raise_obj(track, step.second, owner);
  }
}

// The caller must have checked track.team. An emptied team stays in teams_, because records refer
// to teams by index. Its type id is noted once in lost_team_types_, however many such teams are
// lost.
void CampaignRuntime::lose_team_member(Track& track, int unit) {
  Team& team = teams_[static_cast<std::size_t>(track.team)];
  std::erase(team.members, unit);
  if (team.members.empty()) {
    const std::string name = campaign_tracks_index(teams_data_.teams.size(), team.type)
                                 ? teams_data_.teams[static_cast<std::size_t>(team.type)].id
                                 : std::string();
    if (camp::index_of(lost_team_types_, name) < 0) lost_team_types_.push_back(name);
    if (triggers_ && host_ && triggers_->raise_logic(kEvTeamLeftMap, RaiseContext{}, *host_)) ++raised_;
  }
  track.team = -1;
}

// Compares a unit with its record and raises an event for each difference. A living unit goes
// through move, damage, discovery and selection. A unit that is dying or dead is handled once and
// then marked gone, so it is not polled again.
void CampaignRuntime::poll_unit(std::size_t k) {
  Track& track = unit_tracks_[k];
  const Unit& w = world_->units_[k];
  const int unit = static_cast<int>(k);
  const bool dying = w.death_clock >= 0;
  if (w.alive && !dying) {
    // The record is updated before the events go out, so each move is reported once.
    if (w.cell_x != track.x || w.cell_y != track.y) {
      track.x = w.cell_x;
      track.y = w.cell_y;
      RaiseContext c = raise_context(w.house);
      c.x = w.cell_x;
      c.y = w.cell_y;
      if (triggers_ && host_) {
        if (triggers_->raise_cell(c.x, c.y, kEvEntered, c, *host_)) ++raised_;
        triggers_->raise_cell(c.x, c.y, kEvCellEntered, c, *host_);
        // Each tagged cell in the unit's row or column is told, wherever it lies: a unit arriving
        // at (3, 15) raises the row event on a tag at (20, 15). This is repeated for each new cell
        // along that row.
        for (const MapCellTag& cell : trigger_data_.cell_tags) {
          if (cell.y == w.cell_y && triggers_->raise_cell(cell.x, cell.y, kEvCrossesRow, c, *host_)) ++raised_;
          if (cell.x == w.cell_x && triggers_->raise_cell(cell.x, cell.y, kEvCrossesColumn, c, *host_)) ++raised_;
        }
        if (w.disguised) {
          RaiseContext c2 = c;
          c2.disguise_house = mapped_house(w.disguise_house);
          c2.disguise_type = qv7assets::to_upper(w.disguise_name);
          for (const int event : {kEvDisguisedAlly, kEvDisguisedEnemy})
            if (triggers_->cell_waits_on(c.x, c.y, event)) triggers_->raise_cell(c.x, c.y, event, c2, *host_);
        }
        if (track.tag >= 0 && triggers_->tag_waits_on(track.tag, kEvTaggedMoves)) raise_on_tag(track, kEvTaggedMoves, c);
      }
    }
    if (w.strength < track.strength) {
      raise_attacked(track, w.house, attacker_of(w.house, unit, -1));
      // Strength and tag are tested again because the attack events have just run, and they may
      // have used up the tag.
      if (w.strength < track.strength && w.max_strength > 0 && track.tag >= 0)
        raise_damage_thresholds(track, w.strength, w.max_strength, w.house);
    }
    track.strength = w.strength;
    // Discovery is judged by what house 0 has explored, so its own units never raise the event.
    // The flag makes it happen once per unit.
    if (!track.discovered && w.house != 0 && world_->explored_at(0, w.cell_x, w.cell_y)) {
      track.discovered = true;
      raise_obj(track, kEvDiscovered, w.house);
    }
    const bool selected = selected_ && k < selected_->size() && (*selected_)[k] != 0;
    // Raised only when the unit becomes selected, not on each frame that it stays so.
    if (selected && !track.selected) raise_obj(track, kEvSelected, w.house);
    track.selected = selected;
    return;
  }
  // A quiet removal raises no events and is not counted as a loss. Only the tag is released.
  if (w.quiet_removed) {
    track.gone = true;
    detach_track_tag(track);
    return;
  }
  if (!w.alive && !dying && campaign_tracks_index(teams_.size(), track.team)) lose_team_member(track, unit);
  track.gone = true;
  if (std::getenv("QV7_CAMP_DEBUG")) {
    LogLine() << "[camp-debug] f" << frame_ << " unit " << k << " " << track.type << " house "
              << w.house << " died at " << w.cell_x << "," << w.cell_y << " by house "
              << attacker_of(w.house, unit, -1) << "\n";
  }
  // The loss is counted before the events, so anything they set off already sees the new total.
  if (campaign_tracks_index(destroyed_units_.size(), w.house))
    ++destroyed_units_[static_cast<std::size_t>(w.house)];
  // If one of these events uses up the tag, the rest are dropped by raise_on_tag. The detach below
  // then releases a tag that is still held.
  for (const int event : {kEvDestroyed, kEvLeftPlay, kEvDestroyedAny})
    raise_obj(track, event, w.house);
  detach_track_tag(track);
}

// The building counterpart of poll_unit, without moves, selection or teams. Destruction shows
// either as not alive or as the destroyed state, and the gone flag makes sure that it is handled
// once.
void CampaignRuntime::poll_building(std::size_t k) {
  Track& track = building_tracks_[k];
  const Building& b = world_->buildings_[k];
  if (b.alive && b.state != kBuildingDestroyed) {
    if (b.strength < track.strength) {
      raise_attacked(track, b.house, attacker_of(b.house, -1, static_cast<int>(k)));
      if (b.strength < track.strength && b.max_strength > 0 && track.tag >= 0)
        raise_damage_thresholds(track, b.strength, b.max_strength, b.house);
    }
    track.strength = b.strength;
    if (!track.discovered && b.house != 0 && world_->explored_at(0, b.cell_x, b.cell_y)) {
      track.discovered = true;
      raise_obj(track, kEvDiscovered, b.house);
    }
    return;
  }
  track.gone = true;
  if (campaign_tracks_index(destroyed_buildings_.size(), b.house))
    ++destroyed_buildings_[static_cast<std::size_t>(b.house)];
  for (const int event : {kEvDestroyed, kEvLeftPlay, kEvDestroyedAny})
    raise_obj(track, event, b.house);
  detach_track_tag(track);
}

// The order matters. New objects need records before anything looks them up, and entries must come
// before the unit polls, so that units used up by entering are already marked gone.
void CampaignRuntime::poll_objects() {
  sync_tracks();
  poll_entered();
  poll_mind_control();
  for (std::size_t k = 0; k < unit_tracks_.size(); ++k)
    if (!unit_tracks_[k].gone) poll_unit(k);
  for (std::size_t b = 0; b < building_tracks_.size(); ++b)
    if (!building_tracks_[b].gone) poll_building(b);
}

}  // namespace qv7engine
