/*
 * Shows how a mission ended and decides what comes after it. The constructor copies the last
 * mission's statistics, reads the map and campaign tables, and stores a checkpoint when a won
 * mission has a successor. Mouse and keys only record an action; next() takes it and builds the
 * following scene, with the movies that can be played in between. Drawing, clicks and the probe
 * share one button table and one choice of the two houses compared, so they agree about what is on
 * the page.
 */
#include "game/campaign/campaign_result_scene.h"

#include <SDL.h>

#include <algorithm>
#include <exception>

#include "app/paths.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "assets/ini_text.h"
#include "assets/mix.h"
#include "engine/scenario/campaign_text.h"
#include "engine/scenario/scenario_basic.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_text.h"
#include "game/campaign/campaign_checkpoint_value.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/credits_scene.h"
#include "game/frontend/front_end.h"
#include "game/movies/movie_scene.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

// Must be filled before the scene is made: the constructor takes a copy, and later changes do not
// reach the page.
GfSkirmishStats g_campaign_last_stats;

namespace {

// The rectangle is in the page's own coordinates; ui_dev turns it into device ones. The label and
// the tip are text keys, and target is the name the probe reports.
struct ResultButton {
  SDL_Rect rect;
  const char* key;
  const char* fallback;
  const char* tip_key;
  const char* target;
  int action;
};

// The loops over this table count to 3, so a new button needs those bounds changed as well.
constexpr ResultButton kResultButtons[] = {
    {{484, 199, 156, 42}, "GUI:Continue", "Continue", "STT:MPCampScoreContinue", "continue",
     CampaignResultScene::kActionContinue},
    {{484, 241, 156, 42}, "GUI:Restart", "Restart", "STT:ConfirmExitButtonRestart", "retry",
     CampaignResultScene::kActionRestart},
    {{484, 409, 156, 42}, "GUI:MainMenu", "Main Menu", "STT:MPCampScoreQuit", "menu",
     CampaignResultScene::kActionMenu},
};

constexpr SDL_Color kResultPlayerBar{40, 110, 255, 255};
constexpr SDL_Color kResultOpponentBar{230, 30, 30, 255};
// The length of the longer bar in each row of the graph.
constexpr int kResultBarSpan = 257;

// Only Continue can be disabled. Restart and Main Menu always work, so the player can leave after
// a defeat or a failed read.
bool result_button_enabled(const CampaignResultScene& scene, int index) {
  return kResultButtons[index].action != CampaignResultScene::kActionContinue || scene.can_continue();
}

bool result_has_tally(const GfSkirmishStats::Row& row) { return row.kills >= 1 || row.losses >= 1 || row.built >= 1; }

std::string result_upper(std::string text) {
  for (char& c : text) c = qv7assets::ascii_upper(c);
  return text;
}

}  // namespace

// The order matters: the mission is read first, because both the checkpoint and the skipped page
// depend on what it found.
CampaignResultScene::CampaignResultScene(bool no_audio, const SkirmishConfig& config, int outcome, long frames)
    : stats_(g_campaign_last_stats), no_audio_(no_audio), config_(config), outcome_(outcome), frames_(frames) {
  try {
    read_mission();
  } catch (const std::exception&) {
    // The page works with what was read: no next mission, no movies, perhaps no title.
  }
  // Written as soon as the page opens, so progress is kept even if the player leaves without
  // pressing Continue.
  if (outcome_ == 1 && !next_map_.empty()) {
    const CampaignCheckpoint next{next_map_, config_.campaign_side, config_.campaign_difficulty};
    if (engine_ini_set(kCheckpointKey, campaign_checkpoint_value(next)))
      SDL_Log("[lifecycle] campaign checkpoint: %s (%s, difficulty %d)", next_map_.c_str(),
              config_.campaign_side.c_str(), config_.campaign_difficulty);
  }
  // The action is set as if Continue had been pressed, and next() then goes on without waiting for
  // input.
  if (outcome_ == 1 && skip_score_ && can_continue()) action_ = kActionContinue;
}

CampaignResultScene::~CampaignResultScene() = default;

