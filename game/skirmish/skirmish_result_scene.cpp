/*
 * Shows the score screen after a match and leads on to the next scene. handle keeps the mouse
 * state and notes a request to continue in action; next uses that request up and builds the scene
 * that follows. render and play_probe both read the same stats, title and mouse position, so a
 * change to what the page shows usually has to be made in both.
 */
#include "game/skirmish/skirmish_result_scene.h"

#include <cstdio>

#include "app/platform.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "game/frontend/front_end.h"
#include "game/frontend/mp_lan_scene.h"
#include "game/frontend/mp_online_scene.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

constexpr SDL_Rect kResultContinue{484, 199, 156, 42};

struct ResultColumn {
  int x;
  const char* key;
  const char* fallback;
};

// render draws the row values at these same x positions but with its own literals, so a column has
// to be moved in both places.
constexpr ResultColumn kResultColumns[] = {{16, "GUI:Player", "Player"},
                                           {118, "GUI:Kills", "Kills"},
                                           {181, "GUI:Losses", "Losses"},
                                           {256, "GUI:Built", "Built"},
                                           {331, "GUI:Score", "Score"}};

// ui_dev converts the button's layout rectangle to the coordinates the mouse events use; comparing
// with the raw rectangle would miss whenever the two differ.
bool result_over_button(int x, int y) { return point_in(ui_dev(kResultContinue), x, y); }

}  // namespace

// A result of 1 or more gives the victory title, 0 and below the other one. play_probe tests
// result > 0, which splits whole numbers at the same point.
GfSkirmishResultScene::GfSkirmishResultScene(bool no_audio_flag, int match_result, int match_frames,
                                             GfSkirmishStats match_stats)
    : no_audio(no_audio_flag), result(match_result), frames(match_frames), stats(std::move(match_stats)),
      title(match_result >= 1 ? gf_csf("TXT_VICTORIOUS", "You Are Victorious!") : gf_csf("TXT_LOST", "Game Over")) {}

GfSkirmishResultScene::~GfSkirmishResultScene() = default;

std::string GfSkirmishResultScene::time_text(int frames) { return play_time_text(frames); }

void GfSkirmishResultScene::handle(const InputEvent& ev) {
  const bool mouse = ev.kind == kEvMouseDown || ev.kind == kEvMouseUp || ev.kind == kEvMouseMove;
  // Other events leave the stored position alone, so a key press does not disturb the button's
  // highlight or the status tip.
  if (mouse) {
    mouse_x = ev.x;
    mouse_y = ev.y;
  }
  if (ev.kind == kEvMouseDown && ev.button == 0) {
    // Set by a left press anywhere on the page; render shows the button as pushed only while the
    // mouse is over it too. The request to continue is made on the press, without waiting for the
    // release.
    pressed = true;
    if (result_over_button(ev.x, ev.y)) action = kActionContinue;
  } else if (ev.kind == kEvMouseUp && ev.button == 0) {
    pressed = false;
  } else if (ev.kind == kEvKey && (ev.key == kKeyEnter || ev.key == kKeyEscape)) {
    action = kActionContinue;
  }
}

void GfSkirmishResultScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  const ShellXform xf = ui_xform();
  const ShellPainter p{r, &cache, g_shell_art, xf};
  ShellButton b;
  b.x = kResultContinue.x;
  b.y = kResultContinue.y;
  b.w = kResultContinue.w;
  b.h = kResultContinue.h;
  b.label = gf_csf("GUI:Continue", "Continue");
  const bool over = result_over_button(mouse_x, mouse_y);
  const std::string header = stats.network ? gf_csf("GUI:MultiplayerScore", "Multiplayer Score")
                                           : gf_csf("GUI:SkirmishScore", "Skirmish Score");
  // The list holds one button, so index 0 names it and -1 stands for no button, first for the
  // highlight and then for the pushed look.
  draw_shell(r, &cache, g_shell_art, xf, {b}, over ? 0 : -1, over && pressed ? 0 : -1, header, "", -1, nullptr, 1,
             nullptr);
  auto heading = [&](const std::string& s, int x, int y, int w, int h, int align) {
    p.text(s, x, y, w, h, align, ShellTone::heading, "oph:", 14);
  };
  auto body = [&](const std::string& s, int x, int y, int w, int h, int align) {
    p.text(s, x, y, w, h, align, ShellTone::bright, "opy:", kShellTextSize);
  };
  heading(title, 16, 60, 440, 30, kAlignCentre);
  if (stats.network) {
    body(gf_csf("GUI:GameNumber", "Game Number") + ": " + std::to_string(stats.game_number), 16, 110, 200, 20,
         kAlignLeft);
    body(time_text(frames), 256, 110, 200, 20, kAlignRight);
  } else {
    body(time_text(frames), 16, 110, 440, 20, kAlignCentre);
  }
  for (const ResultColumn& c : kResultColumns) heading(gf_csf(c.key, c.fallback), c.x, 173, 100, 20, kAlignLeft);
  int y = 199;
  for (const GfSkirmishStats::Row& row : stats.rows) {
    // A hidden row is skipped before y moves on, so it leaves no gap: the third shown row is at y
    // 239 however many hidden ones precede it.
    if (!row.shown) continue;
    body(p.fit(row.name, 100), 16, y, 100, 20, kAlignLeft);
    body(std::to_string(row.kills), 118, y, 60, 20, kAlignLeft);
    body(std::to_string(row.losses), 181, y, 60, 20, kAlignLeft);
    body(std::to_string(row.built), 256, y, 60, 20, kAlignLeft);
    body(std::to_string(row.score), 331, y, 80, 20, kAlignLeft);
    y += 20;
  }
  // The tip is empty while the mouse is off the button, and then nothing is drawn in the status
  // line.
  const std::string tip = status_text();
  if (!tip.empty()) body(tip, 15, 458, 454, 19, kAlignLeft);
}

