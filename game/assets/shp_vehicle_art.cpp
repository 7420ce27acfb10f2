#include "game/assets/shp_vehicle_art.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "assets/ini_number.h"
#include "assets/ini_text.h"

namespace qv7engine {

namespace {

// The value without its comment and surrounding blanks.
std::string clean_value(const qv7assets::Ini& ini, std::string_view section, std::string_view key) {
  const std::string raw = ini.get(section, key);
  return std::string(qv7assets::trim(std::string_view(raw).substr(0, raw.find(';'))));
}

// Empty values take the default; any other text its leading sign and digits, 0 without them.
std::int32_t art_count(const qv7assets::Ini& ini, std::string_view section, std::string_view key,
                       std::int32_t fallback) {
  const std::string v = clean_value(ini, section, key);
  if (v.empty()) return fallback;
  return qv7assets::leading_int(v).value_or(0);
}

// Frame numbers come from the file: a product past the 32-bit range stops at its end instead
// of wrapping.
std::int32_t frames_times(std::int32_t facings, std::int64_t frames) {
  const std::int64_t v = std::clamp<std::int64_t>(std::int64_t{facings} * frames, INT32_MIN, INT32_MAX);
  return static_cast<std::int32_t>(v);
}

}  // namespace

ShpVehicleArt shp_vehicle_art(const qv7assets::Ini& art_ini, std::string_view image) {
  ShpVehicleArt a;
  a.walk_frames = art_count(art_ini, image, "WalkFrames", 12);
  a.firing_frames = art_count(art_ini, image, "FiringFrames", 0);
  a.standing_frames = art_count(art_ini, image, "StandingFrames", a.firing_frames > 0 ? 1 : 0);
  const std::string turret = qv7assets::to_lower(clean_value(art_ini, image, "Turret"));
  const bool turning = (!turret.empty() && turret[0] == 'y') || a.firing_frames != 0;
  a.facings = art_count(art_ini, image, "Facings", turning ? 8 : 1);

  a.start_walk_frame = art_count(art_ini, image, "StartWalkFrame", 0);
  if (a.start_walk_frame < 0) a.start_walk_frame = 0;
  a.start_stand_frame = art_count(art_ini, image, "StartStandFrame", -1);
  if (a.start_stand_frame < 0)
    a.start_stand_frame = a.standing_frames > 0 ? frames_times(a.facings, a.walk_frames) : a.start_walk_frame;
  a.start_firing_frame = art_count(art_ini, image, "StartFiringFrame", -1);
  if (a.start_firing_frame < 0) {
    const std::int64_t before = std::int64_t{a.walk_frames} + a.standing_frames;
    a.start_firing_frame = a.firing_frames > 0 ? frames_times(a.facings, before) : a.start_stand_frame;
  }
  return a;
}

}  // namespace qv7engine
