// Loading the voxel turrets of the roster's building types.
#include <SDL.h>

#include <cstdio>
#include <optional>

#include "assets/hva.h"
#include "assets/vxl.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "render/pres_log.h"
#include "render/pres_turrets.h"

namespace qv7engine {

namespace {

// Turns a failed open into an empty result, so a missing archive costs only the models it would
// have held.
std::optional<qv7assets::MixFile> turret_archive(const std::function<qv7assets::MixFile()>& open) {
  try {
    return open();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Both files of a model from one archive; an archive holding only one of them does not count.
bool turret_pair_from(const std::optional<qv7assets::MixFile>& mix, const std::string& base,
                      qv7assets::VxlModel& vxl, qv7assets::HvaModel& hva) {
  if (!mix) return false;
  const qv7assets::MixEntry* v = mix->find(base + ".vxl");
  const qv7assets::MixEntry* h = mix->find(base + ".hva");
  if (!v || !h) return false;
  // A damaged file counts as no pair. The voxel model may already be filled when the second file
  // fails, so the outputs mean something only when true is returned.
  try {
    vxl = qv7assets::load_vxl(mix->read(*v));
    hva = qv7assets::load_hva(mix->read(*h));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool turret_pair(const std::optional<qv7assets::MixFile>& local,
                 const std::optional<qv7assets::MixFile>& localmd, const std::string& base,
                 qv7assets::VxlModel& vxl, qv7assets::HvaModel& hva) {
  // The second archive is asked only when the first has no complete pair; files are never mixed
  // between the two.
  return turret_pair_from(local, base, vxl, hva) || turret_pair_from(localmd, base, vxl, hva);
}

}  // namespace

void PresTurrets::load(const qv7assets::MixFile& main, const std::string& data_dir,
                       const qv7assets::Ini& rules, const BuildingAssets& buildings,
                       const qv7assets::Palette& unit_palette) {
  // Cleared before anything can fail, so an early return leaves no turrets rather than those of an
  // earlier load.
  types_.clear();
  const std::optional<qv7assets::MixFile> local =
      turret_archive([&] { return main.open_nested("local.mix"); });
  const std::optional<qv7assets::MixFile> localmd = turret_archive([&] {
    return qv7assets::MixFile::open_path(game_file_path(data_dir, "qv7md.mix")).open_nested("localmd.mix");
  });
  const qv7assets::MixEntry* vpl_entry = local ? local->find("voxels.vpl") : nullptr;
  // Without voxels.vpl from local.mix no turret is loaded at all, even if the models are there.
  if (!vpl_entry) return;
  qv7assets::Vpl vpl;
  try {
    vpl = qv7assets::Vpl::load(local->read(*vpl_entry));
  } catch (const std::exception&) {
    return;
  }
  for (const BuildingTypeDef& def : buildings.types) {
    const std::string anim = pres_clean(rules.get(def.name, "TurretAnim"));
    if (anim.empty()) continue;
    const std::string is_voxel = to_lower(pres_clean(rules.get(def.name, "TurretAnimIsVoxel")));
    // Only values that begin with t, in either case, mark the turret as a voxel; other types are
    // passed over.
    if (is_voxel.empty() || is_voxel[0] != 't') continue;
    auto src = std::make_shared<VoxelModels>();
    const std::string base = to_lower(anim);
    if (!turret_pair(local, localmd, base, src->turret_vxl, src->turret_hva)) {
      SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[turret] %s TurretAnim=%s voxel missing", def.name.c_str(),
                   anim.c_str());
      continue;
    }
    Type t;
    // The barrel is optional. For TurretAnim=FOO the turret comes from foo.vxl and foo.hva, the
    // barrel from foobarl.vxl and foobarl.hva.
    t.has_barrel = turret_pair(local, localmd, base + "barl", src->barrel_vxl, src->barrel_hva);
    src->vpl = vpl;
    src->palette = unit_palette;
    t.src = std::move(src);
    // A missing offset reads as 0.
    t.anim_x = std::atoi(pres_clean(rules.get(def.name, "TurretAnimX")).c_str());
    t.anim_y = std::atoi(pres_clean(rules.get(def.name, "TurretAnimY")).c_str());
    types_[def.name] = std::move(t);
  }
  SDL_Log("[turret] voxel turrets=%zu", types_.size());
}

}  // namespace qv7engine
