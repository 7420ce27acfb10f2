/*
 * Builds the bundle a voxel vehicle needs: combat profile, models, lighting table, rendered
 * facings for two houses and explosion sprite. load_vehicle_assets first asks the current share
 * for a kept bundle and otherwise runs fill_bundle, turning an exception into a bundle whose ok is
 * false. Inside fill_bundle the order matters: the rules give the image name, the image name gives
 * the files, and the facings are made only when models, lighting and the turret and barrel flags
 * are settled. VoxelPairLoader does the file search for each model.
 */
#include "game/assets/vehicle_assets.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "app/deferred_scene.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/ini_number.h"
#include "engine/world/house_colors.h"
#include "engine/world/om.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/startup_load.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_load_share.h"
#include "game/rules/unit_resolve.h"
#include "render/facing_set_cache.h"

namespace qv7engine {

namespace {

constexpr const char* kVehicleLoadStage = "VEHICLE VOXELS";
constexpr const char* kLocalArchive = "local.mix";
constexpr const char* kLightingName = "voxels.vpl";
constexpr const char* kAnimPaletteName = "anim.pal";

using VoxelSrc = VehicleAssets::VoxelSrc;

// Finds a model and its animation by base name (already lower case): in the art chain's
// archives, else in the base "local.mix", else in the expansion's "localmd.mix", which is
// opened only when first needed and at most once per bundle.
class VoxelPairLoader {
 public:
  // Keeps references, not copies, so the folder string and the archive must outlive the loader; a
  // temporary passed here would dangle.
  VoxelPairLoader(const std::string& data_dir, const qv7assets::MixFile& local)
      : data_dir_(data_dir), local_(local) {}

  // A model and its animation are taken from the same source: if one holds just the .vxl or just
  // the .hva, the search moves on. A false result means that no source had both; decode itself
  // returns true, so a file that cannot be decoded can only show as an exception.
  bool load(const std::string& base, qv7assets::VxlModel& vxl, qv7assets::HvaModel& hva) {
    const std::string vxl_name = base + ".vxl", hva_name = base + ".hva";
    const qv7assets::AssetFS& fs = asset_fs();
    if (fs.find(vxl_name) != nullptr && fs.find(hva_name) != nullptr) {
      std::vector<uint8_t> vxl_bytes, hva_bytes;
      fs.read(vxl_name, vxl_bytes);
      fs.read(hva_name, hva_bytes);
      return decode(vxl_bytes, hva_bytes, vxl, hva);
    }
    if (from_archive(local_, vxl_name, hva_name, vxl, hva)) return true;
    if (!tried_expansion_) {
      // Set before the attempt, so a failed opening is not repeated for the turret, barrel and
      // other parts that follow.
      tried_expansion_ = true;
      try {
        const qv7assets::MixFile md =
            qv7assets::MixFile::open_path(game_file_path(data_dir_, qv7assets::kExpansionMainArchive));
        expansion_local_ = md.open_nested(kExpansionLocalArchive);
      } catch (const std::exception&) {
        expansion_local_.reset();
      }
    }
    return expansion_local_ && from_archive(*expansion_local_, vxl_name, hva_name, vxl, hva);
  }

 private:
  static bool decode(const std::vector<uint8_t>& vxl_bytes, const std::vector<uint8_t>& hva_bytes,
                     qv7assets::VxlModel& vxl, qv7assets::HvaModel& hva) {
    vxl = qv7assets::load_vxl(vxl_bytes);
    hva = qv7assets::load_hva(hva_bytes);
    return true;
  }

  static bool from_archive(const qv7assets::MixFile& mix, const std::string& vxl_name,
                           const std::string& hva_name, qv7assets::VxlModel& vxl,
                           qv7assets::HvaModel& hva) {
    const qv7assets::MixEntry* v = mix.find(vxl_name);
    const qv7assets::MixEntry* h = mix.find(hva_name);
    // Checked before reading, so the caller's models are untouched when half of the pair is
    // absent.
    if (v == nullptr || h == nullptr) return false;
    return decode(mix.read(*v), mix.read(*h), vxl, hva);
  }

