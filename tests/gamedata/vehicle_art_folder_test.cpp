// The vehicle voxel art, the miner and transport bundles loaded from the synthetic game
// folder, and what becomes of a bundle when a file is missing or damaged.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/house_colors.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"
#include "game/assets/vehicle_load_share.h"
#include "render/voxel_raster.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/log_lines.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/palettes.h"

namespace vehicle_art_folder_test {

using qv7engine::VehicleAssets;
using qv7fixtures::ScratchDir;
using qv7fixtures::has_line;
using qv7gamedata::ArchiveEdit;

// Nested archive path inside "qv7md.mix" that leads to the models. An empty list in the same place
// means the top level of the outer archive, which is where "rulesmd.ini" is read from.
const std::vector<std::string> kVoxelArchive = {"localmd.mix"};

// Compares raw bytes, so this relies on Palette being flat colour data: a pointer or padding in it
// would make equal colours compare unequal.
bool same_palette(const qv7assets::Palette& a, const qv7assets::Palette& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Exact comparison of size, drawing offset and pixels for each facing. The count is checked first,
// which keeps b[i] in range. Two empty sets count as the same, so a caller that wants proof of
// drawing must also check the size.
bool same_sprites(const qv7engine::FacingSet& a, const qv7engine::FacingSet& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].w != b[i].w || a[i].h != b[i].h || a[i].ox != b[i].ox || a[i].oy != b[i].oy ||
        a[i].rgba != b[i].rgba)
      return false;
  }
  return true;
}

// The unit palette the tests hand in: the tile palette, so that it differs from "anim.pal".
qv7assets::Palette unit_palette() { return qv7gamedata::terrain_palette(); }

// Art lookups go through process-wide state (install folder, art chain, asset file system, sprite
// expansion), while the loaders also take a folder as an argument. A test that builds a changed
// folder therefore calls use_folder() on it before load(), unless it means the two to differ.
class VehicleArtFolder : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override { use_folder(folder()); }
  void TearDown() override {
    // use_folder() left the chain null, so the pointer saved at construction goes back before the
    // file system is reset for the next test.
    qv7engine::g_art_chain = old_chain_;
    qv7engine::reset_asset_fs();
  }

  // Art lookups go to `install`; the loaders are handed `dir` as their game folder.
  void use_folder(const std::string& install) {
    qv7engine::set_install_dir(install);
    qv7engine::g_art_chain = nullptr;
    qv7engine::reset_asset_fs();
    qv7engine::reset_unit_shp_expansion();
  }

  // Writes a complete synthetic game folder and applies the edits in order. An edit lists the
  // archive file, the nested path in it, the members to remove and the members to put in:
  // {"qv7md.mix", kVoxelArchive, {"cmin.hva"}, {}} takes cmin.hva out of localmd.mix. The caller
  // holds the returned directory for as long as it loads from it.
  static std::unique_ptr<ScratchDir> variant(const std::vector<ArchiveEdit>& edits) {
    auto d = std::make_unique<ScratchDir>();
    qv7gamedata::write_game_folder(d->path());
    for (ArchiveEdit e : edits) {
      // Edits name their archive relative to the folder. The loop variable is a copy, so the
      // caller's list keeps the short name.
      e.file = d->path() + e.file;
      qv7gamedata::edit_archive(e);
    }
    return d;
  }

  // The rules with `lines` appended, which override what the folder says.
  static ArchiveEdit rules_with(const std::string& dir, const std::string& lines) {
    std::vector<uint8_t> text = qv7gamedata::read_member(dir + "qv7md.mix", {}, "rulesmd.ini");
    // Keeps the first appended section header off the last line of the file, should that line have
    // no newline of its own. The edit then replaces the whole member with the longer text.
    text.push_back('\n');
    text.insert(text.end(), lines.begin(), lines.end());
    return {"qv7md.mix", {}, {}, {{"rulesmd.ini", text}}};
  }

  // Loads one type with the log captured around the loader call alone, so opening the main archive
  // beforehand adds nothing to it. `log` is overwritten, not appended to, which lets a test reuse
  // one string for several loads.
  static VehicleAssets load(const std::string& dir, const std::string& type, std::string* log = nullptr) {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + qv7engine::kBaseMainArchive);
    qv7fixtures::capture_log();
    VehicleAssets v = qv7engine::load_vehicle_assets(dir, main, unit_palette(), type);
    const std::string out = qv7fixtures::captured_log();
    if (log) *log = out;
    return v;
  }

  // Initialised when the fixture object is built, which is before SetUp() clears the chain.
  const qv7assets::TheaterChain* old_chain_ = qv7engine::g_art_chain;
};

