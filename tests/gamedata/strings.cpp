#include "tests/gamedata/strings.h"

#include <cctype>
#include <string>

#include "tests/fixtures/csf_writer.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/lobby_maps.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/sound_list.h"

namespace qv7gamedata {

namespace {

// The interface labels the engine looks up; their texts are made from the labels themselves.
constexpr const char* kInterfaceLabels[] = {"GUI:AIEasy", "GUI:AIHard", "GUI:AINormal", "GUI:Accept", "GUI:Allies", "GUI:AskAbortMission", "GUI:Back", "GUI:Battle", "GUI:BlueAbbrev", "GUI:Briefing", "GUI:BuildOffAlly", "GUI:Built", "GUI:CampaignResults", "GUI:Cancel", "GUI:ChooseMap", "GUI:Closed", "GUI:Color", "GUI:Continue", "GUI:CratesAppear", "GUI:CreateRandomMap", "GUI:Credits", "GUI:Easy", "GUI:FirstPlace", "GUI:GameMap", "GUI:GameNumber", "GUI:GameSpeed", "GUI:GameType", "GUI:Games", "GUI:GoldAbbrev", "GUI:GreenAbbrev", "GUI:Hard", "GUI:HostScreen", "GUI:Join", "GUI:JoinScreen", "GUI:Kills", "GUI:Lobby", "GUI:Losses", "GUI:MCVRepacks", "GUI:MainMenu", "GUI:MultiplayerScore", "GUI:New", "GUI:None", "GUI:Normal", "GUI:OK", "GUI:Open", "GUI:OrangeAbbrev", "GUI:PinkAbbrev", "GUI:PlayMovies", "GUI:Player", "GUI:Players", "GUI:PurpleAbbrev", "GUI:RandomAsSymbols", "GUI:RandomEx", "GUI:RedAbbrev", "GUI:Restart", "GUI:Return", "GUI:Score", "GUI:SecondPlace", "GUI:SelectEngagement", "GUI:ShortGame", "GUI:Side", "GUI:SkirmishGame", "GUI:SkirmishScore", "GUI:SkyBlueAbbrev", "GUI:Soviets", "GUI:StartGame", "GUI:StartPosition", "GUI:SuperWeaponsAllowed", "GUI:Team", "GUI:Time", "GUI:TimeRemaining", "GUI:UnitCount", "GUI:UseMap", "GUI:YourName", "STT:BriefingButtonReturn", "STT:ConfirmExitButtonRestart", "STT:Guest", "STT:Host", "STT:LobbyButtonBack", "STT:LobbyButtonJoin", "STT:LobbyButtonNew", "STT:LobbyEditInput", "STT:LobbyEditOutput", "STT:LobbyEditYourName", "STT:LobbyListGames", "STT:LobbyListUsers", "STT:MPCampScoreContinue", "STT:MPCampScoreQuit", "STT:MPScoreButtonContinue", "STT:ModeBattle", "STT:PlayerDumbAI", "STT:PlayerGeniusAI", "STT:PlayerNone", "STT:PlayerSmartAI", "STT:SkirmishButtonBack", "STT:SkirmishButtonChooseMap", "STT:SkirmishButtonStartGame", "STT:SkirmishCBoxBuildOffAlly", "STT:SkirmishCBoxCrates", "STT:SkirmishCBoxRedeploys", "STT:SkirmishCBoxSWAllowed", "STT:SkirmishCBoxShortGame", "STT:SkirmishComboAIPlayer", "STT:SkirmishComboColor", "STT:SkirmishComboCountry", "STT:SkirmishEditPlayer", "STT:SkirmishLabelGameType", "STT:SkirmishLabelScenario", "STT:SkirmishMapThumbnail", "STT:SkirmishPictureFlag", "STT:SkirmishSliderCredits", "STT:SkirmishSliderSpeed", "STT:SkirmishSliderUnit", "TXT_AT_WAR", "TXT_BEACON_HELP1", "TXT_BEACON_HELP2", "TXT_BEACON_MESSAGE", "TXT_CANCEL", "TXT_CONTROL", "TXT_ERROR_LOADING_GAME", "TXT_FROM", "TXT_GAME_WAS_SAVED", "TXT_HAS_ALLIED", "TXT_HOLD", "TXT_INTERFACE", "TXT_LEFT_GAME", "TXT_LOST", "TXT_LOW_POWER", "TXT_NEED_AT_LEAST_TWO_PLAYERS", "TXT_OBSERVER_CANT_SEND", "TXT_OK", "TXT_ONLY_HOST_CAN_MODIFY", "TXT_OUT_OF_SYNC", "TXT_PLAYER_DEFEATED", "TXT_POWER_DRAIN", "TXT_PRIMARY", "TXT_READY", "TXT_REPAIR_MODE", "TXT_SCENARIOS_DO_NOT_MATCH", "TXT_SCENARIO_LOST", "TXT_SCENARIO_TOO_SMALL", "TXT_SCENARIO_WON", "TXT_SELECTION", "TXT_SELL_MODE", "TXT_SET_BOOKMARK1_DESC", "TXT_TAUNT", "TXT_TEAM", "TXT_VICTORIOUS", "TXT_VIEW_BOOKMARK1"};

// The labels of the menus: the shell pages, the in-game menu, the save and load dialog and the
// keyboard page. The campaign descriptions and credits headings have texts of their own.
constexpr const char* kShellLabels[] = {
    "GUI:Abort", "GUI:AbortMission", "GUI:All", "GUI:Assign", "GUI:Category", "GUI:Chat", "GUI:Commands",
    "GUI:CurrentHotkey", "GUI:CurrentlyAssigned", "GUI:Delete", "GUI:DeleteGame", "GUI:DeleteMission",
    "GUI:DeleteMissionMenu", "GUI:Description", "GUI:Difficulty", "GUI:DiplomacyMenu", "GUI:ExitAreYouSure",
    "GUI:Faster", "GUI:GameControls", "GUI:GameOptions", "GUI:Harder", "GUI:Keyboard", "GUI:KeyboardOptions",
    "GUI:Leave", "GUI:Load", "GUI:LoadGame", "GUI:LoadMissionMenu", "GUI:MusicVolume", "GUI:Observe", "GUI:Play",
    "GUI:ResetAll", "GUI:ResumeMission", "GUI:Save", "GUI:SaveGame", "GUI:SaveMission", "GUI:SaveMissionMenu",
    "GUI:ScrollRate", "GUI:SelectMission", "GUI:ShowHidden", "GUI:Shuffle", "GUI:Sound", "GUI:SoundOptions",
    "GUI:SoundVolume", "GUI:Stop", "GUI:TargetLines", "GUI:Tooltips", "GUI:Version", "GUI:ViewCredits",
    "GUI:VoiceVolume", "STT:CampaignAnimAllied", "STT:CampaignAnimSoviet", "STT:CampaignAnimTutorial",
    "STT:CampaignButtonBack", "STT:CampaignButtonLoad", "STT:CampaignList", "STT:CampaignSliderDifficulty",
    "STT:ConfirmExitButtonAbort", "STT:ConfirmExitButtonLeave", "STT:ConfirmExitButtonObserve",
    "STT:ConfirmExitButtonResume", "STT:DiplomacyButtonReturn", "STT:DiplomacyCBoxAllies", "STT:DiplomacyCBoxKills",
    "STT:GameOptButtonBack", "STT:GameOptCBoxHidden", "STT:GameOptCBoxTargetLines", "STT:GameOptCBoxTooltips",
    "STT:GameOptSliderScroll", "STT:GameOptSliderSpeed", "STT:IGMultiOptButtonAbort", "STT:IGMultiOptButtonControls",
    "STT:IGMultiOptButtonResume", "STT:IGSingleOptButtonAbort", "STT:IGSingleOptButtonBack",
    "STT:IGSingleOptButtonControls", "STT:IGSingleOptButtonDelete", "STT:IGSingleOptButtonLoad",
    "STT:IGSingleOptButtonSave", "STT:KeyboardButtonAssign", "STT:KeyboardButtonBack", "STT:KeyboardButtonResetAll",
    "STT:KeyboardComboCategory", "STT:KeyboardListCommands", "STT:LoadButtonBack", "STT:LoadButtonLoad",
    "STT:MainButtonExitGame", "STT:MainButtonHBOnline", "STT:MainButtonMovies", "STT:MainButtonNetwork",
    "STT:MainButtonOptions", "STT:MainButtonSinglePlayer", "STT:MainOptButtonBack", "STT:MainOptButtonKeyboard",
    "STT:MainOptButtonNetwork", "STT:MainOptButtonSound", "STT:MsnDltButtonDelete", "STT:MsnSaveButtonSave",
    "STT:OptionsButtonBack", "STT:OptionsButtonCredits", "STT:OptionsButtonMovies", "STT:OptionsButtonSneak",
    "STT:SingleButtonBack", "STT:SingleButtonLoadSavedGame", "STT:SingleButtonNewCampaign",
    "STT:SingleButtonSkirmish", "STT:SoundOptButtonBack", "STT:SoundOptButtonPlay", "STT:SoundOptButtonStop",
    "STT:SoundOptCBoxShuffle", "STT:SoundOptListScore", "STT:SoundOptSliderMusic", "STT:SoundOptSliderSound",
    "STT:SoundOptSliderVoice"};

struct OwnText {
  const char* label;
  const char* text;
};
constexpr OwnText kShellTexts[] = {
    {"DESC:TUT1", "Training Grounds"}, {"DESC:ALL1", "Northern Front"}, {"DESC:SOV1", "Eastern Front"},
    {"CRD_TTL:ENGINE", "The Engine"},  {"CRD_TTL:ART", "Art of Shapes"}, {"CRD_TTL:MUSIC", "Plain Tones"}};

std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// The in-match texts that name players carry the "%s" the match fills in.
constexpr OwnText kPlayerTexts[] = {{"TXT_LEFT_GAME", "%s has gone home."},
                                    {"TXT_HAS_ALLIED", "%s joined hands with %s"},
                                    {"TXT_AT_WAR", "%s turned on %s"},
                                    {"TXT_FROM", "Message from %s:"},
                                    {"TXT_PLAYER_DEFEATED", "%s has been defeated."}};

// "GUI:StartGame" gives "Start Game", "TXT_LOW_POWER" gives "Low power".
std::string text_of_label(std::string_view label) {
  if (label == "GUI:Soviets") return std::string(sides()[1].title);
  for (const OwnText& t : kPlayerTexts)
    if (label == t.label) return t.text;
  const size_t cut = label.find_first_of(":_");
  const std::string_view rest = label.substr(cut + 1);
  std::string out;
  const bool upper_words = label.substr(0, cut) == "TXT";
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (upper_words) {
      if (c == '_') out += ' ';
      else out += char(out.empty() ? c : std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(rest[i - 1])))
        out += ' ';
      out += c;
    }
  }
  return out;
}

