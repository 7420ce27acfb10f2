// The match set-up's field list: the CONF section of a save and the command log's header carry
// these bytes, in this order (not the declaration order).
#include "engine/save/record_fields.h"

namespace qv7engine::save {

QV7_SAVE_FIELDS(SkirmishSlot, 7);
template <class A>
void fields(A& ar, SkirmishSlot& s) {
  io_fields(ar, s.side, s.color, s.country, s.team, s.combatant, s.computer, s.difficulty);
}
QV7_SAVE_INSTANTIATE(SkirmishSlot);

QV7_SAVE_FIELDS(SkirmishConfig, 20);
template <class A>
void fields(A& ar, SkirmishConfig& c) {
  io_fields(ar, c.map_name, c.map_file, c.use_map_file, c.slots, c.credits, c.unit_count,
            c.tech_level, c.shroud, c.crates, c.superweapons, c.short_game, c.campaign_map,
            c.campaign_side, c.campaign_difficulty, c.game_speed, c.mcv_repacks,
            c.session_seed, c.mode_rules_file, c.build_off_ally, c.game_mode);
}
QV7_SAVE_INSTANTIATE(SkirmishConfig);

}  // namespace qv7engine::save