TEST_F(VehicleArtFolder, TurretedTankLoadsEveryPartInBothHouseColourings) {
  std::string log;
  const VehicleAssets v = load(folder(), "HTNK", &log);
  ASSERT_TRUE(v.ok) << log;
  EXPECT_TRUE(has_line(log, "[vehicle] image=HTNK facings=32 hull=30x18x9 turret=yes barrel=yes "
                            "speed_cps=0.703125 rot=4"))
      << log;
  EXPECT_TRUE(v.has_turret);
  EXPECT_TRUE(v.has_barrel);
  EXPECT_TRUE(v.combat.vehicle);
  EXPECT_TRUE(v.combat.has_turret);
  EXPECT_EQ(v.combat.rot, 4);
  // 5 * 256 / 100 is 12.8, cut to 12, and 12 * 15 / 256 gives the 0.703125 of the log line.
  EXPECT_DOUBLE_EQ(v.combat.speed, 12 * 15 / 256.0);  // Speed=5: 12 leptons a frame
  EXPECT_EQ(v.combat.image, "HTNK");

  // PrimaryFireFLH=120,0,80 reaches the bundle and the four fire offsets of the profile.
  EXPECT_EQ(v.fire_flh, (std::array<std::int32_t, 3>{120, 0, 80}));
  // The unit table gives this tank just a primary weapon, yet the elite and secondary specs must
  // carry the offset too. The three numbers map to forward, lateral and height in that order.
  for (const qv7engine::ProjectileSpec* p : {&v.combat.primary_projectile, &v.combat.elite_projectile,
                                             &v.combat.secondary.projectile,
                                             &v.combat.elite_secondary.projectile}) {
    EXPECT_EQ(p->muzzle_forward, 120);
    EXPECT_EQ(p->muzzle_lateral, 0);
    EXPECT_EQ(p->muzzle_height, 80);
  }
  // The unit table sets neither TurretOffset nor ShadowIndex for this type, so these are the
  // defaults.
  EXPECT_EQ(v.turret_offset, 0);
  EXPECT_EQ(v.shadow_index, 0);
  EXPECT_EQ(v.hva_frames, 1);
  // SREF prints "[veh]" lines for its extra turrets and its several animation frames; a tank with
  // neither must print none.
  EXPECT_EQ(log.find("[veh] "), std::string::npos);

  // Element h is the model rendered in house h's fixed colours; house 1 keeps the palette.
  ASSERT_NE(v.src, nullptr);
  // The bundle keeps its parsed models, shading table and palette, which is enough to render the
  // facings again. The loop below does so and compares the result with what the loader produced.
  const VehicleAssets::VoxelSrc& src = *v.src;
  // The kept palette is the one handed in, before any house colours are applied.
  EXPECT_TRUE(same_palette(src.palette, unit_palette()));
  for (int h = 0; h < 2; ++h) {
    SCOPED_TRACE(h);
    const qv7assets::Palette pal = qv7engine::pal_for_house(unit_palette(), h);
    EXPECT_TRUE(same_sprites(*v.body[h],
                             qv7engine::build_facing_set(src.hull_vxl, src.hull_hva, 32, src.vpl, pal)));
    EXPECT_TRUE(same_sprites(*v.turret[h],
                             qv7engine::build_facing_set(src.turret_vxl, src.turret_hva, 32, src.vpl, pal)));
    EXPECT_TRUE(same_sprites(*v.barrel[h],
                             qv7engine::build_facing_set(src.barrel_vxl, src.barrel_hva, 32, src.vpl, pal)));
    // Two empty sets would pass the comparisons above, so the count and a non-zero width show that
    // something was drawn.
    EXPECT_EQ(v.body[h]->size(), 32u);
    EXPECT_GT((*v.body[h])[0].w, 0);
  }
  EXPECT_FALSE(same_sprites(*v.body[0], *v.body[1]));  // the hull's stripe is in the house ramp
  EXPECT_TRUE(src.extra_turrets.empty());
  EXPECT_FALSE(src.has_wo);
  EXPECT_TRUE(v.colour_sets.empty());
  EXPECT_EQ(v.shadows, nullptr);

  // The death explosion from the unit sprites, shown with "anim.pal".
  EXPECT_EQ(v.explosion, "BOOMSM");
  ASSERT_NE(v.explosion_shp, nullptr);
  EXPECT_GT(v.explosion_shp->frame_count(), 0);
  EXPECT_TRUE(same_palette(v.anim_palette, qv7gamedata::game_palette()));
}

