/*
 * Draws the extra marks around a unit at screen point (x, y): rows of pips for spawns, cargo,
 * harvest or ammo, a self-heal mark and a team number. draw_unit_overlays picks the parts from the
 * unit and its presentation type; helpers work out the pip kinds and hand them to pip2. The pip
 * art must be loaded first, as nothing is drawn while g_pips is null, not even the team number.
 * Parts are drawn in call order, so the team number comes out on top.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/block_font.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "render/hud_font.h"
#include "render/pip_art.h"
#include "render/pres_pip_type.h"
#include "render/shp_blit.h"
#include "render/unit_pips.h"

namespace qv7engine {

namespace {

constexpr int kEmptyPip = 0;
constexpr int kGreenPip = 1;
constexpr int kYellowPip = 2;
constexpr int kWhitePip = 3;
constexpr int kBluePip = 5;
constexpr int kAmmoPip = 13;
constexpr int kEmptyAmmoPip = 14;
constexpr int kAmmoLevelPip = 15;
constexpr int kRowStep = 4;
constexpr int kHarvestSlots = 5;
constexpr int kInfantryHealFrame = 13;
constexpr int kVehicleHealFrame = 20;
constexpr int kBlinkFrames = 5;
constexpr std::uint8_t kBlinkAlpha = 128;

// The small pip a passenger shows in its transport's row.
int passenger_kind(const Unit& p) {
  // The order of the tests decides: an ammo user that also flies gets the blue pip, and a
  // passenger that matches none of the three is looked up by type.
  if (p.air_naval.an_type.uses_ammo) return kBluePip;
  if (p.flier) return kGreenPip;
  if (!p.infantry && !p.tgt.tgt_type.name.empty()) return kGreenPip;
  return pres_pip_type(pip_type_name(p)).pip;
}

// The capacity's slots, filled from the top of the occupied ones down by the passengers from
// the last aboard to the first; all empty when they do not fit.
std::vector<int> cargo_slots(const std::vector<Unit>& units, const Unit& u) {
  std::vector<int> slots(static_cast<std::size_t>(u.passengers), kEmptyPip);
  const auto valid = [&](std::int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < units.size(); };
  std::int64_t total = 0;
  // Both loops skip bad indices and count sizes below 1 as 1, so the total matches what gets
  // filled and top - k cannot drop below 0.
  for (const std::int32_t i : u.cargo)
    if (valid(i)) total += std::max(1, units[static_cast<std::size_t>(i)].size);
  if (total > u.passengers) return slots;
  std::int64_t top = total - 1;
  for (auto it = u.cargo.rbegin(); it != u.cargo.rend(); ++it) {
    if (!valid(*it)) continue;
    const Unit& p = units[static_cast<std::size_t>(*it)];
    const int s = std::max(1, p.size);
    // The passenger's own pip takes the lowest slot of its block and white fills the rest: sizes 2
    // then 3 in six slots give kind, white, kind, white, white, empty.
    for (int k = 0; k < s - 1; ++k) slots[static_cast<std::size_t>(top - k)] = kWhitePip;
    slots[static_cast<std::size_t>(top - (s - 1))] = passenger_kind(p);
    top -= s;
  }
  return slots;
}

// Whole fifths of `capacity` that `load` fills, never below 0.
int fifths(double load, double capacity) {
  const std::int64_t n = om::ftol(load / capacity * kHarvestSlots);
  return static_cast<int>(std::clamp<std::int64_t>(n, 0, kHarvestSlots));
}

void harvest_row(SDL_Renderer* r, TextureCache& cache, const Unit& u, const PresPipType& type,
                 int x, int y) {
  // Above 0 in either case, so that fifths does not divide by zero.
  const double capacity = type.storage > 0 ? type.storage : std::max(1, u.bale_capacity);
  const int gems = fifths(u.gem_bales, capacity);
  const int ore = fifths(u.ore_bales, capacity);
  for (int i = 0; i < kHarvestSlots; ++i) {
    // The two loads were cut to whole fifths separately: 7 gems and 7 ore of 20 are 1.75 fifths
    // each and light 1 + 1 pips, not 3.
    const int kind = i < gems ? kBluePip : (i < gems + ore ? kYellowPip : kEmptyPip);
    pip2(r, cache, kind, x + i * kRowStep, y);
  }
}

void ammo_row(SDL_Renderer* r, TextureCache& cache, const Unit& u, const PresPipType& type, int x,
              int y) {
  const int full = std::max(0, type.ammo);
  const int ammo = std::min(full, std::max(0, u.air_naval.ammo));
  if (type.wrap <= 0) {
    for (int i = 0; i < ammo; ++i) pip2(r, cache, kAmmoPip, x + i * kRowStep, y);
    return;
  }
  const int k = type.wrap;
  // Slot i shows the highest level r below full / k with r * k + i < ammo.
  for (int i = 0; i < k; ++i) {
    // Rounds are dealt to the k slots in turn, and a second lap raises a slot's level: with full
    // 10, wrap 5 and ammo 7, slots 0 and 1 show level 1 and slots 2 to 4 level 0.
    const int level = i < ammo ? std::min(full / k - 1, (ammo - 1 - i) / k) : -1;
    pip2(r, cache, level >= 0 ? kAmmoLevelPip + level : kEmptyAmmoPip, x + i * kRowStep, y);
  }
}

void self_heal_mark(SDL_Renderer* r, TextureCache& cache, const World& world, const Unit& u,
                    bool infantry_mark, int x, int y, int period) {
  const PipArt& art = *g_pips;
  const int frame = infantry_mark ? kInfantryHealFrame : kVehicleHealFrame;
  const int cx = infantry_mark ? x + 9 : x + 28;
  const int cy = infantry_mark ? y - 25 : y - 22;
  const std::string key = "pipdf:" + std::to_string(frame);
  const int left = cx - art.pips_df.width() / 2;
  const int top = cy - art.pips_df.height() / 2;
  // A damaged unit's mark blinks: with a period of 30, frames 0 to 5, six in all, are drawn at
  // half alpha. Testing the period first keeps the modulo from dividing by zero.
  const bool blink = u.strength < u.max_strength && period > 0 &&
                     world.ability_frame_ % static_cast<std::uint64_t>(period) <= kBlinkFrames;
  if (blink)
    blit_shp_alpha(r, cache, key, art.pips_df, frame, art.pal, left, top, kBlinkAlpha);
  else
    blit_shp(r, cache, key, art.pips_df, frame, art.pal, left, top);
}

void team_label(SDL_Renderer* r, TextureCache& cache, int team, std::uint32_t colour, bool small,
                int x, int y) {
  // Keeps the label to one digit, so team 10 shows 0.
  const std::string text = std::to_string(team % 10);
  const int t = small ? y - 29 : y - 26;
  const qv7assets::UFont* font = g_hud_font;
  const int width = font ? font->text_width(text) : 6 * static_cast<int>(text.size());
  const auto red = static_cast<std::uint8_t>(colour & 0xFF);
  const auto green = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
  const auto blue = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
  const SDL_Rect box{x - 16, t - 1, width + 4, 11};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderFillRect(r, &box);
  SDL_SetRenderDrawColor(r, red, green, blue, 255);
  SDL_RenderDrawRect(r, &box);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  if (!font) {
    draw_text(r, text, x - 14, t - 3, 1, red, green, blue);
    return;
  }
  double pen = 0;
  for (const std::uint32_t cp : qv7assets::UFont::decode_utf8(text)) {
    // A character without width draws nothing but still moves the pen by 4 pixels.
    const int w = font->width(cp);
    if (w < 1) {
      pen += 4;
      continue;
    }
    if (SDL_Texture* glyph = hud_glyph_tex(cache, cp)) {
      const SDL_Rect dst{static_cast<int>(std::lround(x - 14 + pen)), t - 3, w,
                         font->cell_height() - kHudSkipRows};
      SDL_SetTextureColorMod(glyph, red, green, blue);
      SDL_SetTextureAlphaMod(glyph, 255);
      SDL_RenderCopy(r, glyph, nullptr, &dst);
      // Back to white, because the tint stays on the texture and would colour whatever is drawn
      // with it next.
      SDL_SetTextureColorMod(glyph, 255, 255, 255);
    }
    pen += w;
  }
}

}  // namespace

void draw_unit_overlays(SDL_Renderer* r, TextureCache& cache, const World& world,
                        const std::vector<Unit>& units, const Unit& u, int x, int y, int team,
                        std::uint32_t colour, int inf_heal_sites, int veh_heal_sites,
                        int inf_heal_period, int veh_heal_period) {
  if (!g_pips) return;
  const PresPipType& type = pres_pip_type(pip_type_name(u));
  const bool small = pip_small_bar(u);
  const int row_x = small ? x - 4 : x - 15;
  const int row_y = y + 10;
  if (type.spawns > 0) {
    const int held = std::min(type.spawns, std::max(0, u.air_naval.spawns_docked));
    for (int i = 0; i < type.spawns; ++i)
      pip2(r, cache, i < held ? kGreenPip : kEmptyPip, row_x + i * kRowStep, row_y);
  }
  // Cargo, harvest and ammo rows exclude one another, so a unit with room for passengers shows no
  // ammo here.
  if (u.passengers > 0) {
    const std::vector<int> slots = cargo_slots(units, u);
    int at = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      pip2(r, cache, slots[i], row_x + at * kRowStep, row_y);
      // With a gunner the first slot stands apart: slots land 0, 8 and 12 pixels along, and so on.
      at += (i == 0 && u.ability.gunner) ? 2 : 1;
    }
  } else if (type.scale == kPipScaleHarvest) {
    harvest_row(r, cache, u, type, row_x, row_y);
  } else if (type.scale == kPipScaleAmmo) {
    ammo_row(r, cache, u, type, row_x, y + 7);
  }
  if (g_pips->pips_df_ok) {
    // An organic type with the large bar takes the infantry mark too. Without infantry sites this
    // branch draws nothing and does not fall through to the vehicle sites.
    if (small || type.organic) {
      if (inf_heal_sites > 0) self_heal_mark(r, cache, world, u, true, x, y, inf_heal_period);
    } else if (veh_heal_sites > 0) {
      self_heal_mark(r, cache, world, u, false, x, y, veh_heal_period);
    }
  }
  if (team >= 1) team_label(r, cache, team, colour, small, x, y);
}

}  // namespace qv7engine
