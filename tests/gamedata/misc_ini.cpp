#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "tests/gamedata/audio_front_data.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/ini_text.h"
#include "tests/gamedata/lobby_maps.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/sound_list.h"

namespace qv7gamedata {

// Fields: name, team 1, house, tech level, condition, object, comparator, weights (start, min,
// max), skirmish, unused, side, excluded, team 2, easy, medium, brutal. The @...@ marks stand for
// comparator fields.
constexpr const char* kAiTriggerLines =
    "[AITriggerTypes];"
    "AT-CGUARD=Guard when raided,TT-CHOLD,<all>,1,0,MTNK,@AT_LEAST_1@,60,10,100,1,0,0,0,<none>,1,1,1;"
    "AT-PGUARD=Guard when raided,TT-PHOLD,<all>,1,0,HTNK,@AT_LEAST_1@,60,10,100,1,0,0,0,<none>,1,1,1;"
    "AT-CARMOUR=Armour when rich,TT-CFULL,<all>,1,4,<none>,@AT_LEAST_3000@,40,10,100,1,0,1,0,TT-CRAID,1,1,1;"
    "AT-PARMOUR=Armour when rich,TT-PFULL,<all>,1,4,<none>,@AT_LEAST_3000@,40,10,100,1,0,2,0,TT-PRAID,1,1,1;"
    "AT-CENG=Wrench for derricks,TT-CENG,<all>,1,7,CAOILD,@AT_LEAST_1@,30,10,100,1,0,1,0,<none>,1,1,1;"
    "AT-PENG=Wrench for derricks,TT-PENG,<all>,1,7,CAOILD,@AT_LEAST_1@,30,10,100,1,0,2,0,<none>,1,1,1;"
    "AT-TOUR=Show the sights,TT-CTOUR,<all>,1,1,GAPOWR,@AT_LEAST_1@,20,10,100,1,0,1,0,<none>,0,1,0;"
    "AT-ALWAYS=Always a raid,TT-CRAID,Americans,1,-1,<none>,@ZERO@,10,5,50,1,0,1,0,<none>,1,1,1;"
    "AT-CURTAIN=Curtain ready,TT-PFULL,<all>,1,5,<none>,@ZERO@,10,5,50,1,0,2,0,<none>,1,1,1;"
    "AT-CHRONO=Chrono ready,TT-CFULL,<all>,1,6,<none>,@ZERO@,10,5,50,1,0,1,0,<none>,1,1,1;"
    "AT-SHORT=Comparator of 63,TT-CRAID,<all>,1,-1,<none>,@SHORT@,10,5,50,1,0,0,0,<none>,1,1,1;"
    "AT-LONG=Comparator of 65,TT-CRAID,<all>,1,-1,<none>,@LONG@,10,5,50,1,0,0,0,<none>,1,1,1;"
    "AT-FIELDS17=Seventeen fields,TT-CRAID,<all>,1,-1,<none>,@ZERO@,10,5,50,1,0,0,0,<none>,1,1;"
    "AT-FIELDS20=Twenty fields,TT-PRAID,<all>,1,-1,<none>,@ZERO@,10,5,50,1,0,0,0,<none>,1,1,1,x,y;"
    "AT-NOTEAM=Unknown team,TT-NOBODY,<all>,1,-1,<none>,@ZERO@,10,5,50,1,0,0,0,<none>,1,1,1;"
    "AT-PTECH=Raid the tech centre,TT-PRAID,<all>,1,0,GATECH,@AT_LEAST_1@,50,10,100,1,0,2,0,<none>,1,1,1;;"
    "[AITriggerTypesEnable];AT-FIELDS20=no;AT-TOUR=yes";

// Computer players of the synthetic test game: for each side an attack team, a full tank
// team, a base guard and an engineer, a tour script that runs every script action the team
// step knows, and AI triggers of every condition kind (with a few lines the reader must drop).
// AT-PTECH is the adaptive Soviet trigger on an enemy building count that the trigger demo
// makes true; it asks for a tech centre, which the other matches of the folder rarely build.
std::string ai_ini() {
  // A comparator field: amount and operator as little-endian hexadecimal words, six unused
  // words of zeros; `chars` cuts or pads it to test the reader's length rule.
  auto comparator = [](unsigned amount, unsigned op, std::size_t chars) {
    std::string text;
    char hex[3];
    for (unsigned word : {amount, op})
      for (int b = 0; b < 4; ++b) {
        std::snprintf(hex, sizeof hex, "%02x", (word >> (8 * b)) & 0xFFu);
        text += hex;
      }
    text.resize(chars, '0');
    return text;
  };
  std::string triggers = kAiTriggerLines;
  const std::pair<const char*, std::string> fields[] = {
      {"@AT_LEAST_1@", comparator(1, 3, 64)},   {"@AT_LEAST_3000@", comparator(3000, 3, 64)},
      {"@ZERO@", comparator(0, 0, 64)},         {"@SHORT@", comparator(0, 0, 63)},
      {"@LONG@", comparator(0, 0, 65)}};
  for (const auto& [mark, value] : fields)
    for (std::size_t at = triggers.find(mark); at != std::string::npos; at = triggers.find(mark))
      triggers.replace(at, std::string_view(mark).size(), value);
  qv7fixtures::IniWriter out;
  out.comment("Computer players of the synthetic test game.").raw("");
  append_lines(out, "[TaskForces];1=TF-CRAID;2=TF-PRAID;3=TF-CTANKS;4=TF-PTANKS;5=TF-CHOLD;6=TF-PHOLD;"
    "7=TF-CENG;8=TF-PENG;9=TF-LOST;;"
    "[TF-CRAID];Name=Concord raid;Group=-1;0=4,E1;1=2,MTNK;;"
    "[TF-PRAID];Name=Pact raid;Group=-1;0=4,E2;1=2,HTNK;;"
    "[TF-CTANKS];Name=Concord armour;Group=-1;0=3,MTNK;;"
    "[TF-PTANKS];Name=Pact armour;Group=-1;0=3,HTNK;;"
    "[TF-CHOLD];Name=Concord guard;Group=-1;0=3,GGI;;"
    "[TF-PHOLD];Name=Pact guard;Group=-1;0=3,FLAKT;;"
    "[TF-CENG];Name=Concord wrench;Group=-1;0=1,ENGINEER;;"
    "[TF-PENG];Name=Pact wrench;Group=-1;0=1,SENGINEER;;"
    "[TF-LOST];Name=Nobody builds these;0=2,NOSUCHUNIT;;"
    "[ScriptTypes];1=SC-ATTACK;2=SC-RAID;3=SC-GUARD;4=SC-TOUR;5=SC-CAPTURE;6=SC-LOST;;"
    "[SC-ATTACK];Name=Close in and attack;0=53,0;1=0,1;2=49,0;;"
    "[SC-RAID];Name=Raid the base;0=0,2;1=11,15;2=49,0;;"
    "[SC-GUARD];Name=Guard home;0=54,0;1=5,60;2=6,1;;"
    "[SC-TOUR];Name=Every action;0=1,0;1=3,1;2=16,2;3=4,1030;4=21,0;5=47,3;6=58,0;7=46,2;8=14,0;"
    "9=43,0;10=8,0;11=9,0;12=55,0;13=56,2;14=57,1;15=2,0;16=11,3;17=5,2;18=49,0;19=0,5;;"
    "[SC-CAPTURE];Name=Take the derricks;0=0,11;1=49,0;;"
    "[SC-LOST];Name=No lines;;"
    "[TeamTypes];1=TT-CRAID;2=TT-PRAID;3=TT-CFULL;4=TT-PFULL;5=TT-CHOLD;6=TT-PHOLD;7=TT-CENG;"
    "8=TT-PENG;9=TT-CTOUR;10=TT-LOST;;"
    "[TT-CRAID];Name=Concord raiders;Priority=5;Max=2;TaskForce=TF-CRAID;Script=SC-ATTACK;"
    "House=<none>;Autocreate=yes;Aggressive=yes;TechLevel=0;Group=-1;;"
    "[TT-PRAID];Name=Pact raiders;Priority=5;Max=2;TaskForce=TF-PRAID;Script=SC-ATTACK;"
    "House=<none>;Autocreate=yes;Aggressive=yes;TechLevel=0;Group=-1;;"
    "[TT-CFULL];Name=Concord column;Priority=4;Max=1;TaskForce=TF-CTANKS;Script=SC-RAID;"
    "House=<none>;Autocreate=yes;Full=yes;Suicide=yes;Waypoint=B;;"
    "[TT-PFULL];Name=Pact column;Priority=4;Max=1;TaskForce=TF-PTANKS;Script=SC-RAID;"
    "House=<none>;Autocreate=yes;Full=yes;Suicide=yes;Waypoint=B;;"
    "[TT-CHOLD];Name=Concord guard;Priority=3;Max=1;TaskForce=TF-CHOLD;Script=SC-GUARD;"
    "House=<none>;IsBaseDefense=yes;;"
    "[TT-PHOLD];Name=Pact guard;Priority=3;Max=1;TaskForce=TF-PHOLD;Script=SC-GUARD;"
    "House=<none>;IsBaseDefense=yes;;"
    "[TT-CENG];Name=Concord wrench;Priority=2;Max=1;TaskForce=TF-CENG;Script=SC-CAPTURE;House=<none>;;"
    "[TT-PENG];Name=Pact wrench;Priority=2;Max=1;TaskForce=TF-PENG;Script=SC-CAPTURE;House=<none>;;"
    "[TT-CTOUR];Name=Sightseers;Priority=1;Max=1;TaskForce=TF-CTANKS;Script=SC-TOUR;House=<none>;"
    "Reinforce=yes;Waypoint=AB;;"
    "[TT-LOST];Name=Never made;TaskForce=TF-LOST;Script=SC-ATTACK;;");
  append_lines(out, triggers);
  return out.text();
}

std::string sound_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Sound events of the synthetic test game: every clip is a short tone.").raw("");
  append_lines(out, "[Defaults];Volume=80;Priority=NORMAL;Limit=4;Range=10;MinVolume=0;Control=normal;Type=normal;");
  out.raw("");
  out.section("SoundList");
  int n = 0;
  for (const SoundDef& s : sound_defs()) out.key(std::to_string(++n), s.event);
  out.raw("");
  for (const SoundDef& s : sound_defs()) {
    out.section(s.event);
    out.key("Sounds", s.clip);
    const bool ui = s.event.rfind("Menu", 0) == 0 || s.event.rfind("Announce", 0) == 0;
    if (ui) out.key("Type", "global");
    if (s.event == "VehicleEngine") out.key("Control", "loop");
    out.raw("");
  }
  append_front_sounds(out);
  return out.text();
}