// One build of a match loads each type once: while a share is open, asking again for the same
// folder, archive, palette and type hands out the first bundle's art without the painter's
// additions; other inputs and failures load anew, and after the share closes everything does.
TEST_F(VehicleArtFolder, AnOpenShareHandsOutTheFirstLoadOfEachType) {
  const std::string dir = folder();
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + qv7engine::kBaseMainArchive);
  // Loaded before the share opens, as the baseline for the comparisons below. Moved after the
  // share, it would itself become the first load.
  const VehicleAssets fresh = load(dir, "HTNK");
  ASSERT_TRUE(fresh.ok);
  // Unlike load(), which opens the main archive on each call, this passes the same `main` each
  // time, so that the archive stays an unchanged input while the palette or type varies.
  const auto loaded = [&](const std::string& type, const qv7assets::Palette& pal, std::string* log = nullptr) {
    qv7fixtures::capture_log();
    VehicleAssets v = qv7engine::load_vehicle_assets(dir, main, pal, type);
    const std::string out = qv7fixtures::captured_log();
    if (log) *log = out;
    return v;
  };

  // Constructing the share makes it the current one, with no further call; close() ends that
  // before the object goes out of scope.
  qv7engine::VehicleLoadShare share;
  EXPECT_EQ(qv7engine::VehicleLoadShare::current(), &share);
  VehicleAssets first = loaded("HTNK", unit_palette());
  ASSERT_TRUE(first.ok);
  // The share does not know of loads made before it opened, so this one reads the models anew.
  EXPECT_NE(first.src, fresh.src);
  // One entry is enough to make the map non-empty. Together with the shadows it would show up in
  // `again` if the share handed out the caller's changed bundle.
  first.colour_sets[12] = nullptr;  // what the painter adds on demand
  first.shadows = std::make_shared<qv7engine::FacingSet>();
  const VehicleAssets again = loaded("HTNK", unit_palette());
  EXPECT_EQ(again.src, first.src);  // not read again
  for (const VehicleAssets* v : {static_cast<const VehicleAssets*>(&first), &again}) {
    EXPECT_TRUE(v->ok);
    // This compares the pointers to the rendered sets, not pixels: rendered rings are reused even
    // between `fresh` and `first`, whose sources differ.
    EXPECT_EQ(v->body, fresh.body);  // the kept rings of the same models
    EXPECT_EQ(v->turret, fresh.turret);
    EXPECT_EQ(v->barrel, fresh.barrel);
    EXPECT_EQ(v->has_turret, fresh.has_turret);
    EXPECT_EQ(v->has_barrel, fresh.has_barrel);
    EXPECT_TRUE(v->combat == fresh.combat);
    EXPECT_EQ(v->fire_flh, fresh.fire_flh);
    EXPECT_EQ(v->turret_offset, fresh.turret_offset);
    EXPECT_EQ(v->hva_frames, fresh.hva_frames);
    EXPECT_EQ(v->explosion, fresh.explosion);
    ASSERT_NE(v->explosion_shp, nullptr);
    EXPECT_EQ(v->explosion_shp->frame_count(), fresh.explosion_shp->frame_count());
    EXPECT_TRUE(same_palette(v->anim_palette, fresh.anim_palette));
    EXPECT_EQ(v->shadow_index, fresh.shadow_index);
  }
  EXPECT_NE(again.explosion_shp, first.explosion_shp);  // its own copy
  EXPECT_TRUE(again.colour_sets.empty());
  EXPECT_EQ(again.shadows, nullptr);

  qv7assets::Palette other = unit_palette();
  // Flipping one bit changes the colour whatever its value was, so a single differing entry must
  // be enough to miss the shared bundle.
  other[20].r ^= 1;
  // Comparing addresses is sound here because `first` still holds its source, so a new one cannot
  // land at the same address.
  EXPECT_NE(loaded("HTNK", other).src, first.src);
  EXPECT_NE(loaded("MTNK", unit_palette()).src, first.src);
  // The second round must log the failure again, which shows that a failed load is not kept and
  // handed out silently.
  for (int i = 0; i < 2; ++i) {
    std::string log;
    EXPECT_FALSE(loaded("NOSUCH", unit_palette(), &log).ok);
    EXPECT_TRUE(has_line(log, "[vehicle] assets unavailable (hull vxl/hva missing (nosuch)); running infantry-only"))
        << log;
  }

  share.close();
  EXPECT_EQ(qv7engine::VehicleLoadShare::current(), nullptr);
  EXPECT_NE(loaded("HTNK", unit_palette()).src, first.src);
}

