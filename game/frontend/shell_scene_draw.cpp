// How a shell page draws itself and what it shows to play scripts.
#include <SDL.h>

#include <cctype>
#include <cmath>

#include "app/block_font.h"
#include "app/capture.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/shell_ui.h"
#include "app/shell_widgets.h"
#include "app/texture_cache.h"
#include "app/version.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "game/movies/bink_async.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

// status_text takes the first row that fits, so a row bound to a page must stand before the -1 row
// with the same label. With "Network" the other way round, the options page would get the main
// menu's tip.
struct ShellTip {
  const char* label;
  int page;  // -1: any page
  const char* key;
};

// Tool tips of the buttons, by label (and page where one label means two things).
constexpr ShellTip kShellTips[] = {
    {"Single Player", -1, "STT:MainButtonSinglePlayer"},
    {"Internet", -1, "STT:MainButtonHBOnline"},
    {"Network", kPageOptions, "STT:MainOptButtonNetwork"},
    {"Network", -1, "STT:MainButtonNetwork"},
    {"Movies & Credits", -1, "STT:MainButtonMovies"},
    {"Options", -1, "STT:MainButtonOptions"},
    {"Exit Game", -1, "STT:MainButtonExitGame"},
    {"New Campaign", -1, "STT:SingleButtonNewCampaign"},
    {"Load Saved Game", -1, "STT:SingleButtonLoadSavedGame"},
    {"Skirmish", -1, "STT:SingleButtonSkirmish"},
    {"Sneak Peeks", -1, "STT:OptionsButtonSneak"},
    {"Play Movies", -1, "STT:OptionsButtonMovies"},
    {"View Credits", -1, "STT:OptionsButtonCredits"},
    {"Keyboard", -1, "STT:MainOptButtonKeyboard"},
    {"Load", -1, "STT:CampaignButtonLoad"},
    {"Back", -1, "STT:CampaignButtonBack"},
    {"Main Menu", kPageSingle, "STT:SingleButtonBack"},
    {"Main Menu", kPageOptions, "STT:MainOptButtonBack"},
    {"Main Menu", -1, "STT:OptionsButtonBack"},
};
// Shown as it stands, without the gf_csf lookup that the keys in kShellTips go through.
constexpr const char* kAboutTip = "Version, licence and third-party notices";

// Colours for render_fallback. Only r, g and b are read, and the draw calls pass their own alpha
// of 255.
constexpr SDL_Color kBlockLookClear{12, 12, 14, 255};
constexpr SDL_Color kBlockLookTitle{220, 60, 50, 255};
constexpr SDL_Color kBlockLookFill{60, 26, 26, 255};
constexpr SDL_Color kBlockLookEdge{210, 70, 60, 255};
constexpr SDL_Color kBlockLookFillOff{26, 26, 30, 255};
constexpr SDL_Color kBlockLookEdgeOff{90, 90, 100, 255};
constexpr SDL_Color kBlockLookLabel{235, 235, 240, 255};
constexpr SDL_Color kBlockLookLabelOff{110, 112, 124, 255};

