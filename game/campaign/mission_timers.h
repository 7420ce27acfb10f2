#pragma once
// The countdown lines in the view's bottom right corner: the campaign's mission timer and each
// superweapon's charge timer, with the texts they show and the label a superweapon type takes
// from the rules.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/building.h"
#include "engine/world/house_colors.h"
#include "engine/world/special_records.h"
#include "engine/world/superweapon.h"

namespace qv7engine {

struct TimerLine {
  std::string text;
  SDL_Color colour{0, 0, 0, 255};
};

// Every timer line takes this entry of the house's remapped unit palette.
inline constexpr int kTimerColourEntry = 16;
// The flash colour of a ready superweapon when the rules' [Colors] section gives none.
inline constexpr Hsv kTimerFlashDefault{25, 255, 255};

// "  MM:SS", or "  H:MM:SS" when more than 3599 seconds remain; negative counts as 0.
std::string countdown_text(std::int64_t seconds);

// Whole seconds a superweapon's timer shows: 0 when ready, -1 (no line) while nothing has
// charged yet, else the truncated time still to charge.
std::int64_t sw_timer_seconds(const HouseSuperweapon& state);

// The timer label of a superweapon type: the first building type (in table order) whose
// standard superweapon section is of that type decides; its section's UIName text (the
// section's name when UIName is empty) when ShowTimer is set, else "" (no timer line).
std::string sw_timer_label(const qv7assets::Rules& rules, const std::vector<BuildingTypeDef>& types,
                           SuperweaponType type, const std::string& data_dir);

// The first [Colors] entry as hue, saturation and value ("%d,%d,%d"); each value that is
// missing takes kTimerFlashDefault's.
Hsv timer_flash_hsv(const qv7assets::Ini& rules_ini);

}  // namespace qv7engine