TEST_F(VehicleArtFolder, ExtraTurretsAnimationsAndArtSettings) {
  std::string log;
  const VehicleAssets sref = load(folder(), "SREF", &log);
  ASSERT_TRUE(sref.ok) << log;
  EXPECT_TRUE(has_line(log, "[veh] SREF turrets=3")) << log;
  EXPECT_TRUE(has_line(log, "[veh] SREF hva_frames=3 turret_offset=-12")) << log;
  // TurretCount=3 includes the turret the type already has, which leaves two extra ones.
  ASSERT_EQ(sref.src->extra_turrets.size(), 2u);
  for (const auto& [vxl, hva] : sref.src->extra_turrets) {
    EXPECT_EQ(vxl.sections.size(), 1u);
    EXPECT_EQ(hva.frame_count, 2);
  }
  EXPECT_EQ(sref.hva_frames, 3);  // the recoiling barrel; extra turrets do not count
  EXPECT_EQ(sref.turret_offset, -12);

  const VehicleAssets apoc = load(folder(), "APOC", &log);
  ASSERT_TRUE(apoc.ok) << log;
  EXPECT_EQ(apoc.shadow_index, 1);
  // ShadowIndex=1 counts from zero and names the second section, so the hull needs at least two
  // for it to be in range.
  EXPECT_EQ(apoc.src->hull_vxl.sections.size(), 2u);

  // The carrier's alternate hull, for when its craft are out.
  const VehicleAssets carrier = load(folder(), "CARRIER", &log);
  ASSERT_TRUE(carrier.ok) << log;
  // The unit table sets NoSpawnAlt=yes for this type.
  EXPECT_TRUE(carrier.src->has_wo);
  EXPECT_FALSE(carrier.src->wo_vxl.sections.empty());
  EXPECT_FALSE(carrier.has_turret);
  // A missing part is an empty set behind a valid pointer, not a null pointer, so it can be
  // dereferenced without a check.
  EXPECT_TRUE(carrier.turret[0]->empty());
  EXPECT_TRUE(has_line(log, "[vehicle] image=CARRIER facings=32 hull=32x18x10 turret=no barrel=no "
                            "speed_cps=0.585938 rot=3"))
      << log;
}

TEST_F(VehicleArtFolder, TypesWithoutModelsComeBackNotOk) {
  // E1 is a known type without a voxel hull and NOSUCH is not in the rules at all; both must end
  // in the same message.
  for (const char* type : {"E1", "NOSUCH"}) {
    SCOPED_TRACE(type);
    std::string log;
    const VehicleAssets v = load(folder(), type, &log);
    EXPECT_FALSE(v.ok);
    // The message names the model in lower case, while combat.image below keeps the spelling that
    // was asked for.
    const std::string lower = qv7engine::to_lower(type);
    EXPECT_TRUE(has_line(log, "[vehicle] assets unavailable (hull vxl/hva missing (" + lower +
                                  ")); running infantry-only"))
        << log;
    EXPECT_EQ(v.combat.image, type);  // the profile was set before the hull was looked for
    EXPECT_EQ(v.src, nullptr);
    EXPECT_TRUE(v.body[0]->empty());
  }
}

