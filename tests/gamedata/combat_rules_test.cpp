// The combat content of the game folder's rules and art, read back from the folder's archive
// through the project's rules and art views: weapons of every kind a fight uses, their
// projectiles and warheads, the defences, the garrison and its occupiers, and the infantry
// sequences every sprite is drawn for.

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/shp.h"
#include "engine/world/inf_anim.h"
#include "tests/gamedata/frames.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/roster.h"

namespace combat_rules_test {

using namespace qv7gamedata;

// Copies an archive member out as text. A missing member throws with its name, so a wrong archive
// shows up as that and not as a null entry read below or as empty rules.
std::string member_text(const qv7assets::MixFile& mix, std::string_view name) {
  const qv7assets::MixEntry* e = mix.find(name);
  if (!e) throw std::runtime_error("missing " + std::string(name));
  const std::vector<uint8_t> b = mix.read(*e);
  return {b.begin(), b.end()};
}

// The parsed INI files and the main archive are loaded once and shared by the whole suite; the
// rules and art views are built anew for each test from the shared INI files. Tests only read the
// shared objects, so their order does not matter.
class CombatRules : public ::testing::Test {
 protected:
  // Both INI files come out of the md archive, which is needed only here; the main archive stays
  // open because the sequence test reads sprites from it.
  static void SetUpTestSuite() {
    const qv7assets::MixFile md = qv7assets::MixFile::open_bytes(game_folder_file("qv7md.mix"));
    rules_ini_ = new qv7assets::Ini(qv7assets::Ini::parse(member_text(md, "rulesmd.ini")));
    art_ini_ = new qv7assets::Ini(qv7assets::Ini::parse(member_text(md, "artmd.ini")));
    main_ = new qv7assets::MixFile(qv7assets::MixFile::open_bytes(game_folder_file("qv7.mix")));
  }
  static void TearDownTestSuite() {
    delete main_;
    delete art_ini_;
    delete rules_ini_;
  }

  // Dereferences the shared INI pointers, which works because googletest runs SetUpTestSuite
  // before it constructs the first fixture.
  CombatRules() : rules_(qv7assets::Rules::load(*rules_ini_)), art_(qv7assets::Art::load(*art_ini_)) {}

  // An absent key reads as an empty string, which is how the tables below express a slot without a
  // weapon.
  std::string weapon_of(std::string_view type, std::string_view key) const {
    return rules_.section_string(type, key, "");
  }
  std::string projectile_of(std::string_view weapon) const { return rules_.weapon_projectile(weapon); }
  // The fallback is the value an absent key takes. Expecting the opposite of the fallback
  // therefore proves that the key is written, while expecting the fallback itself also passes when
  // the key is left out.
  bool flag(std::string_view section, std::string_view key, bool fallback) const {
    return rules_.section_flag(section, key, fallback);
  }

