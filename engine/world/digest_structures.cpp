// Digest visitors of structures and the per-cell fields, members in declaration order.
#include "engine/world/digest_guard.h"
#include "engine/world/world_digest.h"

namespace qv7engine {

QV7_DIGEST_FIELDS(Building, 60);
void digest(Hasher& h, const Building& b) {
  digest_fields(h, b.type, b.cell_x, b.cell_y, b.width, b.height, b.owner, b.strength,
                b.max_strength, b.armor, b.sight, b.reveals_map, b.state, b.build_elapsed,
                b.build_time, b.alive, b.foundation_freed, b.selling, b.powered_down, b.output_off,
                b.rally_x, b.rally_y, b.rally_set, b.vet_tracked, b.vet_credited, b.vet_armor,
                b.killer, b.last_attacker, b.owner_before_capture, b.bomb, b.protect_frames,
                b.curtain_frames, b.untargetable_count, b.wall_damage_stage, b.target_unit,
                b.target_building, b.rearm, b.last_weapon, b.fire_clock, b.offline, b.turret_facing,
                b.burst, b.warped, b.overpowered, b.overpowerers, b.prism_state, b.prism_clock,
                b.prism_supports, b.prism_master, b.in_playfield, b.insignificant, b.legal_target,
                b.occupants, b.garrison_shooter, b.garrison_cooldown, b.garrison_flash,
                b.garrison_target_unit, b.garrison_target_building);
  // Build-up, repair and sale state of the economy layer.
  digest_fields(h, b.death_clock, b.repairing, b.primary);
}

QV7_DIGEST_FIELDS(BuildingTypeDef, 40);
void digest(Hasher& h, const BuildingTypeDef& t) {
  digest_fields(h, t.name, t.image, t.foundation_w, t.foundation_h, t.strength, t.sight, t.armor,
                t.cost, t.build_cost, t.power, t.adjacent, t.tech_level, t.cameo, t.explosion,
                t.unsellable, t.click_repairable, t.capturable, t.spyable, t.unit_repair,
                t.weapon_primary, t.weapon_secondary, t.armed, t.powered, t.rot, t.turret,
                t.guard_range, t.can_be_occupied, t.can_occupy_fire, t.max_number_occupants,
                t.bridge_repair_hut, t.gate, t.wall, t.wall_stages, t.insignificant,
                t.construction_yard, t.prism_type, t.overpowerable, t.delayed_fire_delay,
                t.prerequisites, t.factory);
}

QV7_DIGEST_FIELDS(Occupancy, 10);
void digest(Hasher& h, const Occupancy& o) {
  digest_fields(h, o.w, o.h, o.holder, o.spots, o.spot_user, o.deck_holder, o.deck_spots,
                o.unit_layer, o.claims, o.claims_stale);
}

QV7_DIGEST_FIELDS(OreField, 4);
void digest(Hasher& h, const OreField& f) { digest_fields(h, f.width, f.height, f.kind, f.amount); }

QV7_DIGEST_FIELDS(RadField, 1);
void digest(Hasher& h, const RadField& f) { digest_fields(h, f.level); }

QV7_DIGEST_FIELDS(WallOvType, 3);
void digest(Hasher& h, const WallOvType& t) { digest_fields(h, t.strength, t.stages, t.wood); }

}  // namespace qv7engine
