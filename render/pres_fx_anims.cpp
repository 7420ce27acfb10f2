// Animation types and building animation sets of the effects layer, read from the art INI and
// the sprites of the asset file system on first request and kept for the life of the layer.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

// Text without a leading number counts as 0, the same as a written 0; has tells the two apart
// where it matters.
int atoi_of(std::string_view v) { return qv7assets::leading_int(v).value_or(0); }

bool has(const qv7assets::Ini* ini, std::string_view section, std::string_view key) {
  return ini && !ini->find(section, key).empty();
}

// Shadow, Crater and Scorch: only a leading y (either case).
bool anim_y(std::string_view v) { return !v.empty() && qv7assets::ascii_upper(v.front()) == 'Y'; }

// Animation keys: the value begins with y or t (either case) or is exactly "1".
bool anim_yes(std::string_view v) {
  // Only the exact text "1" counts here, so "10" is no, while slot_yes looks at the first
  // character alone and takes "10" as yes.
  if (v == "1") return true;
  const char c = v.empty() ? '\0' : qv7assets::ascii_upper(v.front());
  return c == 'Y' || c == 'T';
}

// Slot power keys: an empty value gives the fallback, else y, t or 1 first.
bool slot_yes(std::string_view v, bool fallback) {
  if (v.empty()) return fallback;
  const char c = qv7assets::ascii_upper(v.front());
  return c == 'Y' || c == 'T' || c == '1';
}

// The frame window, each bound kept inside the frames and after the one before it.
void fill_window(FxAnimType& t, const qv7assets::Ini* art, std::string_view s, int frames) {
  // Given at least one frame, the steps below keep 0 <= start <= loop_start < loop_end <= end <=
  // frames, with both ends exclusive. Each bound relies on the one before, so the order matters.
  // With 10 frames, Start=12 and End=5 become start 9 and end 10, a single frame.
  const int start_key = has(art, s, "Start") ? atoi_of(PresFx::rget(art, s, "Start")) : 0;
  t.start = std::min(std::max(start_key, 0), frames - 1);
  const int end_key = has(art, s, "End") ? atoi_of(PresFx::rget(art, s, "End")) : frames;
  t.end = std::min(frames, std::max(t.start + 1, end_key));
  const int ls = has(art, s, "LoopStart") ? atoi_of(PresFx::rget(art, s, "LoopStart")) : t.start;
  t.loop_start = std::min(t.end - 1, std::max(t.start, ls));
  const int le = has(art, s, "LoopEnd") ? atoi_of(PresFx::rget(art, s, "LoopEnd")) : t.end;
  t.loop_end = std::min(t.end, std::max(t.loop_start + 1, le));
  const int count = atoi_of(PresFx::rget(art, s, "LoopCount"));
  // A missing or zero LoopCount means one pass, and a negative one becomes 255.
  t.loop_count = !has(art, s, "LoopCount") || count == 0 ? 1 : count < 0 ? 255 : count;
}

}  // namespace

int FxAnimType::frame_at(int ticks, int rate) const {
  // Also keeps the division below from dividing by zero.
  if (rate <= 0) return start;
  const int s = ticks / rate;
  if (s < 0) return -1;
  // This branch never returns -1. With loop_count 1 and end 4, the steps show 0, 1, 2, 3, 3, 3, 2,
  // 1 and repeat: the turning point 4 is clamped to 3.
  if (ping_pong) {
    const int base = loop_count < 2 ? 0 : start;
    const int span = std::max(loop_count < 2 ? end : loop_end - 2 * start, 1);
    const int m = s % (2 * span);
    const int frame = m <= span ? base + m : base + 2 * span - m;
    return std::clamp(frame, 0, std::max(end - 1, 0));
  }
  if (reverse) {
    const int l = loop_end;
    if (loop_count <= 254) {
      // The first pass takes l steps, later ones l + 1 because they begin at l itself. With l = 4
      // and two passes the total is 5 + 4 = 9 steps. The sum is 64-bit because a large LoopCount
      // could overflow an int.
      const long long total = static_cast<long long>(std::max(loop_count - 1, 0)) * (l + 1) + l;
      if (total >= 0 && s >= total) return -1;
    }
    // For l = 4 this gives 3, 2, 1, 0, then 4, 3, 2, 1, 0; the clamp below turns the 4 into 3 when
    // end is 4.
    const int frame = s < l ? l - 1 - s : l - static_cast<int>((static_cast<long long>(s) - l) % (l + 1));
    return std::min(std::max(frame, 0), end - 1);
  }
  if (loop_count <= 1) return s < end - start ? start + s : -1;
  // Example: start 0, loop_start 2, loop_end 5, end 7 and loop_count 3 show 0 to 4, then 2 to 4
  // once, then 2 to 6, and step 13 gives -1.
  const int first = loop_end - start;
  if (s < first) return start + s;
  const int loop = std::max(1, loop_end - loop_start);
  const long long middle = static_cast<long long>(loop_count - 2) * loop;
  const long long into = static_cast<long long>(s) - first;
  if (into < middle) return loop_start + static_cast<int>(into % loop);
  const long long last = into - middle;
  return last < end - loop_start ? loop_start + static_cast<int>(last) : -1;
}