  // Owned by the suite: set in SetUpTestSuite, deleted in TearDownTestSuite, and valid only
  // between the two.
  static qv7assets::Ini* rules_ini_;
  static qv7assets::Ini* art_ini_;
  static qv7assets::MixFile* main_;
  qv7assets::Rules rules_;
  qv7assets::Art art_;
};
qv7assets::Ini* CombatRules::rules_ini_ = nullptr;
qv7assets::Ini* CombatRules::art_ini_ = nullptr;
qv7assets::MixFile* CombatRules::main_ = nullptr;

// Each weapon slot of the types with a combat role names a weapon that the rules describe.
TEST_F(CombatRules, TypesNameTheirWeaponsBySlot) {
  // An empty weapon says that the slot must name nothing, as for FLAKT's OccupyWeapon.
  struct Row {
    const char* type;
    const char* key;
    const char* weapon;
  };
  const Row rows[] = {
      {"E1", "Primary", "Carbine"},          {"E1", "ElitePrimary", "CarbineE"},
      {"E1", "OccupyWeapon", "GarrisonRifle"}, {"E1", "EliteOccupyWeapon", "GarrisonRifleE"},
      {"E2", "OccupyWeapon", "GarrisonRifle"}, {"E2", "EliteOccupyWeapon", "GarrisonRifleE"},
      {"FLAKT", "Primary", "FlakLob"},       {"FLAKT", "Secondary", "FlakSky"},
      {"FLAKT", "ElitePrimary", "FlakLobE"}, {"FLAKT", "EliteSecondary", "FlakSkyE"},
      {"FLAKT", "OccupyWeapon", ""},         {"APOC", "Primary", "TwinCannon"},
      {"APOC", "Secondary", "SpikeMissile"},  {"GAPILL", "Primary", "RapidGun"},
      {"ATESLA", "Primary", "PrismShot"},    {"ATESLA", "Secondary", "PrismSupport"},
      {"GTGCAN", "Primary", "LobShell"},     {"NASAM", "Primary", "SamMissile"},
      {"NAFLAK", "Primary", "FlakGun"},      {"TESLA", "Primary", "ArcGun"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.type) + " " + r.key);
    EXPECT_EQ(weapon_of(r.type, r.key), r.weapon);
    // A row without a weapon has no section to look up, so the description checks apply to named
    // weapons only.
    if (*r.weapon) {
      EXPECT_FALSE(rules_.weapon_warhead(r.weapon).empty());
      EXPECT_GT(rules_.weapon_range(r.weapon), 0.0);
      // The warhead needs one verses entry per armour; a shorter or longer list would no longer
      // line up with armours().
      EXPECT_EQ(rules_.verses(rules_.weapon_warhead(r.weapon)).size(), armours().size());
    }
  }
  // The typed accessor must agree with the raw Primary key that the table reads.
  EXPECT_EQ(rules_.primary("FLAKT"), "FlakLob");
}

TEST_F(CombatRules, WeaponNumbers) {
  struct Row {
    const char* weapon;
    int damage, rof;
    double range;
    const char* warhead;
    const char* projectile;
    double burst, minimum_range;
  };
  const Row rows[] = {
      {"RapidGun", 12, 30, 5.0, "SA", "Invisible", 3, 0},
      {"TwinCannon", 80, 60, 6.0, "AP", "Shell", 2, 0},
      {"SpikeMissile", 50, 60, 7.0, "AP", "SkyDart", 2, 0},
      {"LobShell", 150, 100, 12.0, "Blast", "Lob", 1, 3},
      {"FlakSky", 30, 25, 7.0, "Flak", "FlakBurst", 1, 0},
      {"FlakSkyE", 40, 20, 7.5, "Flak", "FlakBurst", 1, 0},
      {"CarbineE", 20, 15, 5.5, "SA", "Invisible", 1, 0},
      {"GarrisonRifle", 20, 30, 6.0, "SA", "Invisible", 1, 0},
      {"PrismShot", 100, 90, 7.5, "Prism", "Invisible", 1, 0},
      {"PrismSupport", 0, 60, 8.0, "Prism", "Invisible", 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.weapon);
    EXPECT_EQ(rules_.weapon_damage(r.weapon), r.damage);
    EXPECT_EQ(rules_.weapon_rof(r.weapon), r.rof);
    EXPECT_DOUBLE_EQ(rules_.weapon_range(r.weapon), r.range);
    EXPECT_EQ(rules_.weapon_warhead(r.weapon), r.warhead);
    EXPECT_EQ(projectile_of(r.weapon), r.projectile);
    // The fallbacks 1 and 0 let ordinary weapons omit both keys. RapidGun's burst of 3 and
    // LobShell's minimum range of 3 pass only if they are written.
    EXPECT_DOUBLE_EQ(rules_.section_double(r.weapon, "Burst", 1.0), r.burst);
    EXPECT_DOUBLE_EQ(rules_.section_double(r.weapon, "MinimumRange", 0.0), r.minimum_range);
  }
}