void add(std::vector<qv7fixtures::CsfLabel>& out, std::string label, std::string_view text) {
  out.push_back({std::move(label), {widen(text)}, {}});
}

// The sidebar's tooltips and the superweapons' timer names. "TIP:TAB2" is left out, so that the
// armoury tab shows the engine's own text, and the power text is a format of two numbers.
constexpr OwnText kTooltipTexts[] = {
    {"TIP:TAB1", "Buildings"},
    {"TIP:TAB3", "Soldiers"},
    {"TIP:TAB4", "Machines"},
    {"TIP:SCROLLUP", "Scroll up"},
    {"TIP:SCROLLDOWN", "Scroll down"},
    {"TIP:OPTIONSBUTTON", "Options"},
    {"TIP:DIPLOMACYBUTTON", "Diplomacy"},
    {"TXT_POWER_DRAIN", "Power output %d \n Power drain %d"},
    {"Name:NukeSpecial", "Warhead Silo"},
    {"Name:IronCurtainSpecial", "Stasis Field"},
    {"Name:LightningStormSpecial", "Storm Call"},
};

bool has_tooltip_text(std::string_view label) {
  for (const OwnText& t : kTooltipTexts)
    if (label == t.label) return true;
  return false;
}

void add_tooltip_texts(std::vector<qv7fixtures::CsfLabel>& out) {
  for (const OwnText& t : kTooltipTexts) add(out, t.label, t.text);
}

}  // namespace

