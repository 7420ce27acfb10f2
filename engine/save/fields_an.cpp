// Field lists of the air and naval layer's records, members in save order (declaration order
// except where a list says otherwise).
#include "engine/save/record_fields.h"

namespace qv7engine::save {

// Carries rockets in flight, superweapon settings, running strikes, their events and sonic waves
// through saves and the sync hash. A load consumes the members in the same sequence in which a
// save wrote them, so a moved name shifts whatever comes after it.
QV7_SAVE_FIELDS(RocketFlight, 13);
template <class A>
void fields(A& ar, RocketFlight& f) {
  io_fields(ar, f.phase, f.phase_frames, f.pitch, f.speed, f.cruise_dist, f.x, f.y, f.z,
            f.heading, f.frame, f.target_x, f.target_y, f.target_z);
}
QV7_SAVE_INSTANTIATE(RocketFlight);

// The 36 members go out in three calls of 15, 15 and 6. The calls run one after another, so where
// a call ends has no effect on the bytes; only the sequence of names does.
QV7_SAVE_FIELDS(SwParams, 36);
template <class A>
void fields(A& ar, SwParams& p) {
  io_fields(ar, p.nuke_event_frames, p.nuke_detonate_frames, p.nuke_rad_level, p.iron_curtain_duration,
            p.chrono_delay, p.lightning_deferment, p.lightning_damage, p.lightning_storm_duration,
            p.lightning_hit_delay, p.lightning_scatter_delay, p.lightning_cell_spread,
            p.lightning_separation, p.lightning_wh_cell_spread, p.lightning_wh_percent_at_max,
            p.lightning_wh_verses);
  io_fields(ar, p.amer_para_drop_inf, p.amer_para_drop_num, p.ally_para_drop_inf, p.ally_para_drop_num, p.sov_para_drop_inf,
            p.sov_para_drop_num, p.paradrop_radius, p.cloak_delay_frames, p.ship_sinking_weight,
            p.reload_frames, p.flight_level, p.rockets, p.repair_step, p.repair_rate_frames,
            p.repair_percent);
  // The fall rate and the two warheads' wall bits are saved after the repair settings.
  io_fields(ar, p.parachute_fall_rate, p.lightning_wh_wall_flags, p.nuke_wall_flags, p.c4_verses,
            p.c4_cell_spread, p.c4_percent_at_max);
}
QV7_SAVE_INSTANTIATE(SwParams);

QV7_SAVE_FIELDS(SwStrike, 12);
template <class A>
void fields(A& ar, SwStrike& s) {
  // A strike is saved in mid-course: age, random state and recent bolts go together, so that the
  // bolts still to come fall as they would have without the load.
  io_fields(ar, s.kind, s.house, s.target_x, s.target_y, s.launch_x, s.launch_y, s.age,
            s.centre_bolt_frames, s.scatter_bolt_frames, s.rng, s.recent_bolts, s.done);
}
QV7_SAVE_INSTANTIATE(SwStrike);

QV7_SAVE_FIELDS(SwEvent, 8);
template <class A>
void fields(A& ar, SwEvent& e) {
  io_fields(ar, e.seq, e.kind, e.house, e.type, e.cell_x, e.cell_y, e.cell2_x, e.cell2_y);
}
QV7_SAVE_INSTANTIATE(SwEvent);

QV7_SAVE_FIELDS(SonicWave, 14);
template <class A>
void fields(A& ar, SonicWave& w) {
  io_fields(ar, w.shooter, w.target_unit, w.target_building, w.source_x, w.source_y, w.target_x,
            w.target_y, w.head, w.tail, w.firing, w.released, w.damage, w.verses,
            w.parasite_hitter);
}
QV7_SAVE_INSTANTIATE(SonicWave);

}  // namespace qv7engine::save