std::string modes_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Game modes of the synthetic test game.").raw("");
  // Entries that are no modes: key 0, a negative key, three fields; "7abc" is mode 7, with
  // blanks around its fields and its map tag in capitals.
  out.section("Battle")
      .raw("1=GUI:Battle,STT:ModeBattle,MPBattleMD.ini,standard,yes")
      .raw("0=GUI:Battle,STT:ModeBattle,MPBattleMD.ini,standard")
      .raw("-4=GUI:Battle,STT:ModeBattle,MPBattleMD.ini,standard")
      .raw("5=GUI:Battle,STT:ModeBattle,MPBattleMD.ini")
      .raw("7abc=GUI:Battle, STT:ModeBattle ,MPOneAllyMD.ini   ,Standard")
      .raw("");
  // A mode whose alliances are fixed at the start, and one whose entry names no rules file.
  append_lines(out, "[Fixed];2=GUI:Battle,STT:ModeBattle,  MPFixedMD.ini\t,standard,yes;3=GUI:Battle,STT:ModeBattle;");
  out.raw("");
  // Mode 2 twice, in two sections the lobby reads; the first of them (with more than four
  // fields and a comment) forbids alliances, the second leaves the flag empty. The last mode
  // names a rules file the archive lacks: reading ends there.
  out.section("ManBattle")
      .raw("2=GUI:ManBattle,STT:ModeManBattle,MPNoAllyMD.ini,manbattle,yes,more   ; every player alone")
      .raw("");
  out.section("Siege")
      .raw("2=GUI:Siege,STT:ModeSiege,MPEmptyAllyMD.ini,siege")
      .raw("9=GUI:Lost,STT:ModeLost,MPMissingMD.ini,lost")
      .raw("");
  out.section("Unholy").raw("4=GUI:Unholy,STT:ModeUnholy,MPBattleMD.ini,unholy").raw("");
  return out.text();
}

