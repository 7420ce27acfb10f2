// The end of a skirmish: defeated houses announced, the local result recorded, a short savour
// delay and the score screen with the match's statistics.
#include "game/scene/game_scene.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/campaign/camp_text.h"
#include "game/frontend/front_end.h"
#include "game/skirmish/skirmish_result_scene.h"

namespace qv7engine {

namespace {

// A unit that left play without being destroyed (deployed, flew off, lost with its spawner)
// counts for nobody.
bool gf_unit_removed(const Unit& u) {
  return u.quiet_removed || u.ability_death_done || u.remove_pending;
}

bool gf_unit_dead(const Unit& u) { return !u.alive || u.death_clock >= 0; }

bool gf_building_destroyed(const Building& b) {
  return !building_sold(b) && !b.erased && (!b.alive || b.state == kBuildingDestroyed);
}

// The name a house is shown under offline: its slot's country, else its side's default.
std::string gf_house_name(const SkirmishConfig& config, int house) {
  if (house < 0 || house >= static_cast<int>(config.slots.size())) return "Computer";
  const SkirmishSlot& s = config.slots[std::size_t(house)];
  if (!s.country.empty()) return s.country;
  return s.side == kSovietSide ? "Russians" : "Americans";
}

}  // namespace

void GameScene::gf_update(int frames) {
  for (const DeployEvent& e : world_.take_deploy_events())
    if (e.house == local_house_ && e.kind == 1) gf_eva("EVA_CannotDeployHere");
  if (!config_.campaign_map.empty()) {
    campaign_end_step();
    return;
  }
  match_frames_ += frames;
  if (!world_.victory_enabled_) return;

  const int houses = world_.house_count() > 0 ? world_.house_count() : World::kDefaultHouseCount;
  if (static_cast<int>(defeat_announced_.size()) != houses) defeat_announced_.assign(std::size_t(houses), 0);
  for (int h = 0; h < houses; ++h) {
    if (h == local_house_ || defeat_announced_[std::size_t(h)] || !world_.house_defeated(h)) continue;
    defeat_announced_[std::size_t(h)] = 1;
    if (match_result_ != 0 || world_.house_defeated(local_house_)) continue;
    gf_eva("EVA_PlayerDefeated");
    std::string text = camp::csf_text(install_dir_, "TXT_PLAYER_DEFEATED");
    if (text.empty() || text == "TXT_PLAYER_DEFEATED") text = "%s has been defeated.";
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, gf_house_name(config_, h));
    defeat_banner_ = text;
  }

  if (match_result_ != 0) {
    if (--savour_frames_ <= 0 && !next_scene_)
      next_scene_ = gf_make_skirmish_result_scene(no_audio_, config_, match_result_, match_frames_, gf_stats());
    return;
  }
  if (local_house_ < 0 || static_cast<std::size_t>(local_house_) >= world_.house_outcome_.size()) return;
  const int outcome = world_.house_outcome_[std::size_t(local_house_)];
  if (outcome == 0) return;
  match_result_ = outcome;
  // The savour delay is given in minutes of game time.
  savour_frames_ = static_cast<int>(rules_.general_double("SavourDelay", 0.1) * 60 * 15);
  const char* title = outcome > 0 ? "TXT_VICTORIOUS" : "TXT_LOST";
  result_title_ = camp::csf_text(install_dir_, title);
  if (result_title_ == title) result_title_.clear();
}

