// A small game folder holding a sprite for every roster building, and a loader of the building
// tables from it with rules and art given as text. Each load writes a folder of its own: the
// archive set of a folder is kept for the process once it has been searched.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/theater_name.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/shp_writer.h"
#include "tests/game/test_folder.h"

namespace qv7gametest {

// A sprite of `frames` frames on a canvas `width` pixels wide.
inline std::vector<uint8_t> sprite_frames(int frames, int width = 4) {
  qv7fixtures::ShpFrameSpec f;
  f.width = 2;
  f.height = 2;
  f.pixels = {1, 2, 3, 4};
  return qv7fixtures::write_shp(width, 4, std::vector<qv7fixtures::ShpFrameSpec>(size_t(frames), f));
}

// The file name a building sprite of that image is stored under for every theater.
inline std::string generic_sprite_name(const std::string& image) {
  return qv7assets::art_base_names(image, 'G').back() + ".shp";
}

class BuildingFolder {
 public:
  BuildingFolder() : folder_(standard_folder()) {
    auto& cache = folder_.nested["qv7.mix"]["cache.mix"];
    cache.emplace_back("unittem.pal", marked_palette(50));
    cache.emplace_back("cameo.pal", marked_palette(60));
    for (const char* id : qv7engine::kRoster) add_sprite(id, sprite_frames(2));
    folder_.nested["language.mix"]["cameo.mix"] = {};
    add_required_chrome("sidec01.mix", 1);
  }

  // The chrome pieces the load throws without, in the order it loads them.
  static constexpr std::array<const char*, 10> kRequiredChrome = {
      "top.shp",   "side1.shp", "side2.shp",  "tab00.shp",   "tab01.shp",
      "tab02.shp", "tab03.shp", "powerp.shp", "credits.shp", "gclock2.shp"};
  Members& sidebar(const std::string& archive = "sidec01.mix") {
    return folder_.nested["qv7.mix"][archive];
  }
  // The chrome a load cannot do without, into that sidebar archive, each piece one frame more
  // than the one before, from `first_frames`.
  void add_required_chrome(const std::string& archive, int first_frames) {
    for (const char* name : kRequiredChrome)
      sidebar(archive).emplace_back(name, sprite_frames(first_frames++));
  }

  TestFolder& folder() { return folder_; }
  Members& sprites() { return folder_.nested["qv7.mix"]["tarrock.mix"]; }
  Members& cameos() { return folder_.nested["language.mix"]["cameo.mix"]; }
  Members& cache() { return folder_.nested["qv7.mix"]["cache.mix"]; }
  void add_sprite(const std::string& image, std::vector<uint8_t> bytes) {
    sprites().emplace_back(generic_sprite_name(image), std::move(bytes));
  }
  // Drops every member of that name from the list.
  static void drop(Members& members, const std::string& name) {
    std::erase_if(members, [&](const qv7fixtures::MixMember& m) { return m.name == name; });
  }

  std::string rules = "";
  std::string art = "";

  // Writes the folder, makes it the game folder and loads the tables.
  qv7engine::BuildingAssets load() {
    dirs_.push_back(std::make_unique<qv7fixtures::ScratchDir>());
    const std::string& dir = dirs_.back()->path();
    write_folder(folder_, dir);
    qv7engine::set_install_dir(dir);
    rules_ini_ = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse(rules));
    art_ini_ = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse(art));
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + "qv7.mix");
    const qv7assets::MixFile language = qv7assets::MixFile::open_path(dir + "language.mix");
    return qv7engine::load_building_assets(main, language, qv7assets::Rules::load(*rules_ini_),
                                           qv7assets::Art::load(*art_ini_));
  }

  // The load's error text, or "no error".
  std::string error() {
    try {
      load();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "no error";
  }

 private:
  TestFolder folder_;
  std::vector<std::unique_ptr<qv7fixtures::ScratchDir>> dirs_;
  std::unique_ptr<qv7assets::Ini> rules_ini_;
  std::unique_ptr<qv7assets::Ini> art_ini_;
};

}  // namespace qv7gametest
