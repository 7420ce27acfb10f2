#include "game/assets/vehicle_load_share.h"

#include <cstring>
#include <memory>

namespace qv7engine {

namespace {

thread_local VehicleLoadShare* t_open_share = nullptr;

bool same_palette(const qv7assets::Palette& a, const qv7assets::Palette& b) {
  return std::memcmp(a.colors.data(), b.colors.data(), sizeof a.colors) == 0;
}

}  // namespace

VehicleAssets copy_loaded_vehicle_assets(const VehicleAssets& va) {
  // Every field of the struct but the painter's colour_sets and shadows, which a fresh load
  // leaves empty; the rings and models are shared, as they never change once made.
  VehicleAssets out;
  out.body = va.body;
  out.turret = va.turret;
  out.barrel = va.barrel;
  out.has_turret = va.has_turret;
  out.has_barrel = va.has_barrel;
  out.combat = va.combat;
  out.fire_flh = va.fire_flh;
  out.turret_offset = va.turret_offset;
  out.hva_frames = va.hva_frames;
  out.explosion = va.explosion;
  if (va.explosion_shp) out.explosion_shp = std::make_unique<qv7assets::ShpFile>(*va.explosion_shp);
  out.anim_palette = va.anim_palette;
  out.ok = va.ok;
  out.shadow_index = va.shadow_index;
  out.src = va.src;
  return out;
}

VehicleLoadShare::VehicleLoadShare() : outer_(t_open_share), open_(true) { t_open_share = this; }

VehicleLoadShare::~VehicleLoadShare() { close(); }

void VehicleLoadShare::close() {
  if (!open_) return;
  open_ = false;
  // Shares close in the reverse order of opening; one closed early leaves its outer one open.
  if (t_open_share == this) t_open_share = outer_;
  kept_.clear();
  kept_.shrink_to_fit();
}

VehicleLoadShare* VehicleLoadShare::current() { return t_open_share; }

const VehicleAssets* VehicleLoadShare::find(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                            const qv7assets::Palette& palette, const std::string& type) const {
  for (const Kept& k : kept_)
    if (k.type == type && k.main_mix == &main_mix && k.data_dir == data_dir && same_palette(k.palette, palette))
      return &k.art;
  return nullptr;
}

void VehicleLoadShare::keep(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                            const qv7assets::Palette& palette, const std::string& type, const VehicleAssets& va) {
  if (!open_ || !va.ok) return;
  kept_.push_back(Kept{data_dir, &main_mix, palette, type, copy_loaded_vehicle_assets(va)});
}

}  // namespace qv7engine