std::vector<uint8_t> base_strings() {
  std::vector<qv7fixtures::CsfLabel> labels;
  for (const TypeDef& t : types()) add(labels, "Name:" + std::string(t.id), t.title);
  for (const CountryDef& c : countries()) add(labels, "Name:" + std::string(c.id), c.title);
  for (const SideDef& s : sides()) add(labels, "Side:" + std::string(s.key), s.title);
  for (const ThemeDef& t : theme_defs()) add(labels, "THEME:" + std::string(t.id), t.id);
  for (const char* l : kInterfaceLabels)
    if (!has_tooltip_text(l)) add(labels, l, text_of_label(l));
  add_tooltip_texts(labels);
  for (const char* l : kShellLabels) {
    bool known = false;
    for (const char* k : kInterfaceLabels) known = known || std::string_view(k) == l;
    if (!known) add(labels, l, text_of_label(l));
  }
  for (const OwnText& t : kShellTexts) add(labels, t.label, t.text);
  // The campaign missions' titles, briefings and loading texts, in the base table where the
  // campaign reads its texts.
  for (const auto& [label, text] : chain_texts()) add(labels, label, text);
  return qv7fixtures::write_csf(labels);
}

std::vector<uint8_t> expansion_strings(const std::vector<qv7fixtures::CsfLabel>& extra) {
  std::vector<qv7fixtures::CsfLabel> labels;
  add(labels, "MAP:Fordlands", "Fordlands (4)");
  add(labels, "MAP:Winterford", "Winterford (2)");
  add(labels, "MAP:Twinford", "Twinford (4)");
  add(labels, "MAP:EightFields", "Eight Fields (8)");
  add(labels, "GUI:Battle", "Battle");
  add(labels, "STT:ModeBattle", "Every side for itself, the last base standing wins.");
  // The network pages' words and tips. The main-menu word is empty here, so that the lookup
  // goes on to the base table; the game list's tip holds a letter outside ASCII.
  add(labels, "GUI:Lobby", "Network Games");
  add(labels, "GUI:YourName", "Your Name");
  add(labels, "GUI:Players", "Players");
  add(labels, "GUI:Games", "Games");
  add(labels, "GUI:New", "New Game");
  add(labels, "GUI:Join", "Join");
  labels.push_back({"GUI:MainMenu", {u""}, {}});
  add(labels, "STT:LobbyButtonNew", "Host a new game on this network.");
  add(labels, "STT:LobbyButtonJoin", "Join the game chosen in the list.");
  add(labels, "STT:LobbyButtonBack", "Back to the main menu.");
  add(labels, "STT:LobbyEditYourName", "The name the other players see.");
  add(labels, "STT:LobbyListUsers", "Players on this network.");
  labels.push_back({"STT:LobbyListGames", {u"Games on this network \u2014 pick one."}, {}});
  add(labels, "STT:LobbyEditOutput", "What the players on this network said.");
  add(labels, "STT:LobbyEditInput", "Type a line and press Enter to say it.");
  for (const auto& [label, title] : lobby_map_titles()) labels.push_back({label, {title}, {}});
  labels.insert(labels.end(), extra.begin(), extra.end());
  return qv7fixtures::write_csf(labels);
}

}  // namespace qv7gamedata