std::vector<std::string> PresFx::split(std::string_view text) {
  std::vector<std::string> items;
  size_t at = 0;
  // at may equal the size, where substr still gives an empty view, so a trailing comma adds an
  // empty item that is dropped. After the last item at is size + 1, which ends the loop.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    std::string_view item = text.substr(at, comma - at);
    // A ';' ends only its own item here: "A,B;C,D" gives A, B and D. Text that went through rget
    // first was already cut to "A,B".
    item = qv7assets::trim(item.substr(0, item.find(';')));
    if (!item.empty()) items.emplace_back(item);
    at = comma + 1;
  }
  return items;
}

void PresFx::fill_type(FxAnimType& t, const std::string& key,
                       std::shared_ptr<const qv7assets::ShpFile> sprite) const {
  t.name = key;
  // sprite must not be null; the count is read before the pointer is moved away.
  const int n = sprite->frame_count();
  t.sprite = std::move(sprite);
  t.shadow = anim_y(aget(key, "Shadow"));
  // A sprite with shadows but fewer than 4 frames counts as one drawable frame; 20 frames give 10.
  t.frames = !t.shadow ? n : n < 4 ? 1 : n / 2;
  t.translucent = anim_yes(aget(key, "Translucent"));
  t.translucency = atoi_of(aget(key, "Translucency"));
  t.flat = anim_yes(aget(key, "Flat"));
  const std::string layer = qv7assets::to_lower(aget(key, "Layer"));
  // These layers make the animation flat even when Flat says no.
  if (layer == "underground" || layer == "surface") t.flat = true;
  t.alt_palette = anim_yes(aget(key, "AltPalette"));
  t.start_sound = aget(key, "StartSound");
  if (t.start_sound.empty()) t.start_sound = aget(key, "Report");
  t.detail_level = atoi_of(aget(key, "DetailLevel"));
  t.use_normal_light = anim_yes(aget(key, "UseNormalLight"));
  // A rate counts frames per 900 ticks; one above 900 still takes a tick a frame, so that the
  // animation ends.
  constexpr int kRateBase = 900;
  const std::string random = aget(key, "RandomRate");
  if (const size_t comma = random.find(','); comma != std::string::npos) {
    const int a = atoi_of(random);
    const int b = atoi_of(qv7assets::trim(std::string_view(random).substr(comma + 1)));
    const int ra = a > 0 && a <= kRateBase ? kRateBase / a : 0;
    // A second number outside 1 to 900 leaves both bounds at 0. RandomRate=450,150 gives ra = 2
    // and rb = 6, so 2 to 6 ticks a frame.
    if (b > 0 && b <= kRateBase) {
      const int rb = kRateBase / b;
      t.random_rate_min = std::max(1, std::min(ra, rb));
      t.random_rate_max = std::max(rb, t.random_rate_min);
    }
  }
  const int rate = atoi_of(aget(key, "Rate"));
  t.rate = rate <= 0 ? 1 : std::max(1, kRateBase / rate);
  if (anim_yes(aget(key, "Normalized"))) {
    // Runs after all three rates are set. Multiplying first keeps the precision: 6 becomes 48 / 5
    // = 9, while 4 and less stay as they are.
    for (int32_t* v : {&t.rate, &t.random_rate_min, &t.random_rate_max})
      if (*v > 4) *v = *v * 8 / 5;
  }
  t.ping_pong = anim_yes(aget(key, "PingPong"));
  t.reverse = anim_yes(aget(key, "Reverse"));
  // Takes t.frames, not the sprite's full count, so the window cannot reach into the shadow
  // frames.
  fill_window(t, art_, key, t.frames);
  t.next = aget(key, "Next");
  t.crater = anim_y(aget(key, "Crater"));
  t.scorch = anim_y(aget(key, "Scorch"));
  t.y_draw_offset = atoi_of(aget(key, "YDrawOffset"));
}

const FxAnimType* PresFx::type(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string key = qv7assets::to_upper(name);
  // An entry without a value is a remembered failure and answers null without another file read.
  if (auto it = types_.find(key); it != types_.end()) return it->second ? &*it->second : nullptr;
  std::string image = aget(key, "Image");
  if (image.empty()) image = key;
  // theater_shp must be installed before the first request for a Theater type, as the null given
  // without it is kept.
  std::shared_ptr<const qv7assets::ShpFile> sprite =
      anim_y(aget(key, "Theater")) ? (theater_shp ? theater_shp(image) : nullptr) : load_shp(image);
  std::optional<FxAnimType> made;
  if (sprite) {
    made.emplace();
    fill_type(*made, key, std::move(sprite));
  }
  auto& slot = types_[key];
  slot = std::move(made);
  return slot ? &*slot : nullptr;
}