std::string mode_rules_ini(const std::string& allies) {
  qv7fixtures::IniWriter out;
  out.comment("Rules overlay of a test mode.").raw("");
  out.section("MultiplayerDialogSettings").raw("AlliesAllowed=" + allies);
  return out.text();
}

std::string fixed_mode_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Rules overlay of the mode with fixed alliances.").raw("");
  append_lines(out, "[MultiplayerDialogSettings];AlliesAllowed=yes;AllyChangeAllowed=no;");
  return out.text();
}

std::string battle_mode_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Rules overlay of the battle mode.").raw("");
  append_lines(out, "[MultiplayerDialogSettings];AlliesAllowed=yes;AllyChangeAllowed=yes;MustAlly=no;");
  return out.text();
}

std::string keyboard_ini() {
  // Virtual-key codes; 256 adds Shift, 512 Ctrl, 1024 Alt.
  qv7fixtures::IniWriter out;
  append_lines(out, "[Hotkey];Options=27;CenterBase=72;DeployObject=68;GuardObject=71;StopObject=83;"
                    "ScatterObject=88;ToggleRepair=75;ToggleSell=76;NextObject=78;PreviousObject=334;"
                    "TypeSelect=84;StructureTab=81;DefenseTab=87;InfantryTab=69;UnitTab=82;"
                    "PlaceBeacon=66;ScreenCapture=339;TeamSelect_1=49;TeamCreate_1=561;View1=112;SetView1=624;");
  return out.text();
}