  const std::string& data_dir_;
  const qv7assets::MixFile& local_;
  bool tried_expansion_ = false;
  std::optional<qv7assets::MixFile> expansion_local_;
};

// The leading sign and digits of an art value, 0 when there are none.
std::int32_t art_int(const qv7assets::Ini& art_ini, std::string_view section, std::string_view key) {
  // The "0" covers a missing key and value_or a text that starts with no number: "-12x" gives -12
  // and "x" gives 0.
  return qv7assets::leading_int(art_ini.get(section, key, "0")).value_or(0);
}

// The three art values come in the order forward, lateral, height.
void set_fire_offsets(ProjectileSpec& p, const std::array<std::int32_t, 3>& flh) {
  p.muzzle_forward = flh[0];
  p.muzzle_lateral = flh[1];
  p.muzzle_height = flh[2];
}

void load_extra_turrets(VoxelPairLoader& pairs, const qv7assets::Rules& rules, const std::string& type,
                        const std::string& image, const std::string& file_base, VoxelSrc& src) {
  // Counts the main turret too, hence the loop from 1: a TurretCount of 4 asks for tur1, tur2 and
  // tur3 beside the plain "tur". Without the key the count is 0 and nothing is loaded.
  const std::int64_t n = om::ftol(rules.section_double(type, "TurretCount", 0.0));
  for (std::int64_t i = 1; i < n; ++i) {
    qv7assets::VxlModel vxl;
    qv7assets::HvaModel hva;
    // Stops at the first gap, so extra_turrets[k] is the model numbered k + 1; skipping a missing
    // one would shift the later ones.
    if (!pairs.load(file_base + "tur" + std::to_string(i), vxl, hva)) break;
    src.extra_turrets.emplace_back(std::move(vxl), std::move(hva));
  }
  if (!src.extra_turrets.empty())
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[veh] %s turrets=%zu", image.c_str(), src.extra_turrets.size() + 1);
}

void load_explosion(VehicleAssets& out, const qv7assets::MixFile& main_mix, const qv7assets::Rules& rules,
                    const std::string& type) {
  out.explosion = rules.explosion_first(type);
  // A type without an explosion keeps the palette the caller set and has no explosion sprite.
  if (out.explosion.empty()) return;
  const qv7assets::MixFile sprites = main_mix.open_nested(kUnitSpriteArchive);
  // Throws when the sprite is in none of the archives searched, and that fails the whole vehicle,
  // not just its explosion.
  out.explosion_shp = std::make_unique<qv7assets::ShpFile>(load_unit_shp(sprites, out.explosion));
  const qv7assets::MixFile cache = main_mix.open_nested(kUnitPaletteArchive);
  // If the animation palette is missing, the unit palette that fill_bundle assigned beforehand
  // stays in use.
  if (const qv7assets::MixEntry* pal = cache.find(kAnimPaletteName))
    out.anim_palette = qv7assets::Palette::load(cache.read(*pal));
}

void log_loaded(const VehicleAssets& out, const std::string& image) {
  std::ostringstream line;
  // The classic locale keeps digit grouping and decimal commas out of the line.
  line.imbue(std::locale::classic());
  const VoxelSrc& src = *out.src;
  // A hull without sections is logged as 0x0x0, since front() on an empty vector is undefined.
  const bool sized = !src.hull_vxl.sections.empty();
  const qv7assets::VxlSection* s = sized ? &src.hull_vxl.sections.front() : nullptr;
  line << "[vehicle] image=" << image << " facings=" << kVehicleFacings << " hull=" << (s ? s->xsize : 0)
       << "x" << (s ? s->ysize : 0) << "x" << (s ? s->zsize : 0)
       << " turret=" << (out.has_turret ? "yes" : "no") << " barrel=" << (out.has_barrel ? "yes" : "no")
       << " speed_cps=" << out.combat.speed << " rot=" << out.combat.rot;
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%s", line.str().c_str());
}

// Every step that may fail; `out` keeps whatever was filled before a failure.
void fill_bundle(VehicleAssets& out, const std::string& data_dir, const qv7assets::MixFile& main_mix,
                 const qv7assets::Palette& unit_palette, const std::string& type) {
  const auto rules_doc = shared_ini_from_qv7md(data_dir, kBundleRulesName);
  const auto art_doc = shared_ini_from_qv7md(data_dir, kArtIniName);
  // Refers into the document art_doc holds, so that handle has to stay in scope as long as art_ini
  // is used.
  const qv7assets::Ini& art_ini = *art_doc;
  const qv7assets::Rules rules = qv7assets::Rules::load(*rules_doc);
  const qv7assets::Art art = qv7assets::Art::load(art_ini);

  const ResolvedUnit resolved = resolve_combat_unit(rules, type);
  out.combat = resolved.combat;
  // resolve_combat_unit serves infantry too, so the vehicle flag, turning rate, turret flag and
  // converted speed are set on top of its profile.
  out.combat.vehicle = true;
  out.combat.rot = rules.rot(type);
  out.combat.has_turret = rules.has_turret(type);
  out.combat.speed = unit_move_speed(resolved.speed);

  // Two keys are in use from here: the rules are read under the type, while art values and file
  // names go by the image, in lower case for files.
  const std::string image = out.combat.image;
  const std::string file_base = to_lower(image);
  const qv7assets::MixFile local = main_mix.open_nested(kLocalArchive);
  VoxelPairLoader pairs(data_dir, local);

  auto src = std::make_shared<VoxelSrc>();
  // The hull is the one model a vehicle cannot do without; the parts below may be missing.
  if (!pairs.load(file_base, src->hull_vxl, src->hull_hva))
    throw std::runtime_error("hull vxl/hva missing (" + file_base + ")");
  // Starts from the rules but ends up following the files: it turns false when no turret model is
  // found, whereas out.combat.has_turret keeps the rules' answer. A barrel is sought only once the
  // turret has loaded.
  out.has_turret = rules.has_turret(type);
  if (out.has_turret) {
    if (pairs.load(file_base + "tur", src->turret_vxl, src->turret_hva)) {
      out.has_barrel = pairs.load(file_base + "barl", src->barrel_vxl, src->barrel_hva);
    } else {
      SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[vehicle] %s: no turret voxel, hull only", file_base.c_str());
      out.has_turret = false;
    }
  }

  // Taken from the base local archive alone, without the search the models go through, and
  // required because each facing set is made with it.
  const qv7assets::MixEntry* vpl = local.find(kLightingName);
  if (vpl == nullptr) throw std::runtime_error("voxels.vpl missing");
  src->vpl = qv7assets::Vpl::load(local.read(*vpl));

  art.fire_flh(image, out.fire_flh);
  out.shadow_index = art_int(art_ini, image, "ShadowIndex");
  if (out.has_turret) load_extra_turrets(pairs, rules, type, image, file_base, *src);

  out.turret_offset = art_int(art_ini, image, "TurretOffset");
  // The longest animation of the three decides: a hull of 1 frame, a turret of 8 and a barrel of 1
  // give 8. Extra turrets do not count.
  out.hva_frames = std::max({src->hull_hva.frame_count, src->turret_hva.frame_count,
                             src->barrel_hva.frame_count});
  if (out.hva_frames > 1 || out.turret_offset != 0)
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[veh] %s hva_frames=%d turret_offset=%d", image.c_str(),
                 out.hva_frames, out.turret_offset);