// Keeps the order and count of the layout, because render passes hover and pressed as indices that
// must fit both lists.
std::vector<ShellButton> shell_draw_buttons(const std::vector<ShellPageButton>& layout) {
  std::vector<ShellButton> out;
  out.reserve(layout.size());
  for (const ShellPageButton& b : layout) out.push_back(ShellButton{b.x, b.y, b.w, b.h, b.label, b.enabled, b.action});
  return out;
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string shell_upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Trailing spaces go before the suffix is joined on, so the suffix alone sets the gap. A text of
// nothing but spaces leaves just the suffix.
std::string shell_version_text() {
  std::string v = gf_csf("GUI:Version", "Version");
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v + kShellVersionSuffix;
}

qv7play::Rect shell_rect(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

// Fills out with one frame number for each of the six button slots, -1 meaning none, and returns
// whether the caller should use them. When it returns false at t <= 0, out has not been written
// and must not be read.
bool shell_slot_frames(const std::vector<ShellPageButton>& buttons, bool leaving, double t, int out[6]) {
  bool occupied[6] = {};
  for (const ShellPageButton& b : buttons) {
    const int k = (b.y - kShellSlotY0) / kShellSlotStep;
    // The test on b.y is not redundant: integer division rounds toward zero, so a button one pixel
    // above the first slot would count as slot 0, and one further up would give a negative index.
    if (b.y >= kShellSlotY0 && k < 6) occupied[k] = true;
  }
  const int steps = static_cast<int>(t / kShellSlotStepSeconds);
  if (leaving) {
    for (int k = 0; k < 6; ++k) {
      // Slots start one step apart from the top, the first after one full step. At steps = 3, slot
      // 0 has d = 2 and shows 7 if occupied or 13 if empty, slot 2 shows 5 or 11, and slot 3 still
      // has -1. After d = 5 both kinds rest at 10.
      const int d = steps - 1 - k;
      out[k] = d < 0 ? -1 : d > 5 ? 10 : occupied[k] ? 5 + d : 11 + d;
    }
    return true;
  }
  if (t <= 0.0) return false;
  bool any = false;
  for (int k = 0; k < 6; ++k) {
    // Entering runs the frames backwards, and only for occupied slots. At steps = 2, slot 0 shows
    // 8, slot 1 shows 9, and slots 2 to 5 wait at 10. A slot goes from 5 at d = 5 to -1, so with
    // slot 5 occupied the function returns false from step 11 on.
    const int d = steps - k;
    out[k] = !occupied[k] ? -1 : d < 0 ? 10 : d <= 5 ? 10 - d : -1;
    any = any || out[k] != -1;
  }
  return any;
}

// A negative leave_time_ means the page is not leaving, and then the entry clock drives the
// frames.
bool ShellScene::slot_frames(int out[6]) const {
  const bool leaving = leave_time_ >= 0.0;
  return shell_slot_frames(layout(), leaving, leaving ? leave_time_ : enter_time_, out);
}

// Tip for the button under the pointer, or empty. Missing settings count as tool tips switched on.
// Disabled buttons get their tip too, unlike the hover search in render.
std::string ShellScene::status_text() const {
  if (g_user_settings && !g_user_settings->ToolTips) return {};
  for (const ShellPageButton& b : layout()) {
    if (!point_in(xf().hit(b.x, b.y, b.w, b.h), mouse_x_, mouse_y_)) continue;
    if (b.label == "About") return kAboutTip;
    for (const ShellTip& t : kShellTips)
      if (b.label == t.label && (t.page < 0 || t.page == page_)) return gf_csf(t.key, "");
    // The first button hit settles the answer, so one without a tip gives an empty line instead of
    // letting the search go on.
    return {};
  }
  return {};
}

// Page drawing for when the art cannot be drawn: plain boxes and block letters from the same
// layout(), so buttons stand where the pointer tests expect them.
void ShellScene::render_fallback(SDL_Renderer* r, TextureCache& cache) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, kBlockLookClear.r, kBlockLookClear.g, kBlockLookClear.b, 255);
  SDL_RenderClear(r);
  const std::string title = shell_upper(shell_page_title(page_));
  // At scale 6 a character takes 36 pixels, so a title of 7 characters is 252 wide and half of the
  // remaining canvas width goes to its left.
  draw_text(r, title, (kSceneCanvasW - 36 * static_cast<int>(title.size())) / 2, 60, 6, kBlockLookTitle.r,
            kBlockLookTitle.g, kBlockLookTitle.b);
  for (const ShellPageButton& b : layout()) {
    const SDL_Rect d = xf().dev(b.x, b.y, b.w, b.h);
    const SDL_Color fill = b.enabled ? kBlockLookFill : kBlockLookFillOff;
    const SDL_Color edge = b.enabled ? kBlockLookEdge : kBlockLookEdgeOff;
    const SDL_Color ink = b.enabled ? kBlockLookLabel : kBlockLookLabelOff;
    SDL_SetRenderDrawColor(r, fill.r, fill.g, fill.b, 255);
    SDL_RenderFillRect(r, &d);
    SDL_SetRenderDrawColor(r, edge.r, edge.g, edge.b, 255);
    SDL_RenderDrawRect(r, &d);
    const std::string label = shell_upper(b.label);
    const int w = 18 * static_cast<int>(label.size());
    draw_text(r, label, d.x + (d.w - w) / 2, d.y + (d.h - 21) / 2, 3, ink.r, ink.g, ink.b);
  }
  // The boxes were drawn without blending. It is switched on before the dialogs, which come last
  // so that they cover the page.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  dialog_.render(r, cache, SDL_GetTicks(), false);
  if (confirm_.open) confirm_.render(r, &cache, false);
}

// Brings the newest decoded movie frame into a texture kept between calls. Null means there is
// nothing to show yet, and render hands that on to draw_shell.
SDL_Texture* ShellScene::render_movie(SDL_Renderer* r) {
  const int w = art_.bink_width, h = art_.bink_height;
  if (!art_.bink_async || art_.bink_frames <= 0 || w <= 0 || h <= 0 || movie_frame_ < 0) return nullptr;
  if (!movie_texture_) {
    movie_texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!movie_texture_) return nullptr;
    SDL_SetTextureBlendMode(movie_texture_, SDL_BLENDMODE_NONE);
    // A new texture holds no frame yet, so -1 makes any decoded frame count as new.
    movie_uploaded_ = -1;
  }
  BinkAsync& movie = *art_.bink_async;
  int decoded = -1;
  {
    // The frame number and its pixels are read under one lock so that they belong together. The
    // upload comes after the lock is released, so the decoder does not wait for it.
    std::lock_guard<std::mutex> lock(movie.mu);
    decoded = movie.ready;
    if (decoded >= 0 && decoded != movie_uploaded_) movie_pixels_ = movie.back;
  }
  if (decoded < 0) return nullptr;
  // A frame of another size than the movie's is left out: the previous image stays.
  if (decoded != movie_uploaded_ && movie_pixels_.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4 &&
      SDL_UpdateTexture(movie_texture_, nullptr, movie_pixels_.data(), w * 4) == 0)
    movie_uploaded_ = decoded;
  // A failed or skipped upload leaves movie_uploaded_ unchanged, so the next call tries again.
  return movie_texture_;
}

