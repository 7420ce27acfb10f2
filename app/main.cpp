// Entry point. Scenes of the higher layers are registered here (g_scene_factories) as they
// arrive; everything else lives in the application layer.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_main.h"
#include "app/demo_scan.h"
#include "app/exit_codes.h"
#include "app/run_menu.h"
#include "game/scene/quick_skirmish.h"
#include "game/scene/scene_registry.h"
#include "game/tools/depth_tools.h"
#include "game/tools/menu_shot.h"
#include "game/tools/screenshot_tool.h"
#include "play/demo/demo_abilities.h"
#include "play/demo/demo_aircraft.h"
#include "play/demo/demo_campaign.h"
#include "play/demo/demo_capture.h"
#include "play/demo/demo_combat.h"
#include "play/demo/demo_econ_modes.h"
#include "play/demo/demo_maps.h"
#include "play/demo/demo_move.h"
#include "play/demo/demo_multihouse.h"
#include "play/demo/demo_naval.h"
#include "play/demo/demo_projectile.h"
#include "play/demo/demo_repair.h"
#include "play/demo/demo_roster.h"
#include "play/demo/demo_roster2.h"
#include "play/demo/demo_saveload.h"
#include "play/demo/demo_shroud.h"
#include "play/demo/demo_skirmish.h"
#include "play/demo/demo_superweapon.h"
#include "play/demo/demo_transport.h"
#include "play/demo/demo_triggers.h"
#include "play/demo/demo_veterancy.h"
#include "play/ai_soak.h"
#include "play/gf_play.h"
#include "play/play_run.h"
#include "play/pres_harness.h"
#include "play/probe_combat.h"
#include "play/probe_realplay.h"