TEST_F(CombatRules, ProjectileFlags) {
  struct Row {
    const char* projectile;
    bool aa, ag, arcing, inaccurate, airburst, flak_scatter, inviso;
    double rot;
  };
  const Row rows[] = {
      {"Invisible", false, true, false, false, false, false, true, 0},
      {"Shell", false, true, false, false, false, false, false, 0},
      {"Lob", false, true, true, true, false, false, false, 0},
      {"FlakBurst", true, true, false, true, true, true, false, 0},
      {"SkyDart", true, false, false, false, false, false, false, 20},
      {"Dart", false, true, false, false, false, false, false, 12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.projectile);
    // Without this check a missing section would read as all fallbacks, and the Shell row, which
    // equals every fallback used below, would pass for a projectile that does not exist.
    ASSERT_TRUE(rules_ini_->has(r.projectile));
    EXPECT_EQ(flag(r.projectile, "AA", false), r.aa);
    // AG is the one flag here that falls back to true, so SkyDart has to switch it off explicitly
    // to be a projectile for the air alone.
    EXPECT_EQ(flag(r.projectile, "AG", true), r.ag);
    EXPECT_EQ(flag(r.projectile, "Arcing", false), r.arcing);
    EXPECT_EQ(flag(r.projectile, "Inaccurate", false), r.inaccurate);
    EXPECT_EQ(flag(r.projectile, "Airburst", false), r.airburst);
    EXPECT_EQ(flag(r.projectile, "FlakScatter", false), r.flak_scatter);
    EXPECT_EQ(flag(r.projectile, "Inviso", false), r.inviso);
    EXPECT_DOUBLE_EQ(rules_.section_double(r.projectile, "ROT", 0.0), r.rot);
  }
  // The flak's shards: a weapon of their own, three to a burst.
  EXPECT_EQ(rules_.section_string("FlakBurst", "ShrapnelWeapon", ""), "FlakShard");
  // The count is kept on the projectile, while damage and range belong to the shard weapon it
  // names: three shards of 10 damage each.
  EXPECT_DOUBLE_EQ(rules_.section_double("FlakBurst", "ShrapnelCount", 0.0), 3.0);
  EXPECT_EQ(rules_.weapon_damage("FlakShard"), 10);
  EXPECT_DOUBLE_EQ(rules_.weapon_range("FlakShard"), 1.5);
  EXPECT_EQ(rules_.verses(rules_.weapon_warhead("FlakShard")).size(), armours().size());
}

TEST_F(CombatRules, WarheadSpreadFallOffAndAllies) {
  struct Row {
    const char* warhead;
    double cell_spread, percent_at_max;
    bool affects_allies;
  };
  const Row rows[] = {
      {"SA", 0, 1, true},       {"HE", .5, 1, true},      {"Blast", 1.5, .25, true},
      {"Flak", .5, .5, false},  {"Prism", 0, 1, false},   {"NUKE", 4, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.warhead);
    // The SA row equals all three fallbacks and so passes with its keys left out; Flak and Prism
    // must write AffectsAllies to turn it off.
    EXPECT_DOUBLE_EQ(rules_.section_double(r.warhead, "CellSpread", 0.0), r.cell_spread);
    EXPECT_DOUBLE_EQ(rules_.section_double(r.warhead, "PercentAtMax", 1.0), r.percent_at_max);
    EXPECT_EQ(flag(r.warhead, "AffectsAllies", true), r.affects_allies);
    EXPECT_EQ(rules_.verses(r.warhead).size(), armours().size());
  }
  // The flak barely scratches infantry but tears into the flak armour of aircraft crews.
  EXPECT_EQ(rules_.verses("Flak")[0], 25);
  EXPECT_EQ(rules_.verses("Flak")[1], 100);
}

// The anti-air defence reaches only aircraft; the flak nest and the siege tank's missiles reach
// them as well as the ground.
TEST_F(CombatRules, AntiAirWeapons) {
  // The lookup runs from type to weapon to projectile, since the AA and AG flags sit on the
  // projectile and not on the weapon.
  EXPECT_TRUE(flag(projectile_of(rules_.primary("NASAM")), "AA", false));
  // With a fallback of true, this holds only if the projectile itself rules out ground targets.
  EXPECT_FALSE(flag(projectile_of(rules_.primary("NASAM")), "AG", true));
  EXPECT_TRUE(flag(projectile_of(rules_.primary("NAFLAK")), "AA", false));
  EXPECT_TRUE(flag(projectile_of(weapon_of("APOC", "Secondary")), "AA", false));
  EXPECT_TRUE(flag(projectile_of(weapon_of("FLAKT", "Secondary")), "AA", false));
  // FLAKT splits the work between its slots: the secondary takes aircraft, the primary does not.
  EXPECT_FALSE(flag(projectile_of(rules_.primary("FLAKT")), "AA", false));
}