TEST_F(VehicleArtFolder, ModelsOutsideTheArtChainComeFromTheArchivesInOrder) {
  // Another model of the same name in the base "local.mix": the art chain (which lists the
  // expansion's "localmd.mix" first) finds the expansion's, the two archives alone the base's.
  std::vector<uint8_t> small_vxl = qv7gamedata::read_member(folder() + "qv7md.mix", kVoxelArchive,
                                                            "sreftur1.vxl");
  std::vector<uint8_t> small_hva = qv7gamedata::read_member(folder() + "qv7md.mix", kVoxelArchive,
                                                            "sreftur1.hva");
  const auto d =
      variant({{"qv7.mix", {"local.mix"}, {}, {{"mtnk.vxl", small_vxl}, {"mtnk.hva", small_hva}}}});
  use_folder(d->path());
  std::string log;
  load(d->path(), "MTNK", &log);
  EXPECT_TRUE(has_line(log, "[vehicle] image=MTNK facings=32 hull=30x18x9 turret=yes barrel=yes "
                            "speed_cps=0.996094 rot=5"))
      << log;

  // With an empty install folder the art chain has nothing to offer, so the loader falls back to
  // the archives of the folder it was handed, where the base model now wins.
  const ScratchDir empty;
  use_folder(empty.path());
  load(d->path(), "MTNK", &log);
  EXPECT_NE(log.find("[vehicle] image=MTNK facings=32 hull=8x6x4 "), std::string::npos) << log;
  // Nothing but the expansion holds the turret types' models.
  const VehicleAssets htnk = load(d->path(), "HTNK", &log);
  // The base archive has no HTNK, so this passes only if the fallback goes on to the expansion's
  // archive.
  EXPECT_TRUE(htnk.ok) << log;
  EXPECT_TRUE(htnk.has_barrel);
}

TEST_F(VehicleArtFolder, MissingPartsAreLeftOutMissingFilesFailTheBundle) {
  // The two removals concern different types, so one folder serves both halves of the test.
  const auto d = variant({{"qv7md.mix", kVoxelArchive, {"htnktur.vxl", "sreftur2.vxl"}, {}}});
  use_folder(d->path());
  std::string log;
  const VehicleAssets htnk = load(d->path(), "HTNK", &log);
  EXPECT_TRUE(htnk.ok) << log;
  EXPECT_TRUE(has_line(log, "[vehicle] htnk: no turret voxel, hull only")) << log;
  EXPECT_FALSE(htnk.has_turret);
  EXPECT_FALSE(htnk.has_barrel);  // not looked for without a turret
  // This flag follows Turret=yes in the rules and not the art found, so it can differ from
  // htnk.has_turret.
  EXPECT_TRUE(htnk.combat.has_turret);
  EXPECT_TRUE(htnk.turret[0]->empty() && htnk.turret[1]->empty() && htnk.barrel[0]->empty());
  EXPECT_EQ(htnk.body[1]->size(), 32u);

  // TurretCount=3 with the second extra turret missing keeps the first.
  const VehicleAssets sref = load(d->path(), "SREF", &log);
  EXPECT_TRUE(sref.ok) << log;
  EXPECT_EQ(sref.src->extra_turrets.size(), 1u);
  // The logged number counts the type's own turret plus the one extra that was found.
  EXPECT_TRUE(has_line(log, "[veh] SREF turrets=2")) << log;
}