std::string GfSkirmishResultScene::status_text() const {
  return result_over_button(mouse_x, mouse_y) ? gf_csf("STT:MPScoreButtonContinue", "") : std::string();
}

std::unique_ptr<Scene> GfSkirmishResultScene::next() {
  // The request is cleared as it is read, so one press leads to one change of scene. A null result
  // without quit set means that the page stays.
  const int requested = action;
  action = 0;
  if (requested != kActionContinue) return nullptr;
  // A network match goes back to the LAN or online scene, both of which need the menu rules and
  // art. If either is absent, it ends in the main menu like a skirmish.
  if (stats.network && g_menu_rules && g_menu_art) {
    if (stats.lan) return std::make_unique<MpLanScene>(*g_menu_rules, no_audio, *g_menu_art);
    return std::make_unique<MpOnlineScene>(*g_menu_rules, no_audio, *g_menu_art);
  }
  std::unique_ptr<Scene> menu = make_main_menu_scene(no_audio);
  // With no main menu to go to, the null result alone would look like staying on the page, so quit
  // marks the end.
  if (!menu) quit = true;
  return menu;
}

void GfSkirmishResultScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "result";
  probe.texts["outcome"] = result > 0 ? "WON" : "LOST";
  // What the page shows in words: its title, its column headings and the status line's tip.
  probe.texts["score_title"] = title;
  std::string columns;
  for (const ResultColumn& c : kResultColumns) columns += (columns.empty() ? "" : "|") + gf_csf(c.key, c.fallback);
  probe.texts["score_columns"] = columns;
  probe.texts["status"] = status_text();
  if (stats.network) {
    probe.texts["score_header"] = gf_csf("GUI:MultiplayerScore", "Multiplayer Score");
    probe.nums["score_net"] = 1;
    probe.nums["score_game"] = stats.game_number;
  }
  probe.nums["result_frames"] = frames;
  probe.nums["score_rows"] = static_cast<double>(stats.rows.size());
  for (const GfSkirmishStats::Row& row : stats.rows) {
    // The local house's tallies also go under fixed keys ending in 0, whatever its house number
    // is.
    if (row.house == stats.local_house) {
      probe.nums["score_kills0"] = row.kills;
      probe.nums["score_losses0"] = row.losses;
      probe.nums["score_built0"] = row.built;
    }
    if (row.house < 0) continue;
    // Completes keys such as "score(2)" for house 2. Hidden rows report their numbers too; only
    // the name depends on shown.
    const std::string n = std::to_string(row.house) + ")";
    if (stats.network && row.shown) probe.texts["score_name(" + n] = row.name;
    probe.nums["score(" + n] = row.score;
    probe.nums["score_kills(" + n] = row.kills;
    probe.nums["score_losses(" + n] = row.losses;
    probe.nums["score_built(" + n] = row.built;
  }
  // The rows arrive already sorted, so the first one is the top house; the value is negative if
  // that row belongs to no house.
  if (!stats.rows.empty()) probe.nums["score_top_house"] = stats.rows.front().house;
  const SDL_Rect d = ui_dev(kResultContinue);
  // Both names lead to the same rectangle, given in device coordinates like the hit test.
  probe.targets["menu"] = {d.x, d.y, d.w, d.h};
  probe.targets["continue"] = {d.x, d.y, d.w, d.h};
}

std::unique_ptr<Scene> gf_make_skirmish_result_scene(bool no_audio, const SkirmishConfig& /*cfg*/, int result,
                                                     int frames, GfSkirmishStats stats) {
  return std::make_unique<GfSkirmishResultScene>(no_audio, result, frames, std::move(stats));
}

}  // namespace qv7engine
