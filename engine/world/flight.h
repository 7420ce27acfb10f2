// The flight model's formulas: altitude and speed ramps, turning and moving along a facing,
// shared by the jumpjet step, the fixed-wing step and the parachute and crash code. Pure
// functions of their arguments, with the table trigonometry so every peer agrees.
#pragma once

#include <cstdint>

namespace qv7engine {

// A flying unit's flight state.
enum FlightState : std::int32_t {
  kFlightGrounded = 0,
  kFlightClimbing = 1,
  kFlightAirborne = 2,
  kFlightDescending = 3,
};

// a moved by c toward b, landing exactly on b when c covers the distance.
double step_altitude(double a, double b, double c);
// Moves (x, y) by step toward (tx, ty); true when it arrived (the point is then the target).
bool cruise_step(double& x, double& y, double tx, double ty, double step);
// Climbing ends at the cruise height, descending on the ground.
int advance_flight_state(int state, double height, double cruise);
// facing turned toward the direction (dx, dy) by at most max_turn.
double heading_toward(double facing, double dx, double dy, double max_turn, bool hold);
// The absolute difference of two 16-bit facings in 256ths of a turn.
int facing_diff_256(double a, double b);
// Moves a position in cells by dist leptons along a 16-bit facing.
void step_along_facing(double& x, double& y, double facing, double dist);
// A jumpjet's wanted speed in leptons per frame: slower near the goal and when turning hard.
double jumpjet_cruise_speed(double dist, int speed, int turn, int diff);
// A jumpjet's speed one frame on: up by accel to at most max, down by 1.5 accel.
double jumpjet_ramp(double cur, double target, double max, double accel);
// A fixed-wing aircraft's altitude after frames: up at most 20 per frame, down 20 to 50.
double fly_altitude_step(double cur, double goal, double frames);
// The throttle an aircraft wants; arrived (may be null) is set once it is close enough.
double fly_throttle_target(double dist, int slowdown, bool active, bool* arrived);
// cur moved toward target by 0.1 per frame.
double fly_throttle_ramp(double cur, double target, double frames);
// Full flying speed in leptons per frame for a rules Speed.
std::int32_t fly_full_speed_lpf(std::int32_t speed);

}  // namespace qv7engine
