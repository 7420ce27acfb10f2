// The fixed vehicle bundles a match loads besides its rosters: the two ore miners and the
// transport whose art the cargo gestures draw.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/deferred_scene.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine {

namespace {

constexpr const char* kMinerStage = "MINER ART";
constexpr const char* kTransportStage = "TRANSPORT ART";
constexpr std::int32_t kHarvStorage = 40;
constexpr std::int32_t kCminStorage = 20;
constexpr const char* kTransportCandidates[] = {"HTK", "FV"};

char yes_no(bool b) { return b ? 'y' : 'n'; }

}  // namespace

MinerAssets load_miner_assets(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                              const qv7assets::Palette& unit_palette, const qv7assets::Rules& rules) {
  load_progress(kMinerStage);
  MinerAssets out;
  out.harv = load_vehicle_assets(data_dir, main_mix, unit_palette, "HARV");
  out.cmin = load_vehicle_assets(data_dir, main_mix, unit_palette, "CMIN");
  // The storages come from the passed rules and not from the loaded bundles, so a miner whose art
  // failed still gets a usable capacity: a Storage of 0 for HARV gives 40, while 25 stays 25.
  const int harv = rules.storage("HARV"), cmin = rules.storage("CMIN");
  out.harv_storage = harv > 0 ? harv : kHarvStorage;
  out.cmin_storage = cmin > 0 ? cmin : kCminStorage;
  SDL_Log("[miner] harv ok=%c storage=%d cmin ok=%c storage=%d", yes_no(out.harv.ok),
          out.harv_storage, yes_no(out.cmin.ok), out.cmin_storage);
  return out;
}

TransportAssets load_transport_assets(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                      const qv7assets::Palette& unit_palette) {
  load_progress(kTransportStage);
  TransportAssets out;
  // The array order is the order of preference; FV is loaded only when HTK was turned down.
  for (const char* id : kTransportCandidates) {
    VehicleAssets art = load_vehicle_assets(data_dir, main_mix, unit_palette, id);
    // Art alone is not enough: a type that loads but has 0 passengers is passed over too. The
    // rejected bundle dies with this iteration, so when no candidate fits, the result keeps its
    // default art, an empty id and available false.
    if (!art.ok || art.combat.passengers <= 0) continue;
    // Moved because a bundle cannot be copied; from here on the art must be read through out.art,
    // as the log below does.
    out.art = std::move(art);
    out.id = id;
    out.available = true;
    break;
  }
  if (out.available) {
    const UnitCombat& c = out.art.combat;
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[transport] id=%s passengers=%d size_limit=%d size=%d",
                 out.id.c_str(), c.passengers, c.size_limit, c.size);
  } else {
    SDL_Log("[transport] unavailable (HTK and FV art both missing); cargo gestures degrade to "
            "no-ops");
  }
  return out;
}

}  // namespace qv7engine