// Any step here may throw, and the constructor keeps what was stored up to then. The title is
// looked up last, so its failure does not cost the next mission or the movies.
void CampaignResultScene::read_mission() {
  const std::string dir = with_trailing_slash(env_install_dir());
  const qv7assets::MixFile main_mix = qv7assets::MixFile::open_path(dir + "qv7.mix");
  const CampaignTables tables = camp::load_tables(main_mix);
  const ScenarioBasic basic = parse_scenario_basic(camp::load_map_ini(dir, config_.campaign_map));
  end_of_game_ = basic.end_of_game;
  // A mission that ends the game or stands alone leaves next_map_ empty, which also keeps the
  // constructor from writing a checkpoint.
  if (!basic.end_of_game && !basic.one_time_only)
    next_map_ = tables.next_scenario(config_.campaign_side, config_.campaign_map);
  skip_score_ = basic.skip_score;
  // The list order is the playing order: the movie after the score, then the one before the map
  // selection.
  for (const std::string* movie : {&basic.post_score, &basic.pre_map_select})
    if (!movie->empty()) movies_.push_back(*movie);
  if (end_of_game_) {
    // The final movie belongs to the side's battle entry and not to the map; a side other than VUV
    // takes the ALL1 entry.
    const char* battle = result_upper(config_.campaign_side) == "VUV" ? "SOV1" : "ALL1";
    // The battle's entry keeps "<none>" as written: it names no movie.
    if (const BattleEntry* entry = tables.battle(battle)) final_movie_ = campaign_text::movie(entry->final_movie);
  }
  const MissionInfo mission = tables.mission(config_.campaign_map);
  title_ = mission.ui_name.empty() ? config_.campaign_map : camp::csf_text(dir, mission.ui_name);
}

// Picks the two rows to compare. House 0 is the player; the opponent is the hostile house with the
// highest score among those that killed, lost or built something. One with 500 points but no tally
// loses to one with 200 points and a single kill, and on equal scores the earlier row stays.
CampaignResultScene::Graph CampaignResultScene::graph() const {
  Graph g;
  int first_candidate = -1;
  for (int i = 0; i < static_cast<int>(stats_.rows.size()); ++i) {
    const GfSkirmishStats::Row& row = stats_.rows[std::size_t(i)];
    if (row.house == 0) g.me = i;
    if (row.house <= 0 || !row.hostile) continue;
    if (first_candidate < 0) first_candidate = i;
    if (result_has_tally(row) && (g.them < 0 || row.score > stats_.rows[std::size_t(g.them)].score)) g.them = i;
  }
  // When no hostile house has a tally, the first hostile one is used; without any, the index stays
  // negative.
  if (g.them < 0) g.them = first_candidate;
  return g;
}

void CampaignResultScene::handle(const InputEvent& ev) {
  bool left_press = false;
  if (page_pointer_event(ev, mouse_x_, mouse_y_, mouse_down_, left_press)) {
    if (!left_press) return;
    // The click is compared in device coordinates, while hovered() converts the pointer to page
    // coordinates instead. A disabled button is passed over, so pressing it does nothing.
    for (int i = 0; i < 3; ++i)
      if (point_in(ui_dev(kResultButtons[i].rect), ev.x, ev.y) && result_button_enabled(*this, i)) {
        action_ = kResultButtons[i].action;
        break;
      }
    return;
  }
  if (ev.kind != kEvKey) return;
  // Escape leaves the page in either case, while Enter does nothing when the campaign cannot go
  // on.
  if (ev.key == kKeyEscape) action_ = can_continue() ? kActionContinue : kActionMenu;
  if (ev.key == kKeyEnter && can_continue()) action_ = kActionContinue;
}

// Returns the index in the button table, or -1 when the pointer is on no enabled button.
int CampaignResultScene::hovered() const {
  int cx = 0, cy = 0;
  ui_to_logical(mouse_x_, mouse_y_, cx, cy);
  int hover = -1;
  for (int i = 0; i < 3; ++i)
    if (result_button_enabled(*this, i) && point_in(kResultButtons[i].rect, cx, cy)) hover = i;
  return hover;
}

void CampaignResultScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  const ShellXform xf = ui_xform();
  const ShellPainter p{r, &cache, g_shell_art, xf};
  std::vector<ShellButton> buttons;
  for (int i = 0; i < 3; ++i) {
    ShellButton b;
    b.x = kResultButtons[i].rect.x;
    b.y = kResultButtons[i].rect.y;
    b.w = kResultButtons[i].rect.w;
    b.h = kResultButtons[i].rect.h;
    b.label = gf_csf(kResultButtons[i].key, kResultButtons[i].fallback);
    b.enabled = result_button_enabled(*this, i);
    buttons.push_back(std::move(b));
  }
  const int hover = hovered();
  // The button is drawn as pressed while the mouse is down over it.
  draw_shell(r, &cache, g_shell_art, xf, buttons, hover, mouse_down_ ? hover : -1,
             gf_csf("GUI:CampaignResults", "Campaign Results"), "", -1, nullptr, 1, nullptr);
  const auto heading = [&](const std::string& s, int x, int y, int w, int h, int align) {
    p.text(s, x, y, w, h, align, ShellTone::heading, "oph:", 14);
  };
  const auto body = [&](const std::string& s, int x, int y, int w, int h, int align) {
    p.text(s, x, y, w, h, align, ShellTone::bright, "opy:", kShellTextSize);
  };
  heading(outcome_ == 1 ? gf_csf("TXT_SCENARIO_WON", "Mission Accomplished")
                        : gf_csf("TXT_SCENARIO_LOST", "Mission Failed"),
          24, 60, 423, 30, kAlignCentre);
  body(title_, 24, 92, 423, 20, kAlignCentre);
  body(play_time_text(frames_), 24, 112, 423, 20, kAlignCentre);
  p.shade({24, 136, 423, 229}, SDL_Color{0, 0, 0, 170});
  p.outline({24, 136, 423, 229}, SDL_Color{255, 0, 0, 255});

  const Graph g = graph();
  if (g.drawn()) {
    static const char* const kKey[] = {"GUI:Kills", "GUI:Losses", "GUI:Built", "GUI:Score"};
    static const char* const kFb[] = {"Kills", "Losses", "Built", "Score"};
    const GfSkirmishStats::Row& me = stats_.rows[std::size_t(g.me)];
    const GfSkirmishStats::Row& them = stats_.rows[std::size_t(g.them)];
    const int mine[] = {me.kills, me.losses, me.built, me.score};
    const int theirs[] = {them.kills, them.losses, them.built, them.score};
    for (int i = 0; i < 4; ++i) {
      const int dy = 40 * i, a = mine[i], b = theirs[i];
      body(gf_csf(kKey[i], kFb[i]), 32, 154 + dy, 84, 18, kAlignLeft);
      // Each row has its own scale, set by its larger value; the 1 prevents a division by zero
      // when both are zero. With 30 kills against 10 the bars are 257 and 10 * 257 / 30 = 85 long.
      const int m = std::max({a, b, 1});
      const int wa = a * kResultBarSpan / m, wb = b * kResultBarSpan / m;
      // A value of zero still shows a bar one unit wide.
      p.fill({120, 150 + dy, std::max(wa, 1), 12}, kResultPlayerBar.r, kResultPlayerBar.g, kResultPlayerBar.b);
      p.fill({120, 165 + dy, std::max(wb, 1), 12}, kResultOpponentBar.r, kResultOpponentBar.g, kResultOpponentBar.b);
      // The bars start at 120, so the number stands 4 units behind the end of its bar.
      body(std::to_string(a), wa + 124, 147 + dy, 66, 16, kAlignLeft);
      body(std::to_string(b), wb + 124, 162 + dy, 66, 16, kAlignLeft);
    }
    // Places are named only after a victory with different scores. A defeat or a tie shows the
    // colour key with both names in the same area.
    if (outcome_ == 1 && me.score != them.score) {
      const bool mine_first = me.score > them.score;
      heading(gf_csf("GUI:FirstPlace", "First Place") + ": " + (mine_first ? me.name : them.name), 32, 315, 407, 20,
              kAlignLeft);
      body(gf_csf("GUI:SecondPlace", "Second Place") + ": " + (mine_first ? them.name : me.name), 32, 337, 407, 18,
           kAlignLeft);
    } else {
      p.fill({32, 319, 12, 12}, kResultPlayerBar.r, kResultPlayerBar.g, kResultPlayerBar.b);
      body(me.name, 50, 315, 180, 20, kAlignLeft);
      p.fill({32, 341, 12, 12}, kResultOpponentBar.r, kResultOpponentBar.g, kResultOpponentBar.b);
      body(them.name, 50, 337, 180, 20, kAlignLeft);
    }
  }
  if (hover >= 0) {
    const std::string tip = gf_csf(kResultButtons[hover].tip_key, "");
    if (!tip.empty()) body(tip, 15, 458, 454, 19, kAlignLeft);
  }
}

