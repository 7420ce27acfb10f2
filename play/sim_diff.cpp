/*
 * Writes the state of a world as plain text, so that it can be compared with another simulation's
 * dump. A header line names the seed and scenario; after it, each call of simdiff_frame appends
 * one F line with counts and random generator state, then an O line for each unit present and each
 * building standing. The counts use the same tests as the O lines, so the two agree. Columns are
 * told apart by position alone, so a dash fills each one that has no value here. The world is only
 * read.
 */
#include "play/sim_diff.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/combat_target.h"
#include "engine/world/random.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

constexpr int kSimdiffInfantry = 15;
constexpr int kSimdiffAircraft = 2;
constexpr int kSimdiffVehicle = 1;

// Alive, not dying and not inside a transport or building.
bool simdiff_present(const Unit& u) { return u.alive && u.death_clock < 0 && u.carrier < 0; }

// A building in the destroyed state is left out even while its alive flag is still set.
bool simdiff_standing(const Building& b) { return b.alive && b.state != kBuildingDestroyed; }

// Infantry is tested first, so a unit with both flags set counts as infantry.
int simdiff_kind(const Unit& u) {
  if (u.infantry) return kSimdiffInfantry;
  if (u.flier) return kSimdiffAircraft;
  return kSimdiffVehicle;
}

// A facing of 65536 a turn, truncated toward zero and kept to its low 16 bits; a value no
// 64-bit integer holds (not finite, or beyond its range) reads 0.
std::int32_t simdiff_low16(double facing) {
  // The limit lies just below 2 to the 63rd; casting a larger double to a 64-bit integer is
  // undefined in C++.
  if (!std::isfinite(facing) || std::fabs(facing) >= 9.2e18) return 0;
  // Negative facings wrap round: -1.5 truncates to -1, which reads 65535.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(facing) & 0xFFFF);
}

// The other simulation splits its columns at blanks: an empty name would shift them.
const std::string& simdiff_name(const std::string& name) {
  // Static, because a reference to it is returned.
  static const std::string unknown = "?";
  return name.empty() ? unknown : name;
}

// Numbers are written with to_chars: the dump is written every frame, and snprintf's format
// parsing was most of its cost.
void simdiff_put(std::string& out, long long v) {
  // A 64-bit number needs at most 20 characters with its sign, so the conversion cannot run out of
  // room. to_chars writes no terminator, hence the append up to r.ptr.
  char buf[24];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void simdiff_hex8(std::string& out, std::uint32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char buf[8];
  // Fills from the right, lowest four bits first, so leading zeros are kept: 0x1A gives 0000001A.
  for (int i = 7; i >= 0; --i, v >>= 4) buf[i] = kDigits[v & 0xFu];
  out.append(buf, 8);
}

}  // namespace

std::string simdiff_header(const World& world, const std::string& scenario) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "# simdiff v1 src=engine seed=%08X session=5 scenario=",
                static_cast<unsigned>(world.session_seed_));
  // The scenario name is joined as a string, so its length is not bound by the buffer.
  return buf + scenario + " every=1\n";
}

// The 32-bit FNV-1a hash over the generator's table. Bytes are taken by shifting, lowest first, so
// the result does not depend on the machine's byte order.
std::uint32_t simdiff_rng_hash(const GameRandom& rng) {
  std::uint32_t h = 0x811c9dc5u;
  for (const std::uint32_t word : rng.table)
    for (int shift = 0; shift < 32; shift += 8) {
      h ^= (word >> shift) & 0xFFu;
      h *= 0x01000193u;
    }
  return h;
}

std::int32_t simdiff_facing(const Unit& u) {
  // Infantry has eight directions, each an eighth of 65536: facing 3 gives 24576.
  if (u.infantry) return (u.facing & 7) * 8192;
  return simdiff_low16(u.body_facing);
}

std::int32_t simdiff_turret(const Unit& u) {
  // -1 cannot be mistaken for a facing, since those run from 0 to 65535.
  if (u.infantry || u.flier) return -1;
  return simdiff_low16(u.turret_facing);
}

// Appends to `out` without clearing it. The units are walked twice because the F line, which comes
// first, already needs their counts.
void simdiff_frame(std::string& out, const World& world, std::int64_t frame) {
  const std::vector<Unit>& units = world.units();
  const std::vector<Building>& buildings = world.buildings();
  int infantry = 0, vehicles = 0, aircraft = 0, standing = 0;
  for (const Unit& u : units) {
    if (!simdiff_present(u)) continue;
    const int kind = simdiff_kind(u);
    infantry += kind == kSimdiffInfantry;
    aircraft += kind == kSimdiffAircraft;
    vehicles += kind == kSimdiffVehicle;
  }
  for (const Building& b : buildings) standing += simdiff_standing(b);

  const GameRandom& rng = world.crate_rng_;
  out += "F ";
  simdiff_put(out, frame);
  out += " crc - rng ";
  simdiff_put(out, rng.first);
  out += ' ';
  simdiff_put(out, rng.second);
  out += ' ';
  simdiff_hex8(out, simdiff_rng_hash(rng));
  out += " rng2 - - - vec ";
  for (const int n : {infantry, vehicles, aircraft}) {
    simdiff_put(out, n);
    out += ' ';
  }
  simdiff_put(out, standing);
  out += " logic - layers - - - - - cen -\n";

  for (const Unit& u : units) {
    if (!simdiff_present(u)) continue;
    out += "O ";
    simdiff_put(out, simdiff_kind(u));
    out += " - ";
    // Prefers the name held in the unit's target type and falls back to its own type name.
    out += simdiff_name(u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name);
    for (const long long v : {static_cast<long long>(u.house), static_cast<long long>(unit_lept_x(u)),
                              static_cast<long long>(unit_lept_y(u)), static_cast<long long>(unit_lept_z(u)),
                              static_cast<long long>(simdiff_facing(u)), static_cast<long long>(simdiff_turret(u)),
                              static_cast<long long>(u.strength)}) {
      out += ' ';
      simdiff_put(out, v);
    }
    out += " -\n";
  }

  const std::vector<BuildingTypeDef>& types = world.building_types();
  static const std::string unknown = "?";
  for (const Building& b : buildings) {
    if (!simdiff_standing(b)) continue;
    // A type index outside the table prints `?` instead of reading past its end.
    const bool known = b.type >= 0 && static_cast<std::size_t>(b.type) < types.size();
    out += "O 6 - ";
    out += known ? simdiff_name(types[static_cast<std::size_t>(b.type)].name) : unknown;
    out += ' ';
    simdiff_put(out, b.house);
    // Cell centres in leptons, computed wide: a corrupt cell far off the map still prints.
    out += ' ';
    // Cell 10 gives 10 * 256 + 128 = 2688.
    simdiff_put(out, static_cast<long long>(b.cell_x) * 256 + 128);
    out += ' ';
    simdiff_put(out, static_cast<long long>(b.cell_y) * 256 + 128);
    // Stands for height, facing and turret, so that strength falls in the same column as on a
    // unit's line.
    out += " - - -1 ";
    simdiff_put(out, b.strength);
    out += " -\n";
  }
}

}  // namespace qv7engine