TEST_F(CombatRules, PoweredDefencesDrainPower) {
  for (const char* id : {"TESLA", "ATESLA"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(flag(id, "Powered", false));
    // Power is signed, and a building that consumes it has a negative value.
    EXPECT_LT(rules_.power(id), 0);
    EXPECT_TRUE(rules_.is_buildcat_combat(id));
  }
  EXPECT_FALSE(flag("GAPILL", "Powered", false));
}

TEST_F(CombatRules, PrismSpireChargesAndItsNeighboursSupportIt) {
  EXPECT_EQ(rules_.general_string("PrismType", ""), "ATESLA");
  // None of the expected numbers is 0, the fallback, so a missing general key fails here.
  EXPECT_DOUBLE_EQ(rules_.general_double("PrismSupportModifier", 0), 150);
  EXPECT_DOUBLE_EQ(rules_.general_double("PrismSupportMax", 0), 8);
  EXPECT_DOUBLE_EQ(rules_.general_double("PrismSupportDelay", 0), 45);
  // The delay keys live in the art file under the type's image name, so the rules are asked for
  // that name first.
  const std::string image = rules_.image("ATESLA");
  // Compares the raw text: another spelling of the same flag would fail.
  EXPECT_EQ(art_ini_->get(image, "IsAnimDelayedFire"), "yes");
  EXPECT_EQ(art_ini_->get(image, "DelayedFireDelay"), "10");
  // Its secondary's range is how far support reaches: past the reach of its own beam.
  EXPECT_GT(rules_.weapon_range(weapon_of("ATESLA", "Secondary")),
            rules_.weapon_range(rules_.primary("ATESLA")));
  // Other defences fire at once.
  EXPECT_EQ(art_ini_->get("TESLA", "IsAnimDelayedFire"), "");
}

TEST_F(CombatRules, GarrisonAndItsOccupiers) {
  EXPECT_TRUE(flag("NABNKR", "CanBeOccupied", false));
  EXPECT_TRUE(flag("NABNKR", "CanOccupyFire", false));
  EXPECT_DOUBLE_EQ(rules_.section_double("NABNKR", "MaxNumberOccupants", 0), 5);
  for (const char* id : {"E1", "E2", "FLAKT", "GGI"}) {
    EXPECT_TRUE(flag(id, "Occupier", false)) << id;
    EXPECT_TRUE(rules_.is_infantry(id)) << id;
  }
  for (const char* id : {"DOG", "SHK", "ENGINEER"}) EXPECT_FALSE(flag(id, "Occupier", false)) << id;
  // From inside, the squads' garrison rifle outreaches their carbine.
  EXPECT_GT(rules_.weapon_range("GarrisonRifle"), rules_.weapon_range("Carbine"));
  // WeaponNumbers pins the plain garrison rifle at 20 damage, so the elite one must do more than
  // that.
  EXPECT_GT(rules_.weapon_damage("GarrisonRifleE"), rules_.weapon_damage("GarrisonRifle"));
}

// Every infantry type's sequence section names all the sequences the animation knows, and
// each lies inside the body frames of the type's sprite (the shadows follow them).
TEST_F(CombatRules, InfantrySequencesAreCompleteAndInsideTheSprites) {
  const qv7assets::MixFile sprites = main_->open_nested("tarrock.mix");
  // Counts the types actually checked; the bound after the loop keeps the test from passing on a
  // roster whose infantry has gone missing.
  int infantry = 0;
  for (const TypeDef& t : types()) {
    if (t.kind != Kind::Infantry) continue;
    ++infantry;
    SCOPED_TRACE(std::string(t.id));
    const std::string image = rules_.image(t.id);
    // The image's art section only names the sequence section; the frame numbers are in that
    // second section.
    const std::string seq = art_ini_->get(image, "Sequence");
    ASSERT_FALSE(seq.empty());
    std::string file(image);
    // The sprite is looked up under the lower-case image name plus .shp. The cast is needed
    // because tolower is undefined for negative char values.
    for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
    const qv7assets::MixEntry* e = sprites.find(file + ".shp");
    ASSERT_NE(e, nullptr);
    const int frames = qv7assets::ShpFile::load(sprites.read(*e)).frame_count();
    // Bodies fill the first half of the sprite and shadows the second, which is why the bound on
    // each sequence below is half the frame count.
    EXPECT_EQ(frames, 2 * kInfBodyFrames);
    for (int n = 0; n < qv7engine::kInfSequenceCount; ++n) {
      const std::string key(qv7engine::inf_seq_name(n));
      SCOPED_TRACE(key);
      // Checked in the sequence section directly, before entry() reads the same key starting from
      // the image, so that the numbers below stand for a written entry.
      ASSERT_FALSE(art_ini_->get(seq, key).empty());
      const qv7assets::ArtSequence s = art_.entry(image, key);
      // The last frame used by the last facing. A stride of 0 means one set of frames for all
      // facings: Idle1, 150,4,0,S, ends at 150 + 0 + 4 - 1 = 153.
      const int last = s.start + (s.stride > 0 ? (kInfFacings - 1) * s.stride : 0) + s.count - 1;
      EXPECT_GE(s.start, 0);
      EXPECT_LT(last, frames / 2);
    }
  }
  EXPECT_GT(infantry, 20);
}

// The shared sequence section: every body frame belongs to a sequence, the facing names of
// the sequences that turn the figure are compass points, and the sequences that share
// frames share them whole.
TEST_F(CombatRules, InfantrySequenceLayoutUsesEveryFrame) {
  // One slot per body frame, pointing to the first sequence in the table that claims it; a slot
  // still null at the end is a frame nobody uses.
  std::vector<const InfSeq*> owner(kInfBodyFrames, nullptr);
  for (const InfSeq& s : kInfSequences)
    for (int f = 0; f < (s.stride > 0 ? kInfFacings : 1); ++f)
      for (int k = 0; k < s.count; ++k) {
        // Facings lie stride frames apart and steps follow one another: for Walk, 8,6,6, facing 2
        // and step 3 give 8 + 12 + 3 = 23.
        const int frame = s.start + f * s.stride + k;
        // Has to stop the test, because the frame indexes the owner table on the next line.
        ASSERT_LT(frame, kInfBodyFrames) << s.key;
        // A reference to the slot, so that the assignment below records the claim in the table
        // itself.
        const InfSeq*& o = owner[size_t(frame)];
        if (o) {
          // Sharing is allowed only between sequences with equal start, count, stride and pose; a
          // partial overlap would show one action's frames in another.
          EXPECT_TRUE(o->start == s.start && o->count == s.count && o->stride == s.stride &&
                      o->pose == s.pose)
              << s.key << " overlaps " << o->key << " at frame " << frame;
        }
        // The first claimant stays, and later ones are compared with it; as the comparison is
        // plain equality, all sharers of a frame then match each other too.
        if (!o) o = &s;
      }
  for (int i = 0; i < kInfBodyFrames; ++i) EXPECT_NE(owner[size_t(i)], nullptr) << "frame " << i;
  // Must hold before the loop below, which indexes the table by the engine's sequence numbers and
  // would run past the end of a shorter one.
  ASSERT_EQ(std::size(kInfSequences), size_t(qv7engine::kInfSequenceCount));
  for (int n = 0; n < qv7engine::kInfSequenceCount; ++n)
    EXPECT_EQ(qv7engine::inf_seq_name(n), kInfSequences[n].key);
  // The empty name stands for a sequence that gives no facing, such as Walk, whose line has three
  // fields and no fourth.
  const std::set<std::string> compass = {"", "N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (const InfSeq& s : kInfSequences) EXPECT_TRUE(compass.count(s.facing)) << s.key;
  // These literals pin the written form: start, count, stride and, where there is one, the facing
  // name.
  EXPECT_EQ(art_ini_->get("InfSeq", "Idle1"), "150,4,0,S");
  EXPECT_EQ(art_ini_->get("InfSeq", "Cheer"), "304,4,0,E");
  EXPECT_EQ(art_ini_->get("InfSeq", "Walk"), "8,6,6");
  // Up and Down are a pair that shares its frames whole, so their lines must be identical.
  EXPECT_EQ(art_ini_->get("InfSeq", "Up"), art_ini_->get("InfSeq", "Down"));
}

}  // namespace combat_rules_test
