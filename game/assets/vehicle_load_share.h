// The art of one vehicle type loaded once per build of a match. The start-up asks for the same
// types several times (the tank shown first, the miners, the transport, the player's roster
// and the computer players' roster, which share most of their vehicles), and each load reads
// and decodes the models, resolves the type's rules and keys its rings again, to the same
// result: the files do not change while one match is built.
#pragma once

#include <string>
#include <vector>

#include "assets/mix.h"
#include "assets/pal.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine {

// A bundle equal to `va` as it was loaded: the same art, settings and rings, with nothing of
// what the painter fills in on demand.
VehicleAssets copy_loaded_vehicle_assets(const VehicleAssets& va);

// While one is open on a thread, load_vehicle_assets on that thread hands out a copy of a
// bundle it already loaded there for the same folder, archive, palette and type. Bundles that
// failed are loaded again, so each failure keeps its own line. Opened by a scene while it
// builds its match, closed when the build ends or throws; not for use across matches, whose
// files may change in between.
class VehicleLoadShare {
 public:
  VehicleLoadShare();
  ~VehicleLoadShare();
  VehicleLoadShare(const VehicleLoadShare&) = delete;
  VehicleLoadShare& operator=(const VehicleLoadShare&) = delete;

  // Stops sharing and forgets the kept bundles (also done by the destructor).
  void close();

  // The one open on this thread, or null.
  static VehicleLoadShare* current();

  // The kept bundle for these inputs, or null.
  const VehicleAssets* find(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                            const qv7assets::Palette& palette, const std::string& type) const;
  // Keeps a copy of a bundle that loaded.
  void keep(const std::string& data_dir, const qv7assets::MixFile& main_mix, const qv7assets::Palette& palette,
            const std::string& type, const VehicleAssets& va);

 private:
  struct Kept {
    std::string data_dir;
    const qv7assets::MixFile* main_mix;
    qv7assets::Palette palette;
    std::string type;
    VehicleAssets art;
  };
  std::vector<Kept> kept_;
  VehicleLoadShare* outer_ = nullptr;
  bool open_ = false;
};

}  // namespace qv7engine