// Draws from back to front: page, page extras, status line, dialog, keyboard page, and the exit
// question on top.
void ShellScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  if (!art_.drawable()) {
    render_fallback(r, cache);
    return;
  }
  const std::vector<ShellPageButton> buttons = layout();
  int hover = -1;
  for (size_t i = 0; i < buttons.size() && hover < 0; ++i) {
    const ShellPageButton& b = buttons[i];
    if (b.enabled && point_in(xf().hit(b.x, b.y, b.w, b.h), mouse_x_, mouse_y_)) hover = static_cast<int>(i);
  }
  // The pressed look follows the pointer: with the button held it vanishes when the pointer slides
  // off.
  const int pressed = pressed_ ? hover : -1;
  // Compares page numbers, so the order of the page constants decides which pages play the movie.
  SDL_Texture* movie = page_ <= kPageMovies ? render_movie(r) : nullptr;
  int frames[6];
  const bool with_frames = slot_frames(frames);
  // The animation index advances every 0.012 s and wraps after 91 frames: at 1.206 s it is 100 %
  // 91 = 9. The slot frames are passed only if slot_frames filled them.
  draw_shell(r, &cache, g_shell_art, xf(), shell_draw_buttons(buttons), hover, pressed, shell_page_title(page_),
             shell_version_text(), static_cast<int>(anim_time_ / 0.012) % 91, movie, 0,
             with_frames ? frames : nullptr);
  if (page_ == kPageMain) {
    draw_text(r, shell_upper(std::string("ENGINE ") + kVersionText), 6, platform.height() - 12, 1, 150, 150, 150);
  }
  if (page_ == kPageOptions) options_render(r, cache, platform);
  if (page_ == kPageCampaign) campaign_render(r, cache);
  if (!dialog_.is_open && page_ != kPageCampaign) {
    const std::string tip = status_text();
    if (!tip.empty()) shell_status_line(ShellPainter{r, &cache, g_shell_art, xf()}, tip);
  }
  dialog_.render(r, cache, SDL_GetTicks(), false);
  keyboard_.render(r, cache, SDL_GetTicks());
  if (confirm_.open) {
    confirm_.render(r, &cache, false);
    // The developer auto-shot keeps the first frame of the exit question.
    if (!exit_shot_) {
      exit_shot_ = true;
      dev_autoshot(platform, "shell_exit");
    }
  }
}

// With the keyboard page open, the buttons beneath it are not reported, only the page, the leaving
// flag and what the keyboard page adds.
void ShellScene::play_probe(qv7play::Probe& probe) {
  const std::string title = shell_page_title(page_);
  probe.scene = "shell:" + title;
  probe.texts["page"] = title;
  probe.nums["shell_leaving"] = leave_time_ >= 0.0 ? 1 : 0;
  keyboard_.play_probe(probe);
  if (keyboard_.open) return;
  if (page_ == kPageOptions) options_probe(probe);
  for (const ShellPageButton& b : layout()) {
    const qv7play::Rect rect = shell_rect(xf().dev(b.x, b.y, b.w, b.h));
    probe.targets["button:" + b.label] = rect;
    probe.nums["button_enabled(" + b.label + ")"] = b.enabled ? 1 : 0;
    // A page-changing button in the back position is also listed as "button:Back", so a script can
    // go back without knowing its label. locate follows the same rule.
    if (b.y == kShellBackY && b.action == kActPage && b.label != "Back") {
      probe.targets["button:Back"] = rect;
      probe.nums["button_enabled(Back)"] = b.enabled ? 1 : 0;
    }
  }
  probe.texts["status"] = status_text();
  probe.nums["quit_requested"] = quit_ ? 1 : 0;
  // Set before the dialog's own probe runs, so that a value written there stands.
  probe.nums["dialog_open"] = 0;
  if (page_ == kPageCampaign) campaign_probe(probe);
  dialog_.play_probe(probe);
  confirm_.play_probe(probe);
}

// Gives the centre of the first enabled button that fits the target. On false, x and y are left as
// they were.
bool ShellScene::locate(const std::string& target, int& x, int& y) {
  for (const ShellPageButton& b : layout()) {
    if (!b.enabled) continue;
    const bool back = target == "button:Back" && b.y == kShellBackY && b.action == kActPage;
    if (target != "button:" + b.label && !back) continue;
    const SDL_Rect d = xf().dev(b.x, b.y, b.w, b.h);
    x = d.x + d.w / 2;
    y = d.y + d.h / 2;
    return true;
  }
  return false;
}

void ShellScene::probe(std::map<std::string, int64_t>& values) {
  values["scene.shell"] = 1;
  values["page"] = page_;
}

}  // namespace qv7engine