// Fills the table of mode drivers and then hands the command line to app_main. Each entry maps a
// mode word to a function that takes the parsed DemoChoice and returns the exit code. The scenes
// and the drivers must be in place before app_main is called, because that call is the last thing
// main does. Drivers that need the raw command line capture argc and argv by value, which is sound
// because the argument array lives as long as the program.
int main(int argc, char** argv) {
  qv7engine::register_game_scenes();
  auto& demos = qv7engine::g_demo_drivers;
  // The numbers are passed on by position, so their order in DemoChoice has to match the
  // parameters of the run function. This driver reads two of them, the next one three and
  // --demo-retarget four.
  demos["--demo-move"] = [](const qv7engine::DemoChoice& c) { return qv7engine::run_demo_move(c.numbers[0], c.numbers[1]); };
  demos["--demo-group"] = [](const qv7engine::DemoChoice& c) {
    return qv7engine::run_demo_group(c.numbers[0], c.numbers[1], c.numbers[2]);
  };
  demos["--demo-retarget"] = [](const qv7engine::DemoChoice& c) {
    return qv7engine::run_demo_retarget(c.numbers[0], c.numbers[1], c.numbers[2], c.numbers[3]);
  };
  // Drivers that ignore the choice still take it, because the entries of the table share one
  // signature. For a new word that begins with "--demo-", parse_options needs no change: it
  // accepts the prefix as a mode.
  demos["--demo-combat"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_combat(); };
  demos["--demo-shroud"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_shroud(); };
  demos["--demo-multihouse"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_multihouse(); };
  demos["--demo-tank"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_tank(); };
  demos["--demo-aircraft"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_aircraft(); };
  demos["--demo-naval"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_naval(); };
  demos["--demo-abilities"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_abilities(); };
  demos["--demo-capture"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_capture(); };
  demos["--demo-projectile"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_projectile(); };
  demos["--demo-veterancy"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_veterancy(); };
  demos["--demo-superweapon"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_superweapon(); };
  demos["--demo-transport"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_transport(); };
  demos["--demo-roster2"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_roster2(); };
  demos["--demo-roster"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_roster(); };
  demos["--demo-repair"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_repair(); };
  demos["--demo-skirmish"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_skirmish(); };
  demos["--demo-saveload"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_saveload(); };
  demos["--demo-maps"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_maps(); };
  demos["--demo-techtree"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_techtree(); };
  demos["--demo-prod"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_prod(); };
  demos["--demo-econ"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_econ(); };
  demos["--demo-base"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_base(); };
  demos["--demo-ai-base"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_ai_base(); };
  demos["--demo-ai-team"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_ai_team(); };
  demos["--demo-ai-trigger"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_ai_trigger(); };
  demos["--demo-triggers"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_triggers(); };
  demos["--demo-campaign"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_demo_campaign(); };
  // Words without the "--demo-" prefix are modes to parse_options only when its kModes list names
  // them too, so a new one has to be added in both places.
  demos["--campaign-survey"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_campaign_survey(); };
  demos["--probe-combat"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_probe_combat(); };
  demos["--probe-realplay"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_probe_realplay(); };
  // The match of the default set-up, straight from the start; --no-audio may stand anywhere.
  demos["--quick-skirmish"] = [argc, argv](const qv7engine::DemoChoice&) {
    bool no_audio = false;
    // Scans the raw line because parse_options stops at the mode word: a --no-audio after it would
    // only land among the mode's words. Starting at 1 skips the program name.
    for (int i = 1; i < argc; ++i) no_audio = no_audio || std::strcmp(argv[i], "--no-audio") == 0;
    return qv7engine::run_first_scene(no_audio, false, qv7engine::make_quick_skirmish_scene(no_audio));
  };
  // The words after the mode word are the last ones of the line: the prefix stands first.
  demos["--scene-shot"] = [argc, argv](const qv7engine::DemoChoice& c) {
    // Without this check the index computed below would equal argc, one past the last argument.
    if (c.words.empty()) {
      std::fprintf(stderr, "qv7engine: --scene-shot needs an output prefix\n");
      return qv7engine::kExitUsage;
    }
    // The third argument is the index of the prefix in argv. For "qv7engine --scene-shot out a b",
    // argc is 5 and there are 3 words, so it is 5 - 3 = 2, the place of "out".
    qv7engine::PresHarness::run(argc, argv, argc - static_cast<int>(c.words.size()));
    return 0;
  };
  // --play SCRIPT [--out DIR]: the out folder is taken only right after the script.
  demos["--play"] = [](const qv7engine::DemoChoice& c) {
    // The script is words[0], so an empty list has to be refused before it is read.
    if (c.words.empty()) {
      std::fprintf(stderr, "qv7engine: --play needs a script\n");
      return 2;
    }
    // Needs three words: the script, "--out" and the folder. "--play s --out d" passes "d";
    // "--play s" passes an empty string as the folder. The size test comes first, which keeps
    // words[1] and words[2] within the list.
    const bool out = c.words.size() >= 3 && c.words[1] == "--out";
    return qv7play_drv::run_play(c.words[0], out ? c.words[2] : std::string());
  };
  // --gf-play SCENARIO [OUT]: a word after the scenario that begins with "-" is an option, not
  // the out folder. The mode answers 0 or 1 only.
  demos["--gf-play"] = [](const qv7engine::DemoChoice& c) {
    if (c.words.empty()) {
      std::fprintf(stderr, "qv7engine: --gf-play needs a scenario\n");
      // A missing scenario answers 1 here, not the 2 that --play uses, to stay within this mode's
      // two exit codes.
      return 1;
    }
    // The words are sorted into scenario and out folder by parse_args, so the driver itself never
    // looks at their order.
    const gfplay::Args args = gfplay::parse_args(c.words);
    return gfplay::run_gf_play(args.scenario, args.out);
  };
  // The words go to the tool unparsed, and its result becomes the exit code, as with --ai-soak
  // below.
  demos["--depth-dump"] = [](const qv7engine::DemoChoice& c) { return qv7engine::run_depth_dump_words(c.words); };
  demos["--depth-survey"] = [](const qv7engine::DemoChoice&) { return qv7engine::run_depth_survey(); };
  // The target comes from c.file rather than from the words, and the mode answers 0 once the tool
  // has returned. --menu-shot works the same way.
  demos["--screenshot"] = [](const qv7engine::DemoChoice& c) {
    qv7engine::run_screenshot(c.file);
    return 0;
  };
  demos["--menu-shot"] = [](const qv7engine::DemoChoice& c) {
    qv7engine::run_menu_shot(c.file);
    return 0;
  };
  demos["--ai-soak"] = [](const qv7engine::DemoChoice& c) { return qv7engine::run_ai_soak_words(c.words); };
  // The word must be spelled like its key in the table above, and it is entered before app_main
  // starts.
  qv7engine::g_demo_own_logging.insert("--play");
  return qv7engine::app_main(argc, argv);
}
