/*
 * Turns tables of string-table keys and English fallbacks into the texts of a Text object. load
 * walks the tables and writes each result to the member, array slot or map entry its row belongs
 * to; tip and ai_label then only look up what load stored. Both return references, and those to
 * stored texts point into the object itself, so a later load changes or invalidates what a caller
 * still holds.
 */
#include "game/skirmish/skirmish_text.h"

#include "game/frontend/front_end.h"

namespace qv7engine::skp {

namespace {

// The pointer to member says which string of Text the row fills, so one loop in load can serve all
// these labels.
struct SkpEntry {
  std::string Text::*field;
  const char* key;
  const char* fallback;
};

// A plain label needs both a member in Text and a row here; without a row, load leaves it
// untouched. The backslashes in the random label keep two question marks and a bracket from being
// read as a trigraph.
const SkpEntry kSkpEntries[] = {
    {&Text::skirmish_game, "GUI:SkirmishGame", "Skirmish Game"},
    {&Text::start_game, "GUI:StartGame", "Start Game"},
    {&Text::choose_map, "GUI:ChooseMap", "Customize Battle"},
    {&Text::back, "GUI:Back", "Back"},
    {&Text::battle, "GUI:Battle", "Battle"},
    {&Text::none, "GUI:None", "None"},
    {&Text::ai_easy, "GUI:AIEasy", "Easy Enemy"},
    {&Text::ai_normal, "GUI:AINormal", "Medium Enemy"},
    {&Text::ai_hard, "GUI:AIHard", "Brutal Enemy"},
    {&Text::random_ex, "GUI:RandomEx", "Random (?\?\?)"},
    {&Text::random_as_symbols, "GUI:RandomAsSymbols", "???"},
    {&Text::short_game_label, "GUI:ShortGame", "Short Game"},
    {&Text::mcv_repacks_label, "GUI:MCVRepacks", "MCV Repacks"},
    {&Text::crates_label, "GUI:CratesAppear", "Crates Appear"},
    {&Text::super_weapons_label, "GUI:SuperWeaponsAllowed", "Superweapons"},
    {&Text::build_off_ally_label, "GUI:BuildOffAlly", "Build Off Ally ConYards"},
    {&Text::game_speed_label, "GUI:GameSpeed", "Game Speed"},
    {&Text::credits_label, "GUI:Credits", "Credits"},
    {&Text::unit_count_label, "GUI:UnitCount", "Unit Count"},
    {&Text::select_engagement, "GUI:SelectEngagement", "Select Engagement"},
    {&Text::game_type, "GUI:GameType", "Game Type"},
    {&Text::game_map, "GUI:GameMap", "Game Map"},
    {&Text::use_map, "GUI:UseMap", "Use Map"},
    {&Text::random_map, "GUI:CreateRandomMap", "Random Map"},
    {&Text::cancel, "GUI:Cancel", "Cancel"},
    {&Text::scenario_too_small, "TXT_SCENARIO_TOO_SMALL",
     "This map has a %d player max. The max includes human and computer players."},
    {&Text::need_two_players, "TXT_NEED_AT_LEAST_TWO_PLAYERS", "You need at least two players to start the game!"},
    {&Text::ok, "TXT_OK", "OK"},
};

// The row number is the colour index: load copies row i into color_abbrevs[i], so the rows and
// that array must keep the same length and order.
const char* const kSkpColorKeys[8][2] = {
    {"GUI:GoldAbbrev", "GLD"},   {"GUI:RedAbbrev", "RED"},     {"GUI:BlueAbbrev", "BLU"},
    {"GUI:GreenAbbrev", "GRN"},  {"GUI:OrangeAbbrev", "ORA"},  {"GUI:SkyBlueAbbrev", "SKY"},
    {"GUI:PurpleAbbrev", "PUR"}, {"GUI:PinkAbbrev", "PNK"}};

const char* const kSkpTips[][2] = {
    {"STT:SkirmishMapThumbnail", "Displays a satellite image of the chosen battlefield."},
    {"STT:SkirmishLabelGameType", "The type of game being played."},
    {"STT:SkirmishLabelScenario", "The battlefield being fought on."},
    {"STT:SkirmishButtonStartGame", "Start the game."},
    {"STT:SkirmishButtonChooseMap", "Use this to select a battlefield."},
    {"STT:SkirmishButtonBack", "Return to previous menu."},
    {"STT:SkirmishEditPlayer", "Enter your name here."},
    {"STT:SkirmishComboAIPlayer", "Add an opponent."},
    {"STT:SkirmishPictureFlag", "The flag of the chosen nationality."},
    {"STT:SkirmishComboCountry", "Select a nationality."},
    {"STT:SkirmishComboColor", "Select a color."},
    {"STT:SkirmishCBoxShortGame", "Players win when all enemy buildings are destroyed."},
    {"STT:SkirmishCBoxRedeploys", "Players have the ability to move their ConYard after it's deployed."},
    {"STT:SkirmishCBoxCrates", "Random Power-Up Crates will appear."},
    {"STT:SkirmishCBoxSWAllowed", "Super Weapons can be built."},
    {"STT:SkirmishCBoxBuildOffAlly", "Players can build off of their allies' ConYards."},
    {"STT:SkirmishSliderSpeed", "Controls unit speed and build times."},
    {"STT:SkirmishSliderCredits", "Sets the starting credits."},
    {"STT:SkirmishSliderUnit", "Sets the number of starting units."},
    {"STT:PlayerNone", "No player."},
    {"STT:PlayerDumbAI", "An easy computer opponent."},
    {"STT:PlayerSmartAI", "A medium computer opponent."},
    {"STT:PlayerGeniusAI", "A brutal computer opponent."},
};

}  // namespace

// country_names and tips are emptied first, so a second load replaces them instead of appending.
// country_names keeps the order of `countries`, so index i means the same country in both.
void Text::load(const std::vector<std::string>& countries) {
  for (const SkpEntry& e : kSkpEntries) this->*e.field = gf_csf(e.key, e.fallback);
  // Has to follow the loop, which is what fills none.
  none_player = none;
  for (size_t i = 0; i < color_abbrevs.size(); ++i) color_abbrevs[i] = gf_csf(kSkpColorKeys[i][0], kSkpColorKeys[i][1]);
  country_names.clear();
  // A rules name such as "Abc" is looked up as "Name:Abc" and shown as plain "Abc" when the table
  // lacks it.
  for (const std::string& c : countries) country_names.push_back(gf_csf("Name:" + c, c));
  tips.clear();
  for (const auto& t : kSkpTips) tips[t[0]] = gf_csf(t[0], t[1]);
}

const std::string& Text::tip(const std::string& key) const {
  // The static empty string outlives the call, so a miss can also return a reference; find adds no
  // entry for an unknown key.
  static const std::string kNoTip;
  const auto it = tips.find(key);
  return it == tips.end() ? kNoTip : it->second;
}

const std::string& Text::ai_label(int level) const {
  if (level == 0) return ai_hard;
  if (level == 1) return ai_normal;
  if (level == 2) return ai_easy;
  return none_player;
}

}  // namespace qv7engine::skp