GfSkirmishStats GameScene::gf_stats() const {
  GfSkirmishStats s;
  s.local_house = local_house_;
  s.network = net_ != nullptr;
  s.counts = true;
  int houses = world_.house_count() > 0 ? world_.house_count() : World::kDefaultHouseCount;
  if (!config_.slots.empty()) houses = std::min(houses, static_cast<int>(config_.slots.size()));
  s.rows.resize(std::size_t(std::max(houses, 0)));
  for (int h = 0; h < houses; ++h) {
    GfSkirmishStats::Row& r = s.rows[std::size_t(h)];
    const std::string name = gf_house_name(config_, h);
    const std::string label = "Name:" + name;
    const std::string shown = camp::csf_text(install_dir_, label);
    r.name = shown.empty() || shown == label ? name : shown;
    r.shown = config_.slots.empty() || config_.slots[std::size_t(h)].combatant;
    r.hostile = h != local_house_ && !world_.are_allied(h, local_house_);
  }
  auto in_table = [&](int h) { return h >= 0 && h < houses; };
  const std::vector<Unit>& units = world_.units();

  // The unit credited with a death is the one that hit it last. Its house takes the kill of a
  // house of the table, and the worth of any enemy's.
  auto credit = [&](int by, int victim_house, std::int64_t worth) {
    if (by < 0 || static_cast<std::size_t>(by) >= units.size()) return;
    const int killer = units[std::size_t(by)].house;
    if (!in_table(killer) || killer == victim_house) return;
    GfSkirmishStats::Row& r = s.rows[std::size_t(killer)];
    if (in_table(victim_house)) r.kills += 1;
    if (worth > 0 && !world_.are_allied(killer, victim_house))
      r.score = static_cast<std::int32_t>(std::min<std::int64_t>(r.score + worth, INT32_MAX));
  };

  // Units and buildings placed by a campaign map count only as losses and kills.
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (gf_unit_removed(u)) continue;
    if (!gf_unit_dead(u)) {
      if (in_table(u.house) && i >= map_units_) s.rows[std::size_t(u.house)].built += 1;
      continue;
    }
    const bool dont_score = rules_.section_flag(u.type_name, "DontScore", false);
    if (!dont_score) (u.house == local_house_ ? s.own_units_lost : s.enemy_units_lost) += 1;
    if (in_table(u.house)) {
      GfSkirmishStats::Row& r = s.rows[std::size_t(u.house)];
      if (i >= map_units_) r.built += 1;
      r.losses += 1;
    }
    // Veterans are worth twice their cost, elite units three times.
    const std::int64_t worth =
        dont_score ? 0 : std::int64_t(u.vet.vet_value) * (vet_rank(u.vet.veterancy) + 1);
    credit(u.vet.killer, u.house, worth);
  }
  const std::vector<Building>& buildings = world_.buildings();
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const Building& b = buildings[i];
    const bool lost = gf_building_destroyed(b);
    if (lost) (b.house == local_house_ ? s.own_buildings_lost : s.enemy_buildings_lost) += 1;
    if (in_table(b.house)) {
      GfSkirmishStats::Row& r = s.rows[std::size_t(b.house)];
      if (i >= map_buildings_) r.built += 1;
      if (lost) r.losses += 1;
    }
    if (!lost) continue;
    const bool typed = b.type >= 0 && static_cast<std::size_t>(b.type) < world_.building_types().size();
    credit(b.killer, b.house, typed ? world_.building_types()[std::size_t(b.type)].cost : 0);
  }

  // Survivors get a bonus of about their own score again, drawn from the match's length.
  std::uint32_t seed = static_cast<std::uint32_t>(match_frames_) * 2654435761u + 377061u;
  for (int h = 0; h < houses; ++h) {
    GfSkirmishStats::Row& r = s.rows[std::size_t(h)];
    r.house = h;
    r.alive = !world_.house_defeated(h);
    if (!r.alive || r.score <= 0) continue;
    seed = seed * 1103515245u + 12345u;
    const std::uint32_t sc = static_cast<std::uint32_t>(r.score);
    r.score = static_cast<std::int32_t>(sc + 2 * (sc / 2) + ((seed >> 8) % (sc - sc / 2 + 1)));
  }
  std::stable_sort(s.rows.begin(), s.rows.end(),
                   [](const GfSkirmishStats::Row& a, const GfSkirmishStats::Row& b) { return a.score > b.score; });
  return s;
}

void GameScene::gf_abort_answer(int answer) {
  if (answer < 0) return;
  abort_answer_ = answer;
  menu_.open = false;
  if (answer != 0) return;
  if (net_ == nullptr) {
    next_scene_ = make_main_menu_scene(no_audio_);
    if (!next_scene_) quit_ = true;
    return;
  }
  if (match_result_ == 0) match_result_ = -1;
  if (!next_scene_)
    next_scene_ = gf_make_skirmish_result_scene(no_audio_, config_, match_result_, match_frames_, gf_stats());
}

void GameScene::gf_eva(const std::string& name) {
  if (no_audio_ || !presentation_ready()) return;
  pres_.audio_.eva(name);
}

}  // namespace qv7engine