TEST_F(VehicleArtFolder, FailuresOfTheWholeBundleNameTheirCause) {
  struct Case {
    ArchiveEdit edit;
    std::string cause;
  };
  // Present but unreadable: this reaches the model parser, where the other cases leave something
  // out.
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'};
  const std::vector<Case> cases = {
      {{"qv7.mix", {"local.mix"}, {"voxels.vpl"}, {}}, "voxels.vpl missing"},
      {{"qv7.mix", {"tarrock.mix"}, {"boomsm.shp"}, {}}, "BOOMSM.shp"},
      {{"qv7.mix", {}, {"cache.mix"}, {}}, "cache.mix"},
      {{"qv7.mix", {}, {"local.mix"}, {}}, "local.mix"},
      {{"qv7md.mix", kVoxelArchive, {}, {{"mtnk.vxl", junk}}}, "vxl: "},
      {{"qv7md.mix", {}, {"artmd.ini"}, {}}, "artmd.ini"},
  };
  // Each case gets a new folder with one edit, so the cause in the log can come from that edit
  // alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    const auto d = variant({c.edit});
    use_folder(d->path());
    std::string log;
    const VehicleAssets v = load(d->path(), "MTNK", &log);
    EXPECT_FALSE(v.ok);
    const size_t at = log.find("[vehicle] assets unavailable (");
    // Must stop the test here, since substr() below throws when the position is npos.
    ASSERT_NE(at, std::string::npos) << log;
    // Cuts out the single line. If the log ends without a newline, the length is huge and substr()
    // takes the rest.
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(line.find(c.cause), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("); running infantry-only")) << line;
  }
}

TEST_F(VehicleArtFolder, SpeedsAndTheUnexplodedType) {
  // Speed is turned into whole leptons as Speed * 256 / 100, held between 0 and 255. 99 gives 253;
  // 100 would give 256 and is held at 255, the same as 250; 50 gives 128; -3 gives 0.
  const auto d = variant({rules_with(folder(),
                                     "[HTNK]\nSpeed=99\n[MTNK]\nSpeed=100\n[APOC]\nSpeed=250\n"
                                     "[HTK]\nSpeed=50\n[FV]\nSpeed=0\n[SREF]\nSpeed=-3\n")});
  use_folder(d->path());
  // These are leptons * 15 / 256, for example 255 * 15 / 256 = 14.94140625 and 128 * 15 / 256 =
  // 7.5. Each value is exact in a double.
  const std::vector<std::pair<const char*, double>> speeds = {
      {"HTNK", 14.82421875}, {"MTNK", 14.94140625}, {"APOC", 14.94140625},
      {"HTK", 7.5},          {"FV", 0.0},           {"SREF", 0.0}};
  for (const auto& [type, cps] : speeds) {
    SCOPED_TRACE(type);
    const VehicleAssets v = load(d->path(), type);
    ASSERT_TRUE(v.ok);
    EXPECT_DOUBLE_EQ(v.combat.speed, cps);
  }

  // A type without Explosion= keeps the unit palette and has no explosion sprite.
  std::vector<uint8_t> rules = qv7gamedata::read_member(folder() + "qv7md.mix", {}, "rulesmd.ini");
  std::string text(rules.begin(), rules.end());
  const size_t section = text.find("[MTNK]");
  const size_t key = text.find("Explosion=BOOMSM\n", section);
  // The search runs on past the end of the section, so this makes sure the key belongs to MTNK and
  // not to a later type. A key that is not found is npos and fails here too.
  ASSERT_LT(key, text.find("\n[", section + 1));
  // 17 is the length of "Explosion=BOOMSM" with its newline.
  text.erase(key, 17);
  const auto quiet = variant({{"qv7md.mix", {}, {}, {{"rulesmd.ini", {text.begin(), text.end()}}}}});
  use_folder(quiet->path());
  const VehicleAssets v = load(quiet->path(), "MTNK");
  ASSERT_TRUE(v.ok);
  EXPECT_TRUE(v.explosion.empty());
  EXPECT_EQ(v.explosion_shp, nullptr);
  EXPECT_TRUE(same_palette(v.anim_palette, unit_palette()));
}

