// The presentation object's own decisions: colour keys, the radar gate, report picks, weapon
// choice and the voice a selection or order gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/map.h"
#include "engine/world/capture.h"
#include "engine/world/world.h"
#include "game/presentation/audio_system.h"
#include "game/assets/building_assets.h"
#include "game/paint/shroud_pass.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/render/sprite_fixture.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"

namespace qv7engine {
namespace presentation_test {

// Drives Presentation objects directly and judges them by return values, their members and the
// lines they leave in the global g_pres_log. Tests that need units share a fixture that owns a
// World, an AudioSystem and an Ini, with p_ pointing at the last two, so rules or voices filled in
// by a test reach p_ without further wiring. Such a test starts from an empty log, calls one
// Presentation step and compares the sound lines. The log, its switch and the local house are
// globals, so the fixture sets them up again for each test.
std::vector<int> pres_rgb(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

// Components outside 0 to 255 are clamped, so 300 becomes 255 and -5 becomes 0. Fewer than three
// components give the whole fallback, not a mix of read and default values. Spaces around a number
// and the text from a semicolon on are ignored.
TEST(PresentationSetup, ColourKeys) {
  const SDL_Color fallback{128, 200, 255, 255};
  EXPECT_EQ(pres_rgb(pres_parse_color("300,-5,7", fallback)), (std::vector<int>{255, 0, 7, 255}));
  EXPECT_EQ(pres_rgb(pres_parse_color("10,20", fallback)), (std::vector<int>{128, 200, 255, 255}));
  EXPECT_EQ(pres_rgb(pres_parse_color(" 400 , 2 ,3 ; tail", fallback)), (std::vector<int>{255, 2, 3, 255}));
  EXPECT_EQ(pres_rgb(pres_parse_color("", fallback)), (std::vector<int>{128, 200, 255, 255}));
}

// The calls share one Presentation and their order matters, because an accepted event is what
// later ones are measured against. The limit is exclusive: 18 - 10 = 8 cells passes.
TEST(PresentationRadar, TheGateRefusesRepeatsNearby) {
  Presentation p;
  EXPECT_TRUE(p.radar_event(4, 10, 10));
  EXPECT_FALSE(p.radar_event(4, 15, 10));  // 5 cells: within 8
  EXPECT_TRUE(p.radar_event(4, 18, 10));   // 8 cells
  EXPECT_TRUE(p.radar_event(1, 10, 10));   // kind 1 is never suppressed
  EXPECT_TRUE(p.radar_event(1, 10, 10));
  // The accepted events lie more than 8 cells from 0, 0, so it is the kind that is refused here,
  // not the place.
  EXPECT_FALSE(p.radar_event(17, 0, 0));
  // The next event is one cell from the first, so it can pass only because the gate forgets events
  // by frame.
  p.frame_ = 400;  // the first events have expired
  EXPECT_TRUE(p.radar_event(4, 11, 10));
}

// Picks follow a repeatable sequence held by the seed, so the expected entries depend on the
// number of earlier calls. A new Presentation for each group keeps one group's picks from shifting
// the next.
TEST(PresentationVoices, ReportPicksAndSplits) {
  Presentation p;
  EXPECT_EQ(p.pick_report("A,B,C"), "B");
  EXPECT_EQ(p.pick_report("A,B,C"), "C");
  Presentation q;
  EXPECT_EQ(q.pick_report("A,B"), "A");
  EXPECT_EQ(q.pick_report("A,B"), "A");
  Presentation r;
  // A list of one entry comes back as written, with its spaces and semicolon text, unlike the
  // entries w5_split returns.
  EXPECT_EQ(r.pick_report(" One ;x"), " One ;x");
  EXPECT_EQ(r.pick_report(",,"), "");
  EXPECT_EQ(r.report_seed_, 20903u);
  // The semicolon cuts only its own entry: "A;x" becomes A, and B and C after it survive. Entries
  // are trimmed and blank ones dropped.
  EXPECT_EQ(Presentation::w5_split("A;x, B ,,C,"), (std::vector<std::string>{"A", "B", "C"}));
}

// map_ must stay declared before world_, which is built from it, and audio_ and rules_ before p_,
// so that they outlive the object holding their addresses.
class PresentationUnits : public ::testing::Test {
 protected:
  PresentationUnits() {
    g_local_house = 0;
    p_.audio_system_ = &audio_;
    p_.rules_ini_ = &rules_;
    g_pres_log.clear();
    g_pres_log_on = true;
  }
  ~PresentationUnits() override {
    g_pres_log_on = false;
    g_pres_log.clear();
  }
  // Appends n units of the local house in a row along x. Indexes go on from the units already
  // there, but x starts at 0 again on each call.
  void units(int n, const char* type) {
    for (int i = 0; i < n; ++i) {
      Unit u;
      u.type_name = type;
      u.house = 0;
      u.pos_x = u.cell_x = i;
      world_.units_.push_back(u);
    }
  }
  // Keeps the sound lines only and cuts whatever stands before "sound ", so expectations do not
  // depend on the log's prefix.
  std::vector<std::string> voice_lines() const {
    std::vector<std::string> out;
    for (const std::string& l : g_pres_log)
      if (l.find(" sound ") != std::string::npos) out.push_back(l.substr(l.find("sound ")));
    return out;
  }

  qv7assets::MapFile map_;
  World world_{map_};
  qv7assets::Ini rules_;
  AudioSystem audio_;
  Presentation p_;
};

TEST_F(PresentationUnits, FiveUnitsSelectedAtOnceGiveOneVoice) {
  UnitVoices v;
  v.select = "Ready";
  v.loaded = true;
  audio_.voices["E1"] = v;
  units(5, "E1");
  // Unit 3 comes first on purpose: the queue key checked below shows that the first unit in
  // selection order speaks, not the one with the lowest index.
  p_.newly_selected_ = {3, 0, 1, 2, 4};
  InputActions a;
  a.select_ack = true;
  p_.unit_audio(world_, a);
  EXPECT_EQ(voice_lines(), (std::vector<std::string>{"sound Ready (select)"}));
  ASSERT_EQ(p_.voice_queue_.size(), 1u);
  EXPECT_EQ(p_.voice_queue_.begin()->first, 3);
}

TEST_F(PresentationUnits, OrderVoicesFallBack) {
  UnitVoices v;
  v.move = "Moving";
  v.enter = "Entering";
  v.special_attack = "Hah";
  v.loaded = true;
  audio_.voices["E1"] = v;
  units(1, "E1");
  p_.selected_ = {0};
  struct Case {
    int kind;
    const char* line;
  };
  // Capture borrows the enter voice, harvest the move voice, and the unknown kind 9 is treated as
  // a move order. The text in brackets still names capture and harvest as themselves.
  const Case cases[] = {{0, "sound Moving (move order)"},   {1, "sound Entering (enter order)"},
                        {2, "sound Entering (capture order)"}, {3, "sound Moving (harvest order)"},
                        {4, "sound Hah (special order)"},   {9, "sound Moving (move order)"}};
  for (const Case& c : cases) {
    g_pres_log.clear();
    InputActions a;
    a.order_ack = true;
    a.order_kind = c.kind;
    p_.unit_audio(world_, a);
    EXPECT_EQ(voice_lines(), (std::vector<std::string>{c.line})) << c.kind;
  }
  g_pres_log.clear();
  InputActions deploy;
  deploy.order_ack = true;
  deploy.order_kind = 5;  // no deploy voice and no fallback
  p_.unit_audio(world_, deploy);
  EXPECT_TRUE(voice_lines().empty());
}

// unit_audio compares each unit's power state with the one it remembered from the call before, so
// a sound needs a change between two calls, and the first call only records.
TEST_F(PresentationUnits, SwitchingOffAndOnIsHeardOnce) {
  UnitVoices v;
  v.select = "Ready";
  v.select_deactivated = "Asleep";
  v.activate_sound = "PowerUp";
  v.deactivate_sound = "PowerDown";
  v.loaded = true;
  audio_.voices["E1"] = v;
  units(1, "E1");
  p_.selected_ = {0};
  Unit& u = world_.units_[0];
  struct Step {
    bool off;
    bool alive;
    std::vector<std::string> lines;
  };
  // The last two steps go together: the unit dies while off and returns switched on, yet no
  // PowerUp is heard, so death must drop the remembered state.
  const Step steps[] = {{false, true, {}},
                        {true, true, {"sound PowerDown (deactivate)"}},
                        {true, true, {}},
                        {false, true, {"sound PowerUp (activate)"}},
                        {true, true, {"sound PowerDown (deactivate)"}},
                        {true, false, {}},
                        {false, true, {}}};
  int n = 0;
  for (const Step& s : steps) {
    g_pres_log.clear();
    unpowered(u) = s.off;
    u.alive = s.alive;
    p_.unit_audio(world_, InputActions{});
    EXPECT_EQ(voice_lines(), s.lines) << "step " << n++;
  }
  // Switching off and selecting in the same call gives both sounds, the switch first, and the
  // selection then uses the deactivated voice instead of "Ready".
  g_pres_log.clear();
  unpowered(u) = true;
  p_.newly_selected_ = {0};
  InputActions a;
  a.select_ack = true;
  p_.unit_audio(world_, a);
  EXPECT_EQ(voice_lines(), (std::vector<std::string>{"sound PowerDown (deactivate)", "sound Asleep (select)"}));
}

TEST_F(PresentationUnits, FiredWeaponChoice) {
  rules_ = qv7assets::Ini::parse(
      "[Multi]\nWeaponCount=3\nWeapon1=Gun1\nEliteWeapon1=Gun1E\n"
      "[Single]\nPrimary=Cannon\nSecondary=\nWeapon2=Second\n"
      "[Plain]\nWeapon1=OnlyOne\n");
  units(1, "Multi");
  units(1, "Single");
  units(1, "Plain");
  EXPECT_EQ(p_.fired_weapon(world_, world_.units_[0]), "Gun1");
  // The elite name needs the rank to be seen, so the world's flag is set together with the unit's
  // rank before asking again.
  world_.vet_any_ = true;
  world_.units_[0].rank = 2;
  EXPECT_EQ(p_.fired_weapon(world_, world_.units_[0]), "Gun1E");
  EXPECT_EQ(p_.fired_weapon(world_, world_.units_[1]), "Cannon");
  // Slot 1 finds Secondary blank and goes on to Weapon2.
  world_.units_[1].weapon_slot = 1;
  EXPECT_EQ(p_.fired_weapon(world_, world_.units_[1]), "Second");
  world_.units_[2].rank = 2;  // no ElitePrimary: Primary, then Weapon1
  EXPECT_EQ(p_.fired_weapon(world_, world_.units_[2]), "OnlyOne");
}

// The lines the per-frame update asks for, in order: announcements (unknown here, so traced as
// such) and sounds.
std::vector<std::string> frame_requests() {
  std::vector<std::string> out;
  for (const std::string& l : g_pres_log) {
    // Cuts at the first space after the "f=" field. Without that field find gives npos, and npos +
    // 1 wraps to 0, so the whole line is kept.
    const std::size_t at = l.find(' ', l.find("f="));
    if (l.find("eva-unknown") != std::string::npos || l.find(" sound ") != std::string::npos)
      out.push_back(l.substr(at + 1));
  }
  return out;
}

TEST_F(PresentationUnits, ProductionFundsAndPromotionsAreAnnounced) {
  units(2, "E1");
  world_.units_[1].house = 1;
  p_.upgrade_elite_sound_ = "Elite";
  p_.upgrade_veteran_sound_ = "Veteran";
  BuildingAssets assets;
  ProductionQueues queues;
  queues[0].item = 3;
  queues[0].ready = true;  // started and finished within the frame
  queues[2].item = 1;      // a unit in training
  // The two events differ only in their first number, the unit. Unit 1 belongs to house 1, so only
  // unit 0, of the local house 0, is announced.
  const std::vector<World::VetEvent> promoted = {{1, 0, 2}, {0, 0, 2}};
  const std::vector<ProjectileEvent> none;
  p_.update(1.0 / 15, world_, queues, assets, 50, InputActions{}, Camera{}, 1280, 720, promoted, none);
  EXPECT_EQ(frame_requests(), (std::vector<std::string>{"eva-unknown EVA_Building", "eva-unknown EVA_ConstructionComplete",
                                                        "eva-unknown EVA_Training", "eva-unknown EVA_InsufficientFunds",
                                                        "sound Elite (promotion)", "eva-unknown EVA_UnitPromoted"}));
  g_pres_log.clear();
  // The queues are unchanged, so a start or a finish already announced stays silent. The deadline
  // checked below still counts from update 1, so this call did not move it.
  p_.update(1.0 / 15, world_, queues, assets, 50, InputActions{}, Camera{}, 1280, 720, {}, none);
  EXPECT_TRUE(frame_requests().empty()) << "the funds warning waits for the speech delay";
  EXPECT_EQ(p_.funds_warn_next_, 1 + p_.speak_delay_);
}

TEST(PresentationSetup, AFailingFogSpriteIsNamed) {
  std::vector<qv7fixtures::MixMember> tarrock;
  tarrock.emplace_back("shroud.shp", qv7rendertest::solid_sprite_file(4, 4, {{0, 0, 4, 4, 1}}));
  // Three bytes are too few for a sprite, so fog.shp fails while the shroud beside it must still
  // load.
  tarrock.emplace_back("fog.shp", std::vector<uint8_t>{9, 9, 9});
  const qv7assets::MixFile main = qv7assets::MixFile::open_bytes(
      qv7fixtures::write_mix({qv7fixtures::MixMember{"tarrock.mix", qv7fixtures::write_mix(tarrock)}}));
  {
    // The inner block ends p before the last check, because its destructor is what clears the
    // global sprite pointer.
    Presentation p;
    qv7fixtures::capture_log();
    p.load_shroud(main);
    const std::string err = qv7fixtures::captured_log();
    EXPECT_EQ(err.rfind("[pres] fog.shp unavailable: ", 0), 0u) << err;
    EXPECT_NE(g_shroud_shp, nullptr);
    EXPECT_EQ(g_fog_shp, nullptr);
  }
  EXPECT_EQ(g_shroud_shp, nullptr) << "withdrawn with the presentation";
}

TEST_F(PresentationUnits, AmbientLoopsFollowTheirSources) {
  rules_ = qv7assets::Ini::parse("[E1]\nAmbientSound=Hum ; low\n[E2]\nAmbientSound=\n");
  // The fixture sets only rules_ini_, so the effects are given the same rules here.
  p_.effects_.rules_ = &rules_;
  units(2, "E1");
  units(1, "E2");
  const BuildingAssets assets;
  // Loops are keyed by unit index, such as "u1". A call starts the missing ones and drops those
  // whose source is gone, so u0 is never restarted and the starts add up to 2 + 1 = 3.
  p_.ambient_sounds(world_, assets);
  EXPECT_EQ(voice_lines(), (std::vector<std::string>{"sound Hum (ambient u0)", "sound Hum (ambient u1)"}));
  EXPECT_EQ(p_.ambient_.size(), 2u);
  g_pres_log.clear();
  world_.units_[1].alive = false;
  p_.ambient_sounds(world_, assets);
  EXPECT_TRUE(voice_lines().empty());
  EXPECT_EQ(p_.ambient_.count("u1"), 0u) << "a source that leaves loses its loop";
  world_.units_[1].alive = true;
  p_.ambient_sounds(world_, assets);
  EXPECT_EQ(voice_lines(), (std::vector<std::string>{"sound Hum (ambient u1)"}));
  EXPECT_EQ(p_.ambient_starts_, 3);
}

}  // namespace presentation_test
}  // namespace qv7engine