// The way on once the score movies are over: the next mission with the same side and difficulty,
// or after the last one the final movie and the credits. A new config is built for the next
// mission, so other settings of the finished one are not carried over.
std::unique_ptr<Scene> CampaignResultScene::after_score() const {
  if (!end_of_game_) {
    SkirmishConfig next;
    next.campaign_map = next_map_;
    next.campaign_side = config_.campaign_side;
    next.campaign_difficulty = config_.campaign_difficulty;
    return std::make_unique<CampaignLoadScene>(no_audio_, std::move(next));
  }
  const bool no_audio = no_audio_;
  const auto credits = [no_audio]() -> std::unique_ptr<Scene> {
    // The credits need both the menu's rules and its art; without either, the main menu takes
    // their place.
    if (g_menu_rules && g_menu_art) return std::make_unique<CreditsScene>(*g_menu_rules, no_audio, *g_menu_art, true);
    return make_main_menu_scene(no_audio);
  };
  if (!final_movie_.empty() && any_movie({final_movie_})) {
    // After the last movie the player must not be left without a page: the menu, else this one.
    auto page = std::make_shared<CampaignResultScene>(*this);
    return std::make_unique<MovieScene>(std::vector<std::string>{final_movie_},
                                        [credits, page]() -> std::unique_ptr<Scene> {
                                          if (auto s = credits()) return s;
                                          return std::make_unique<CampaignResultScene>(*page);
                                        });
  }
  return credits();
}

std::unique_ptr<Scene> CampaignResultScene::next() {
  const int requested = action_;
  // Cleared before the page is copied below, so a copy shown again later waits for input instead
  // of repeating the action.
  action_ = 0;
  if (requested == kActionContinue) {
    std::vector<std::string> selected;
    // Movies that cannot be found are left out; if none remains, the page goes straight to what
    // follows the score.
    for (const std::string& movie : movies_)
      if (any_movie({movie})) selected.push_back(movie);
    if (selected.empty()) return after_score();
    // The movie scene may outlive this page, so its callback holds a copy and not a pointer to
    // this object.
    auto page = std::make_shared<CampaignResultScene>(*this);
    return std::make_unique<MovieScene>(std::move(selected), [page] { return page->after_score(); });
  }
  if (requested == kActionRestart) return std::make_unique<CampaignLoadScene>(no_audio_, config_);
  if (requested == kActionMenu) {
    // Going back to the menu gives up the stored checkpoint, unlike a restart, which leaves it
    // alone.
    campaign_checkpoint_clear();
    std::unique_ptr<Scene> menu = make_main_menu_scene(no_audio_);
    // Without a menu there is no scene to go to, so the program is asked to end.
    if (!menu) quit_ = true;
    return menu;
  }
  return nullptr;
}

// Reports the page's state for automated play, using the same hover, graph and button tests as the
// drawing code.
void CampaignResultScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "result";
  probe.texts["outcome"] = outcome_ == 1 ? "WON" : "LOST";
  probe.texts["map"] = config_.campaign_map;
  probe.texts["next_map"] = next_map_;
  probe.texts["final_movie"] = final_movie_;
  probe.nums["result_frames"] = static_cast<double>(frames_);
  probe.nums["end_of_game"] = end_of_game_ ? 1 : 0;
  const int hover = hovered();
  probe.texts["status"] = hover >= 0 ? gf_csf(kResultButtons[hover].tip_key, "") : std::string();
  const Graph g = graph();
  const GfSkirmishStats::Row* me = g.me >= 0 ? &stats_.rows[std::size_t(g.me)] : nullptr;
  const GfSkirmishStats::Row* them = g.them >= 0 ? &stats_.rows[std::size_t(g.them)] : nullptr;
  probe.texts["graph_me_name"] = me ? me->name : "";
  probe.texts["graph_them_name"] = them ? them->name : "";
  if (me) {
    probe.nums["graph_me_score"] = me->score;
    probe.nums["graph_me_built"] = me->built;
  }
  if (them) {
    probe.nums["graph_them_score"] = them->score;
    probe.nums["graph_them_built"] = them->built;
  }
  probe.nums["graph_rows"] = g.drawn() ? 4 : 0;
  // drawn() is tested before the two rows are read, since either pointer can be null.
  const bool places = g.drawn() && outcome_ == 1 && me->score != them->score;
  probe.nums["places_shown"] = places ? 1 : 0;
  // On equal scores this names the player, although the page shows no places then; places_shown
  // tells the two cases apart.
  probe.texts["first_place"] = !g.drawn() ? "" : (them->score > me->score ? them->name : me->name);
  for (int i = 0; i < 3; ++i) {
    // A disabled button gets no target. The others are given in device coordinates, the ones
    // handle() compares clicks with.
    if (!result_button_enabled(*this, i)) continue;
    const SDL_Rect d = ui_dev(kResultButtons[i].rect);
    probe.targets[kResultButtons[i].target] = {d.x, d.y, d.w, d.h};
  }
}

std::unique_ptr<Scene> make_campaign_result_scene(bool no_audio, const SkirmishConfig& config, int outcome,
                                                  long frames) {
  return std::make_unique<CampaignResultScene>(no_audio, config, outcome, frames);
}

}  // namespace qv7engine