  // All four weapon slots fire from the same point, so fire_flh must have been read by now.
  set_fire_offsets(out.combat.primary_projectile, out.fire_flh);
  set_fire_offsets(out.combat.elite_projectile, out.fire_flh);
  set_fire_offsets(out.combat.secondary.projectile, out.fire_flh);
  set_fire_offsets(out.combat.elite_secondary.projectile, out.fire_flh);

  src->palette = unit_palette;
  // The "wo" model is optional: if the flag is set but the files are missing, has_wo is false and
  // the load goes on.
  if (rules.section_flag(type, "NoSpawnAlt", false))
    src->has_wo = pairs.load(file_base + "wo", src->wo_vxl, src->wo_hva);
  // log_loaded reads the models through out.src, so this must be set before the end of the
  // function.
  out.src = src;

  // The facings are made once for each of house 0 and house 1, because the house colours are part
  // of the palette they are drawn with.
  for (std::size_t h = 0; h < 2; ++h) {
    const Palette pal = pal_for_house(unit_palette, static_cast<int>(h));
    out.body[h] = cached_facing_set(src->hull_vxl, src->hull_hva, kVehicleFacings, src->vpl, pal);
    if (out.has_turret)
      out.turret[h] =
          cached_facing_set(src->turret_vxl, src->turret_hva, kVehicleFacings, src->vpl, pal);
    if (out.has_barrel)
      out.barrel[h] =
          cached_facing_set(src->barrel_vxl, src->barrel_hva, kVehicleFacings, src->vpl, pal);
  }

  // Must come before load_explosion, which replaces it when the animation palette is found.
  out.anim_palette = unit_palette;
  load_explosion(out, main_mix, rules, type);

  // Reached only when no step above threw, so ok vouches for the whole bundle.
  out.ok = true;
  log_loaded(out, image);
}

}  // namespace

VehicleAssets load_vehicle_assets(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                  const qv7assets::Palette& unit_palette, const std::string& type) {
  // Reported before the share is asked, so the stage shows even when the bundle is only copied.
  load_progress(kVehicleLoadStage);
  VehicleLoadShare* share = VehicleLoadShare::current();
  if (share != nullptr)
    if (const VehicleAssets* kept = share->find(data_dir, main_mix, unit_palette, type))
      return copy_loaded_vehicle_assets(*kept);
  VehicleAssets out;
  try {
    fill_bundle(out, data_dir, main_mix, unit_palette, type);
  } catch (const std::exception& e) {
    SDL_Log("[vehicle] assets unavailable (%s); running infantry-only", e.what());
    // The fields filled before the failure are still there, so callers must test ok before they
    // use the rest.
    out.ok = false;
  }
  // Failed bundles are handed to the share as well as good ones. Without a current share, each
  // call loads from the archives again.
  if (share != nullptr) share->keep(data_dir, main_mix, unit_palette, type, out);
  return out;
}

}  // namespace qv7engine
