/*
 * Gathers what the two starting infantry types need to be drawn and to fight. The rules are read
 * first, because they give the image name under which each type's sprite and animation set are
 * then looked up and stored. Sprites go through load_unit_shp, with a nested archive of the main
 * one as its fallback. No error is caught here, so a caller gets either a full UnitAssets or the
 * exception.
 */
#include "game/assets/unit_assets.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

#include "app/deferred_scene.h"
#include "app/game_file_error.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/startup_load.h"

namespace qv7engine {

namespace {

constexpr const char* kUnitLoadStage = "INFANTRY ART";

SeqEntry seq_entry(const qv7assets::Art& art, std::string_view image, std::string_view key) {
  // The braces fill SeqEntry by position, so its fields must keep the order start, count, facing
  // stride.
  const qv7assets::ArtSequence s = art.entry(image, key);
  return {s.start, s.count, s.stride};
}

}  // namespace

UnitAnimSeq anim_from_art(const qv7assets::Art& art, std::string_view image) {
  UnitAnimSeq seq;
  seq.ready = seq_entry(art, image, "Ready");
  seq.walk = seq_entry(art, image, "Walk");
  seq.fire_up = seq_entry(art, image, "FireUp");
  seq.die1 = seq_entry(art, image, "Die1");
  // The image is printed by length, because a string_view need not end in a null.
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[anim] image=%.*s fireup=%d,%d,%d die1=%d,%d", int(image.size()),
               image.data(), seq.fire_up.start, seq.fire_up.count, seq.fire_up.facing_stride, seq.die1.start,
               seq.die1.count);
  return seq;
}

UnitAssets load_unit_assets(const std::string& data_dir, const qv7assets::MixFile& main_archive) {
  load_progress(kUnitLoadStage);
  const qv7assets::Ini rules_ini = load_ini_from_qv7md(data_dir, kBundleRulesName);
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  ResolvedUnit e1 = resolve_combat_unit(rules, "E1");
  ResolvedUnit e2 = resolve_combat_unit(rules, "E2");
  const qv7assets::MixFile sprites = main_archive.open_nested(kUnitSpriteArchive);

  UnitAssets out;
  // When both types share an image, the first sprite and set stay.
  out.shps.try_emplace(e1.combat.image, load_unit_shp(sprites, e1.combat.image));
  // The sprite is loaded before try_emplace looks at the key, so a shared image is decoded twice
  // and the second copy dropped.
  out.shps.try_emplace(e2.combat.image, load_unit_shp(sprites, e2.combat.image));

  const qv7assets::MixFile cache = main_archive.open_nested(kUnitPaletteArchive);
  const qv7assets::MixEntry* pal = cache.find(art_chain()->unit_pal);
  if (!pal)
    throw GameFileError(kBaseMainArchive, std::string("unit palette not found in ") + kBaseMainArchive + "/" +
                                              kUnitPaletteArchive);
  out.pal = qv7assets::Palette::load(cache.read(*pal));

  const qv7assets::Ini art_ini = load_ini_from_qv7md(data_dir, kArtIniName);
  const qv7assets::Art art = qv7assets::Art::load(art_ini);
  out.anims.try_emplace(e1.combat.image, anim_from_art(art, e1.combat.image));
  out.anims.try_emplace(e2.combat.image, anim_from_art(art, e2.combat.image));

  // Moved last, since the lookups above still read the image names out of e1 and e2.
  out.e1 = std::move(e1);
  out.e2 = std::move(e2);
  return out;
}

}  // namespace qv7engine
