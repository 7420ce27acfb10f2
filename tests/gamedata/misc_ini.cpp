#include <string>

#include "tests/gamedata/audio_front_data.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/ini_text.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/sound_list.h"

namespace qv7gamedata {

std::string ai_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Computer players of the synthetic test game.").raw("");
  append_lines(out, "[TaskForces];1=TF-RAID;2=TF-HOLD;;"
                    "[TF-RAID];Name=Raid party;Group=-1;0=3,E1;1=2,MTNK;;"
                    "[TF-HOLD];Name=Home guard;Group=-1;0=4,E2;1=2,HTNK;;"
                    "[ScriptTypes];1=SC-ATTACK;2=SC-GUARD;;"
                    "[SC-ATTACK];Name=Attack the base;0=0,2;1=11,5;;"
                    "[SC-GUARD];Name=Guard home;0=5,30;;"
                    "[TeamTypes];1=TT-RAID;2=TT-HOLD;;"
                    "[TT-RAID];Name=Raiders;Priority=5;Max=2;TaskForce=TF-RAID;Script=SC-ATTACK;House=<none>;"
                    "TechLevel=0;Group=-1;;"
                    "[TT-HOLD];Name=Holders;Priority=3;Max=1;TaskForce=TF-HOLD;Script=SC-GUARD;House=<none>;"
                    "TechLevel=0;Group=-1;;"
                    "[AITriggerTypes];"
                    "AT-RAID=Raid,TT-RAID,<all>,1,0,<none>,0000000000000000000000000000000000000000000000000000000000000000,"
                    "50.000000,30.000000,50.000000,1,0,0,0,<none>,1,1,1;");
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
  append_lines(out, "[Battle];1=GUI:Battle,STT:ModeBattle,MPBattleMD.ini,standard,yes;");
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
                    "PlaceBeacon=66;ScreenCapture=512;TeamSelect_1=49;TeamCreate_1=561;View1=112;SetView1=624;");
  return out.text();
}

std::string map_list_pkt() {
  qv7fixtures::IniWriter out;
  append_lines(out, "[MultiMaps];1=XMP31S2;2=TWINFORD;3=EIGHTFLD;;"
                    "[XMP31S2];Description=MAP:Fordlands;CD=0,1;MinPlayers=2;MaxPlayers=4;GameMode=standard;;"
                    "[TWINFORD];Description=MAP:Twinford;CD=0,1;MinPlayers=2;MaxPlayers=4;GameMode=standard;;"
                    "[EIGHTFLD];Description=MAP:EightFields;CD=0,1;MinPlayers=2;MaxPlayers=8;"
                    "GameMode=standard;");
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

}  // namespace qv7gamedata
