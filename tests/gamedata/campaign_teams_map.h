// The map teams of each side's first mission beyond its strike team, all of the enemy house: a
// reserve that refills from the map, reinforcements by drop plane, aboard a carrier and aboard a
// landing raft, and a mind controller of the map's own rules.
#pragma once

#include <string>

namespace qv7gamedata {

// The team type ids, in [TeamTypes] order after the strike team.
inline constexpr const char* kCampaignTeamIds[] = {"Reserve", "Airdrop", "Convoy", "Flotilla"};
// Each side's mind controller, an infantry type of the map.
inline constexpr const char* kCampaignMindControllers[2] = {"DIZMIND", "VUVMIND"};
// Each side's landing raft, which carries the naval reinforcement.
inline constexpr const char* kCampaignRafts[2] = {"LCRF", "SAPC"};

// The type and weapon sections of the side's mind controller, without its list entry.
std::string campaign_mind_controller_sections(int side);

// Sections that continue the first mission's lists of scripts, task forces, team types and
// infantry types.
std::string campaign_team_sections(int side);

}  // namespace qv7gamedata