// The expansion's hotkey file, read only when "Keyboard.ini" cannot be: it binds the one command
// without a default key and takes a key from another command.
std::string keyboard_md_ini() {
  qv7fixtures::IniWriter out;
  append_lines(out, "[Hotkey];HealthNav=74;VeterancyNav=0;PlanningMode=89;CenterView=36;"
                    "Unknown=5;TeamSelect_11=59;");
  return out.text();
}

std::string map_list_pkt() {
  const LobbyMapList lobby = lobby_map_list_entries(5);
  qv7fixtures::IniWriter out;
  append_lines(out, "[MultiMaps];1=FORDLAND;2=TWINFORD;3=EIGHTFLD;4=XMP31S2");
  out.raw(lobby.multimaps);
  append_lines(out, "[FORDLAND];Description=MAP:Fordlands;CD=0,1;MinPlayers=2;MaxPlayers=4;GameMode=standard;;"
                    "[TWINFORD];Description=MAP:Twinford;CD=0,1;MinPlayers=2;MaxPlayers=4;GameMode=standard;;"
                    "[EIGHTFLD];Description=MAP:EightFields;CD=0,1;MinPlayers=2;MaxPlayers=8;"
                    "GameMode=standard;;"
                    "[XMP31S2];Description=MAP:Winterford;CD=0,1;MinPlayers=2;MaxPlayers=2;GameMode=standard;");
  // The lobby's own maps follow the match maps.
  out.raw(lobby.sections);
  return out.text();
}

// Windows line ends, headings as string-table tokens (one the table lacks), and a lone brace.
std::string credits_txt() {
  return "  {CRD_TTL:ENGINE}  \r\n"
         "SYNTHETIC TEST GAME\r\n"
         "\r\n"
         "Made by a program, for the engine's own tests.\r\n"
         "\r\n"
         "{CRD_TTL:ART}\r\n"
         "Sprites drawn from shapes, models built from boxes\r\n"
         "\r\n"
         "{CRD_TTL:MUSIC}\r\n"
         "Music of plain tones {\r\n"
         "\r\n"
         "{CRD_TTL:THANKS}\r\n"
         "Everyone who runs the tests\r\n";
}

// One entry per campaign map: its title, briefing and loading-screen labels. The second side's
// second mission leaves its briefing to the map's own [Basic] label. The loading pictures keep
// their art clear of the briefing's column; the second side's last mission names a picture
// that load.mix does not hold.
std::string mission_ini() {
  const std::string diz_screen = "LS800BkgdName=ls800diz.shp\nLS800BriefLocX=40\nLS800BriefLocY=300\n";
  const std::string vuv_screen = "LS800BkgdName=LS800VUV.SHP\n";
  return "[ALL01T.MAP]\nUIName=Name:DIZ01\nBriefing=Brief:DIZ01\nLSLoadMessage=LoadMsg:DIZ01\n" + diz_screen +
         "LSLoadBriefing=LoadBrief:DIZ01\n"
         "[DIZ01MD.MAP]\nUIName=Name:DIZ01MD\nBriefing=Brief:DIZ01MD ; from the string table\n"
         "LSLoadMessage=LoadMsg:DIZ01MD\nLSLoadBriefing=LoadBrief:DIZ01MD\n" + diz_screen +
         "[DIZ02MD.MAP]\nUIName=Name:DIZ02\nBriefing=Brief:DIZ02\nLSLoadMessage=LoadMsg:DIZ02\n"
         "LSLoadBriefing=LoadBrief:DIZ02\n" + diz_screen +
         "[SOV01T.MAP]\nUIName=Name:VUV01\nBriefing=Brief:VUV01\nLSLoadBriefing=LoadBrief:VUV01\n" + vuv_screen +
         "[VUV01MD.MAP]\nUIName=Name:VUV01MD\nBriefing=\nLSLoadMessage=LoadMsg:VUV01MD\n"
         "LSLoadBriefing=LoadBrief:VUV01MD\n" + vuv_screen +
         "[VUV02MD.MAP]\nUIName=Name:VUV02\nBriefing=Brief:VUV02\nLSLoadMessage=LoadMsg:VUV02\n"
         "LSLoadBriefing=LoadBrief:VUV02\nLS800BkgdName=ls800none.shp\n"
         "[TRN01T.MAP]\nUIName=Name:TRN01\nBriefing=Brief:TRN01\nLSLoadMessage=LoadMsg:TRN01\n"
         "LSLoadBriefing=LoadBrief:TRN01\n" + diz_screen;
}

}  // namespace qv7gamedata
