// The ore field's cells: reading the map's overlay layer, storing cells and taking bales.
#include "engine/world/ore_field.h"

#include <algorithm>

#include "assets/map.h"

namespace qv7engine {
namespace {

// A run of overlay numbers from first to first + count - 1; the runs do not overlap, so the order
// of the search does not matter.
struct OreBase {
  int first;
  int count;
  OreKind kind;
};

// Overlay groups of ore images: gems, then three groups of ore.
constexpr OreBase kBases[] = {
    {27, 12, kOreGems}, {102, 20, kOreOre}, {127, 20, kOreOre}, {147, 20, kOreOre}};

const OreBase* base_of(int overlay) {
  for (const OreBase& b : kBases)
    if (overlay >= b.first && overlay < b.first + b.count) return &b;
  return nullptr;
}

}  // namespace

int overlay_ore_kind(int overlay) {
  const OreBase* b = base_of(overlay);
  return b != nullptr ? b->kind : kOreNone;
}

// Overlay 105 is 3 into the group starting at 102 and gives 3; overlay 115 is 13 in, past the
// twelve variants, and gives 0.
int overlay_ore_variant(int overlay) {
  const OreBase* b = base_of(overlay);
  if (b == nullptr) return -1;
  const int v = overlay - b->first;
  return v < kOreVariants ? v : 0;
}

// Negative sizes become 0 before the multiplication, since converted to size_t they would turn
// into huge counts; such a field is empty and holds no cell.
OreField::OreField(int w, int h) : w_(std::max(w, 0)), h_(std::max(h, 0)) {
  const std::size_t n = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
  kind_.assign(n, 0);
  density_.assign(n, 0);
  variant_.assign(n, 0);
}

OreField OreField::from_map(const qv7assets::MapFile& map, int w, int h) {
  OreField f(w, h);
  for (const qv7assets::MapCell& c : map.cells) {
    if (!f.in(c.x, c.y)) continue;
    const int overlay = map.overlay_at(c.x, c.y);
    const int kind = overlay_ore_kind(overlay);
    // Skipping these cells also keeps the variant -1 from reaching set, which would store it as
    // 255.
    if (kind == kOreNone) continue;
    const int density = std::clamp(map.overlay_data_at(c.x, c.y), 0, kOreMaxDensity);
    f.set(c.x, c.y, static_cast<OreKind>(kind), density, overlay_ore_variant(overlay));
  }
  return f;
}

// Cells outside the field are ignored. Density is clamped but the variant is only narrowed to a
// byte, so it must fit one.
void OreField::set(int x, int y, OreKind kind, int density, int variant) {
  if (!in(x, y)) return;
  const std::size_t i = index(x, y);
  kind_[i] = kind;
  density_[i] = static_cast<std::uint8_t>(std::clamp(density, 0, kOreMaxDensity));
  variant_[i] = static_cast<std::uint8_t>(variant);
}

// The kind is read before it can be cleared, so the last bale still reports what it was. From
// density 2, the first call leaves 1, the second empties the cell, and a third returns kOreNone.
OreKind OreField::take_bale(int x, int y) {
  if (!in(x, y)) return kOreNone;
  const std::size_t i = index(x, y);
  const auto kind = static_cast<OreKind>(kind_[i]);
  if (kind == kOreNone) return kOreNone;
  // A cell whose density ran out while its kind stayed still holds its last bale.
  if (density_[i] > 0) --density_[i];
  if (density_[i] == 0) kind_[i] = kOreNone;
  return kind;
}

// A cell holds at most one mine: a second one there is dropped and the first keeps its settings.
// Pulses and period are raised to at least 1, while the chance is stored as given.
void OreField::add_mine(int x, int y, int pulses, int period, double chance) {
  if (!in(x, y) || is_mine(x, y)) return;
  OreMine m;
  m.cell_x = x;
  m.cell_y = y;
  m.pulses_per_spawn = std::max(pulses, 1);
  m.pulse_frames = std::max(period, 1);
  m.activate_chance = chance;
  mines_.push_back(m);
}

bool OreField::is_mine(int x, int y) const {
  return std::any_of(mines_.begin(), mines_.end(),
                     [x, y](const OreMine& m) { return m.cell_x == x && m.cell_y == y; });
}

bool OreField::seedable(int x, int y, const std::vector<std::uint8_t>& allowed,
                        bool avoid_mines) const {
  // The bounds test must come first, because index turns a negative coordinate into a huge offset.
  if (!in(x, y) || kind_[index(x, y)] != kOreNone) return false;
  const std::size_t i = index(x, y);
  // Cells beyond the end of a short allowed list count as forbidden, so an empty list forbids
  // seeding everywhere.
  if (i >= allowed.size() || allowed[i] == 0) return false;
  return !avoid_mines || !is_mine(x, y);
}

}  // namespace qv7engine