const FxAnimType* PresFx::theater_type(const std::string& name) {
  if (const FxAnimType* t = type(name)) return t;
  if (name.empty() || !archive || !building_shp) return nullptr;
  const std::string key = qv7assets::to_upper(name);
  std::string image = aget(key, "Image");
  if (image.empty()) image = key;
  std::shared_ptr<const qv7assets::ShpFile> sprite = building_shp(image);
  if (!sprite) return nullptr;
  // type has just left an empty entry under this key. Filling it makes later calls of type find
  // the building sprite too, and no pointer to an older value can exist. A failed building_shp is
  // not remembered, so it is asked again on the next call.
  std::optional<FxAnimType>& slot = types_[key];
  slot.emplace();
  fill_type(*slot, key, std::move(sprite));
  return &*slot;
}

const std::vector<std::string>& PresFx::explosions(const std::string& name) {
  if (auto it = explosions_.find(name); it != explosions_.end()) return it->second;
  // An empty list is kept as well. The reference stays valid because map nodes do not move.
  return explosions_.emplace(name, split(rget(name, "Explosion"))).first->second;
}

std::string_view PresFx::bld_slot_key(int index) {
  static constexpr std::array<const char*, kBldSlots> kKeys = {
      "", "", "", "ActiveAnim", "ActiveAnimTwo", "ActiveAnimThree", "ActiveAnimFour",
      "PreProductionAnim", "ProductionAnim", "", "SpecialAnim", "SpecialAnimTwo",
      "SpecialAnimThree", "SpecialAnimFour", "SuperAnim", "SuperAnimTwo", "SuperAnimThree",
      "SuperAnimFour", "IdleAnim", "LowPowerAnim", "SuperLowPowerAnim"};
  // An index out of range gives the same empty key as an unused slot.
  return index < 0 || index >= kBldSlots ? std::string_view() : kKeys[size_t(index)];
}

const PresFx::BldAnims& PresFx::building(const std::string& name) {
  if (auto it = bld_anims_.find(name); it != bld_anims_.end()) return it->second;
  auto read_slot = [&](std::string_view key) {
    BldSlot slot;
    // Without this, an unused slot would read bare keys such as "Damaged" and "X" from the
    // section.
    if (key.empty()) return slot;
    const std::string k(key);
    // A missing key gives an empty name, for which theater_type returns null, so absent variants
    // stay null.
    slot.anim = theater_type(rget(art_, name, k));
    slot.damaged = theater_type(rget(art_, name, k + "Damaged"));
    slot.garrisoned = theater_type(rget(art_, name, k + "Garrisoned"));
    slot.x = atoi_of(rget(art_, name, k + "X"));
    slot.y = atoi_of(rget(art_, name, k + "Y"));
    slot.powered = slot_yes(rget(art_, name, k + "Powered"), true);
    slot.powered_light = slot_yes(rget(art_, name, k + "PoweredLight"), false);
    return slot;
  };
  BldAnims set;
  // Serves only the debug line below; the door and deploying slots are not counted.
  int counted = 0;
  for (int i = 0; i < kBldSlots; ++i) {
    set.slots[size_t(i)] = read_slot(bld_slot_key(i));
    if (set.slots[size_t(i)].anim) ++counted;
  }
  set.deploying = read_slot("DeployingAnim");
  set.under_door = read_slot("UnderDoorAnim");
  set.roof_deploying = read_slot("RoofDeployingAnim");
  set.under_roof_door = read_slot("UnderRoofDoorAnim");
  set.anim_delayed_fire = slot_yes(rget(art_, name, "IsAnimDelayedFire"), false);
  set.gate_stages = atoi_of(rget(art_, name, "GateStages"));
  // A bib is building art: it takes the building sprites' theater variants, not an animation's.
  const std::string bib = rget(art_, name, "BibShape");
  // The set is kept once built, so archive and building_shp must be in place before the first
  // request or the bib stays null.
  if (!bib.empty() && archive && building_shp) set.bib = building_shp(bib);
  for (int n = 0; n < 8; ++n) {
    const std::string v = rget(art_, name, "DamageFireOffset" + std::to_string(n));
    const size_t comma = v.find(',');
    // A gap is skipped and does not end the list: with only offsets 0 and 2 present, fire_offsets
    // holds two entries and their key numbers are lost.
    if (comma == std::string::npos) continue;
    const std::string_view after = qv7assets::trim(std::string_view(v).substr(comma + 1));
    set.fire_offsets.emplace_back(atoi_of(v), atoi_of(after));
  }
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[fx] building %s anims=%d bib=%d fires=%zu", name.c_str(), counted,
               set.bib ? 1 : 0, set.fire_offsets.size());
  return bld_anims_.emplace(name, std::move(set)).first->second;
}

}  // namespace qv7engine
