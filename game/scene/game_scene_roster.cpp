// Rosters and art a match loads after its main roster: the base units and the types the world
// build spawned, the art vehicles show while they unload, and the rosters of other players'
// countries when their production first needs them.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "game/assets/player_roster.h"
#include "game/paint/unit_painter.h"
#include "game/rules/player_rules.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/start_force.h"

namespace qv7engine {

namespace {

// Fills a match's shared art lists after its main roster has been loaded. New vehicle art joins
// prewarm_vehicles_ as raw pointers into the containers that own it, so those elements must stay
// where they are while they are listed. Infantry sprites and animations go into maps in
// unit_assets_ keyed by image, where an image already present is not loaded again.
// load_unloading_classes walks prewarm_vehicles_, so it covers only vehicles listed before it is
// called. A sprite that fails to load is skipped and the rest go on.
bool game_scene_has_vehicle_art(const std::vector<const VehicleAssets*>& list, const std::string& image) {
  for (const VehicleAssets* va : list)
    if (va && va->ok && va->combat.image == image) return true;
  return false;
}

// The rules value without its ";" comment and trailing blanks.
std::string game_scene_roster_value(std::string v) {
  // The comment is cut first because the blanks before it only become trailing ones then: "ABC \t;
  // note" becomes "ABC \t", then "ABC".
  if (const std::size_t cut = v.find(';'); cut != std::string::npos) v.resize(cut);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
  return v;
}

}  // namespace

void GameScene::gf_load_assets(const std::vector<std::string>& types) {
  std::vector<std::string> names = gf_tokens(rules_.general_string("BaseUnit", "AMCV,SMCV"));
  names.insert(names.end(), types.begin(), types.end());
  // Opened at the first missing sprite and kept for the remaining names, so a call that needs no
  // new sprite never opens the archive.
  std::optional<qv7assets::MixFile> tarrock;
  for (const std::string& name : names) {
    const std::string image = rules_.image(name);
    if (rules_.is_vehicle(name)) {
      // Compared by image and not by type name, so two types that share an image load its art
      // once.
      if (game_scene_has_vehicle_art(prewarm_vehicles_, image)) continue;
      VehicleAssets va = load_vehicle_assets(install_dir_, main_mix_, unit_assets_.pal, name);
      if (!va.ok) continue;
      gf_vehicle_art_.push_back(std::move(va));
      // The pointer is taken from the stored element, since the local va has been moved from and
      // ends with this pass.
      prewarm_vehicles_.push_back(&gf_vehicle_art_.back());
    } else if (rules_.is_infantry(name)) {
      try {
        if (!unit_assets_.shps.contains(image)) {
          if (!tarrock) tarrock = main_mix_.open_nested("tarrock.mix");
          // The right side runs before the map entry is made, so a load that throws leaves no
          // empty sprite behind and a later call tries again.
          unit_assets_.shps[image] = load_unit_shp(*tarrock, image);
          if (!unit_assets_.anims.contains(image)) unit_assets_.anims[image] = anim_from_art(art_, image);
          world_.set_anim(image, unit_assets_.anims[image]);
        } else if (const auto it = unit_assets_.anims.find(image); it != unit_assets_.anims.end()) {
          // The sprite was already there, but the world still has to be given the animation for
          // this image.
          world_.set_anim(image, it->second);
        }
      } catch (const std::exception& e) {
        SDL_Log("[gF] start infantry %s art unavailable (%s)", name.c_str(), e.what());
      }
    }
  }
}

void GameScene::load_unloading_classes() {
  const std::vector<const VehicleAssets*> list = prewarm_vehicles_;
  for (const VehicleAssets* va : list) {
    if (!va || !va->ok) continue;
    const std::string& image = va->combat.image;
    if (g_unloading_class.contains(image)) continue;
    const std::string cls = game_scene_roster_value(rules_ini_.get(image, "UnloadingClass"));
    if (cls.empty()) continue;
    unloading_art_.push_back(load_vehicle_assets(install_dir_, main_mix_, unit_assets_.pal, cls));
    const VehicleAssets& art = unloading_art_.back();
    // A failed load is stored as null, which still counts as present in the check above and is not
    // tried again.
    g_unloading_class[image] = art.ok ? &art : nullptr;
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[veh] %s UnloadingClass=%s ok=%d", image.c_str(), cls.c_str(),
                 art.ok ? 1 : 0);
  }
}

// Campaigns and slots out of range get the main player roster. Otherwise each call loads and
// appends a new roster without looking for an earlier one of the same slot, so callers should keep
// the returned reference.
UnitRoster& GameScene::load_extra_roster(int slot) {
  const SkirmishConfig config = config_;
  if (!config.campaign_map.empty() || slot < 0 || slot >= static_cast<int>(config.slots.size()))
    return player_roster_;
  const std::string country = rp_player_country(rules_, config.slots[std::size_t(slot)]);
  extra_rosters_.emplace_back(slot, load_player_unit_roster(install_dir_, main_mix_, unit_assets_, rules_, art_,
                                                            rules_ini_, country, config.tech_level, nullptr));
  UnitRoster& roster = extra_rosters_.back().second;
  // These pointers reach into the stored roster's own vector, so its vehicles must not be added to
  // or removed afterwards.
  for (const VehicleAssets& va : roster.vehicles) prewarm_vehicles_.push_back(&va);
  try {
    const qv7assets::MixFile tarrock = main_mix_.open_nested("tarrock.mix");
    for (const UnitTypeDef& u : roster.types) {
      // Flying units other than infantry need no sprite from this archive; infantry is looked up
      // even if it flies.
      if (u.kind != kUnitKindInfantry && rp_unit_flies(rules_, u.name, u.combat)) continue;
      const std::string& image = u.combat.image;
      if (unit_assets_.shps.contains(image)) continue;
      try {
        unit_assets_.shps[image] = load_unit_shp(tarrock, image);
        if (!unit_assets_.anims.contains(image)) unit_assets_.anims[image] = anim_from_art(art_, image);
      } catch (const std::exception&) {
        // The entry stays without a sprite; production does not need one.
      }
    }
  } catch (const std::exception&) {
    // Without the sprite archive the roster still serves production.
  }
  return roster;
}

}  // namespace qv7engine
