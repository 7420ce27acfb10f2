#include "tests/gamedata/strings.h"

#include <string>

#include "tests/fixtures/csf_writer.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/interface_texts.h"
#include "tests/gamedata/lobby_maps.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/sound_list.h"

namespace qv7gamedata {

namespace {

struct OwnText {
  const char* label;
  const char* text;
};
constexpr OwnText kShellTexts[] = {
    {"DESC:TUT1", "Training Grounds"}, {"DESC:ALL1", "Northern Front"}, {"DESC:SOV1", "Eastern Front"},
    {"CRD_TTL:ENGINE", "The Engine"},  {"CRD_TTL:ART", "Art of Shapes"}, {"CRD_TTL:MUSIC", "Plain Tones"}};

std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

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
  add(labels, "GUI:Soviets", sides()[1].title);
  for (const LabelText& t : interface_texts()) add(labels, t.label, t.text);
  add_tooltip_texts(labels);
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