TEST_F(VehicleArtFolder, MinersTakeTheirStorageFromTheCallersRules) {
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
  // The folder's own rules say 40 and 20. HARV gets 7 to show which rules are read, and CMIN gets
  // 0 to show that zero counts as not set.
  const qv7assets::Ini ini = qv7assets::Ini::parse("[HARV]\nStorage=7\n[CMIN]\nStorage=0\n");
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  qv7fixtures::capture_log();
  const qv7engine::MinerAssets m = qv7engine::load_miner_assets(folder(), main, unit_palette(), rules);
  std::string log = qv7fixtures::captured_log();
  EXPECT_TRUE(m.harv.ok);
  EXPECT_TRUE(m.cmin.ok);
  EXPECT_EQ(m.harv.combat.image, "HARV");
  EXPECT_EQ(m.cmin.combat.image, "CMIN");
  EXPECT_EQ(m.harv_storage, 7);
  // The default for this miner, the same number that results below when the key is absent.
  EXPECT_EQ(m.cmin_storage, 20);
  EXPECT_TRUE(has_line(log, "[miner] harv ok=y storage=7 cmin ok=y storage=20")) << log;

  // No Storage= for either: 40 and 20; a failed miner says n.
  const auto d = variant({{"qv7md.mix", kVoxelArchive, {"cmin.hva"}, {}}});
  use_folder(d->path());
  const qv7assets::MixFile main2 = qv7assets::MixFile::open_path(d->path() + qv7engine::kBaseMainArchive);
  qv7fixtures::capture_log();
  const qv7engine::MinerAssets bare =
      qv7engine::load_miner_assets(d->path(), main2, unit_palette(), qv7assets::Rules());
  log = qv7fixtures::captured_log();
  EXPECT_EQ(bare.harv_storage, 40);
  // Storage is filled in even for the miner whose art failed to load.
  EXPECT_EQ(bare.cmin_storage, 20);
  EXPECT_FALSE(bare.cmin.ok);
  EXPECT_TRUE(has_line(log, "[miner] harv ok=y storage=40 cmin ok=n storage=20")) << log;
}

TEST_F(VehicleArtFolder, TheTransportIsTheFirstCandidateThatCarries) {
  // Captures the log around one transport load, as load() does for a single vehicle, and replaces
  // the caller's string.
  const auto transport = [](const std::string& dir, std::string& log) {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + qv7engine::kBaseMainArchive);
    qv7fixtures::capture_log();
    qv7engine::TransportAssets t = qv7engine::load_transport_assets(dir, main, unit_palette());
    log = qv7fixtures::captured_log();
    return t;
  };
  std::string log;
  const qv7engine::TransportAssets htk = transport(folder(), log);
  EXPECT_TRUE(htk.available);
  EXPECT_EQ(htk.id, "HTK");
  EXPECT_TRUE(htk.art.ok);
  EXPECT_EQ(htk.art.combat.image, "HTK");
  EXPECT_TRUE(has_line(log, "[transport] id=HTK passengers=5 size_limit=1 size=1")) << log;
  EXPECT_EQ(log.find("image=FV "), std::string::npos);  // the second candidate is not loaded

  // The art of HTK stays intact here; having no room for passengers is what passes the choice on
  // to FV.
  const auto empty_htk = variant({rules_with(folder(), "[HTK]\nPassengers=0\n")});
  use_folder(empty_htk->path());
  const qv7engine::TransportAssets fv = transport(empty_htk->path(), log);
  EXPECT_TRUE(fv.available);
  EXPECT_EQ(fv.id, "FV");
  EXPECT_TRUE(has_line(log, "[transport] id=FV passengers=1 size_limit=1 size=1")) << log;

  // Two edits of the same outer archive, applied one after the other: HTK drops out through its
  // rules and FV through its missing hull.
  const auto neither = variant({rules_with(folder(), "[HTK]\nPassengers=0\n"),
                                {"qv7md.mix", kVoxelArchive, {"fv.vxl"}, {}}});
  use_folder(neither->path());
  const qv7engine::TransportAssets none = transport(neither->path(), log);
  EXPECT_FALSE(none.available);
  // With no candidate left the result stays empty, so callers test `available` before they use the
  // id or the art.
  EXPECT_TRUE(none.id.empty());
  EXPECT_FALSE(none.art.ok);
  EXPECT_TRUE(has_line(log, "[transport] unavailable (HTK and FV art both missing); cargo gestures "
                            "degrade to no-ops"))
      << log;
}

}  // namespace vehicle_art_folder_test
