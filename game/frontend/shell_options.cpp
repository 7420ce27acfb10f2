// The Options page of the shell: sliders, check boxes, the window-size list and their drawing.
#include <SDL.h>

#include <string>

#include "app/platform.h"
#include "app/setting_values.h"
#include "app/settings.h"
#include "app/shell_geometry.h"
#include "app/shell_ui.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "game/presentation/audio_system.h"
#include "play/probe.h"
#include "render/pres_log.h"

namespace qv7engine {

// Runs the Options page, where a slider's index ties together its rectangle here, its value in
// option_value and, from 3 up, its audio bus. options_handle turns a press or drag into
// options_set_slider, which stores the value, adjusts the live mixer and plays a tick. Those edits
// stay in options_ until commit_options saves them as the page is left. A window size takes
// another path: options_pick_mode saves it at once and leaves the resize to the next
// options_render through pending_mode_.
const ShellScene::Slider ShellScene::kSliders[6] = {
    {{37, 73, 180, 21}, 1, 0, "visual"},   {{37, 178, 180, 21}, 2, 0, "difficulty"},
    {{255, 284, 180, 21}, 6, 0, "scroll"}, {{37, 406, 127, 21}, 10, 50, "music"},
    {{183, 406, 127, 21}, 10, 50, "sound"}, {{330, 406, 127, 21}, 10, 50, "voice"}};

// The order here must match the labels, the script names and the option arrays built in
// options_handle, options_render and options_probe.
const SDL_Rect ShellScene::kChecks[3] = {{37, 260, 195, 16}, {37, 284, 195, 16}, {37, 308, 195, 16}};

namespace {

constexpr const char* kOptionCheckLabels[3] = {"Tooltips", "Target Lines", "See Hidden Objects"};
constexpr const char* kOptionCheckScripts[3] = {"tooltips", "targetlines", "hidden"};
constexpr SDL_Rect kOptionResBox{255, 73, 180, 21};
// Shared by the hit test, the drawing and the probe, so the open list's rows stay lined up.
constexpr int kOptionRowH = 18;
// Indexed by slider number minus 3, so slider 4 reaches the Sound bus.
constexpr AudioBus kOptionBuses[3] = {AudioBus::Music, AudioBus::Sound, AudioBus::Voice};

struct OptionText {
  const char* text;
  SDL_Rect box;
  int align;
  bool heading;
};
constexpr OptionText kOptionTexts[] = {
    {"Display Options", {15, 16, 210, 16}, kAlignLeft, true},
    {"Game Options", {15, 121, 447, 16}, kAlignLeft, true},
    {"UI Options", {15, 227, 447, 16}, kAlignLeft, true},
    {"Audio Options", {15, 349, 447, 16}, kAlignLeft, true},
    {"Visual Details", {37, 48, 90, 16}, kAlignLeft, false},
    {"Higher", {127, 48, 90, 16}, kAlignRight, false},
    {"Set Game Resolution", {255, 48, 180, 16}, kAlignLeft, false},
    {"Difficulty", {37, 154, 90, 16}, kAlignLeft, false},
    {"Harder", {127, 154, 90, 16}, kAlignRight, false},
    {"Scroll Rate", {255, 260, 90, 16}, kAlignLeft, false},
    {"Faster", {345, 260, 90, 16}, kAlignRight, false},
};
// Kept apart from the other captions because these turn dim when audio is not ready.
constexpr OptionText kOptionVolumeTexts[] = {
    {"Music Volume", {37, 381, 127, 16}, kAlignCentre, false},
    {"Sound Volume", {183, 381, 127, 16}, kAlignCentre, false},
    {"Voice Volume", {330, 381, 127, 16}, kAlignCentre, false},
};

std::string option_mode_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h) + " x 16"; }

int option_floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The canvas point of a frame point on the shell: floor((px - 160) / 1.5), floor(py / 1.5).
void option_canvas(int px, int py, int& x, int& y) {
  // Doubling and then dividing by 3 does the division by 1.5 in whole numbers. Frame x 161 gives 0
  // and 159 gives -1, so the canvas edge stays sharp.
  x = option_floor_div((px - 160) * 2, 3);
  y = option_floor_div(py * 2, 3);
}

// Both ends are included, so a box 180 wide starting at 37 is tested as 37 to 216.
bool option_in(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

// Rows of the open list, options_pick_mode and pending_mode_ all use indexes into this vector. The
// list box in options_render is sized for six rows, so a longer vector needs a change there too.
const std::vector<SDL_Point>& ShellScene::modes() {
  static const std::vector<SDL_Point> kModes{{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1600, 900}, {1920, 1080}};
  return kModes;
}

// Hands back a reference so that callers can write through it. Indexes outside 0 to 4 land on the
// voice volume, so pass only 0 to 5.
int& ShellScene::option_value(int slider) {
  switch (slider) {
    case 0: return options_.visual;
    case 1: return options_.difficulty;
    case 2: return options_.scroll;
    case 3: return options_.music;
    case 4: return options_.sound;
    default: return options_.voice;
  }
}

void ShellScene::options_slider_sound(int slider) const {
  // The music slider leaves before the log line, so it produces neither a log entry nor a click.
  if (slider == 3) return;
  // Logged ahead of the audio check, so the entry appears even when no sound can be played.
  pres_log(0, std::string("sound MenuClick (") + (slider >= 4 ? "volume preview" : "slider tick") + ")");
  if (!audio_ready()) return;
  Mixer& mixer = *art_.audio->mixer;
  if (slider == 5) {
    if (!mixer.sound("menu:click:voice"))
      if (const MixerSound* click = mixer.sound("menu:click")) {
        // The voice preview is a copy of the click moved to the Voice bus, so it is heard at the
        // voice volume while the stored click keeps its own bus. It is registered under its own
        // name on first use and found there afterwards.
        MixerSound voice = *click;
        voice.bus = static_cast<int>(AudioBus::Voice);
        mixer.register_sound("menu:click:voice", std::move(voice));
      }
    mixer.play("menu:click:voice", 0.0);
    return;
  }
  mixer.play("menu:click", 0.0);
}

void ShellScene::options_set_slider(int slider, int x) {
  const Slider& s = kSliders[slider];
  const int v = trackbar_pos_from_x(x - s.rect.x, s.max, s.rect.w, s.reserve);
  int& value = option_value(slider);
  // Without this a drag within one step would tick on each mouse move.
  if (v == value) return;
  value = v;
  // The gain is set before the sound plays, so the preview is heard at the new level. Only the
  // mixer changes here; the setting itself is stored by commit_options.
  if (slider >= 3 && audio_ready())
    art_.audio->mixer->set_bus_gain(kOptionBuses[slider - 3], volume_gain_permille(slider_to_volume(v)));
  options_slider_sound(slider);
}

void ShellScene::options_pick_mode(int row) {
  // The platform is not at hand here, so only the row is remembered and options_render does the
  // resize. The row must be a valid index into modes().
  pending_mode_ = row;
  const SDL_Point m = modes()[static_cast<size_t>(row)];
  if (g_user_settings) {
    g_user_settings->ScreenWidth = m.x;
    g_user_settings->ScreenHeight = m.y;
    save_user_settings(*g_user_settings);
  }
  resolution_text_ = option_mode_text(m.x, m.y);
}

bool ShellScene::options_handle(const InputEvent& ev) {
  int x = 0, y = 0;
  option_canvas(ev.x, ev.y, x, y);
  if (ev.kind == kEvMouseMove) {
    if (drag_slider_ >= 0) options_set_slider(drag_slider_, x);
    // Without a drag the move is reported as unused, and handle() goes on with it.
    return drag_slider_ >= 0;
  }
  if (ev.kind == kEvMouseUp) {
    if (ev.button == 0 && drag_slider_ >= 0) {
      options_set_slider(drag_slider_, x);
      drag_slider_ = -1;
      return true;
    }
    return false;
  }
  if (ev.kind != kEvMouseDown || ev.button != 0) return false;
  int hit = -1;
  if (option_in(x, 37, 216) && option_in(y, 73, 93)) hit = 0;
  else if (option_in(x, 37, 216) && option_in(y, 178, 198)) hit = 1;
  else if (option_in(x, 255, 434) && option_in(y, 284, 304)) hit = 2;
  else if (audio_ready() && option_in(y, 406, 426)) {
    // Only the track takes presses, not the 50 pixels reserved for the value text: 127 - 50 = 77
    // pixels, so 37 to 113.
    if (option_in(x, 37, 113)) hit = 3;
    else if (option_in(x, 183, 259)) hit = 4;
    else if (option_in(x, 330, 406)) hit = 5;
  }
  if (hit >= 0) {
    const Slider& s = kSliders[hit];
    const int thumb = s.rect.x + trackbar_thumb_x(option_value(hit), s.max, s.rect.w, s.reserve);
    // The thumb is 12 pixels wide. Pressing it begins a drag and leaves the value alone; pressing
    // elsewhere on the track jumps to that value without starting a drag.
    if (x >= thumb && x <= thumb + 11) {
      drag_slider_ = hit;
    } else {
      options_set_slider(hit, x);
    }
    return true;
  }
  if (option_in(x, 37, 231)) {
    bool* boxes[3] = {&options_.tooltips, &options_.target_lines, &options_.see_hidden};
    for (int i = 0; i < 3; ++i) {
      if (option_in(y, kChecks[i].y, kChecks[i].y + 15)) {
        *boxes[i] = !*boxes[i];
        return true;
      }
    }
  }
  // Sliders and check boxes are tested earlier, so pressing one leaves the list open. Any other
  // left press closes it and goes no further, even one over a page button.
  if (combo_open_) {
    if (option_in(x, 255, 434) && y >= 95) {
      // Rows count from y = 95: 113 gives row 1, 202 gives row 5, and 203 gives row 6, which fails
      // the size test and just closes the list.
      const int row = (y - 95) / kOptionRowH;
      if (row < static_cast<int>(modes().size())) options_pick_mode(row);
    }
    combo_open_ = false;
    return true;
  }
  if (option_in(x, 255, 434) && option_in(y, 73, 93)) {
    combo_open_ = true;
    play_click();
    return true;
  }
  return false;
}

void ShellScene::options_render(SDL_Renderer* r, TextureCache& cache, Platform& platform) {
  if (pending_mode_ >= 0) {
    const SDL_Point m = modes()[static_cast<size_t>(pending_mode_)];
    // Cleared before the resize so that one choice resizes the window once.
    pending_mode_ = -1;
    if (SDL_Window* w = platform.window()) {
      const Uint32 flags = SDL_GetWindowFlags(w);
      // A full-screen window keeps its size; the choice is already in the settings by then.
      if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) SDL_SetWindowSize(w, m.x, m.y);
    }
  }
  const ShellPainter p{r, &cache, g_shell_art, xf()};
  for (const OptionText& t : kOptionTexts) {
    p.text(t.text, t.box.x, t.box.y, t.box.w, t.box.h, t.align, t.heading ? ShellTone::heading : ShellTone::bright,
           t.heading ? "oph:" : "opy:", t.heading ? 14 : 12);
  }
  const bool audio = audio_ready();
  for (const OptionText& t : kOptionVolumeTexts) {
    p.text(t.text, t.box.x, t.box.y, t.box.w, t.box.h, t.align, audio ? ShellTone::bright : ShellTone::dim,
           audio ? "opy:" : "opd:", 12);
  }
  // Until a size is picked on this page, the box shows the platform's current size.
  const std::string res =
      resolution_text_.empty() ? option_mode_text(platform.width(), platform.height()) : resolution_text_;
  p.combo(kOptionResBox, res, true, combo_open_);
  if (combo_open_) {
    // Six rows of 18 plus a one-pixel border above and below make 110.
    const SDL_Rect list{255, 95, 180, kOptionRowH * 6 + 2};
    p.fill(list, 0, 0, 0);
    p.outline(list, SDL_Color{255, 0, 0, 255});
    for (size_t i = 0; i < modes().size(); ++i) {
      p.text(option_mode_text(modes()[i].x, modes()[i].y), 259, 96 + kOptionRowH * static_cast<int>(i), 172,
             kOptionRowH, kAlignLeft, ShellTone::bright, "opy:", 12);
    }
  }
  for (int i = 0; i < 6; ++i) {
    const Slider& s = kSliders[i];
    const int v = option_value(i);
    p.trackbar(s.rect, v, s.max, s.reserve > 0, std::to_string(v), i < 3 || audio);
  }
  const bool checks[3] = {options_.tooltips, options_.target_lines, options_.see_hidden};
  for (int i = 0; i < 3; ++i) p.checkbox(kChecks[i], checks[i], kOptionCheckLabels[i], true);
}

void ShellScene::options_probe(qv7play::Probe& probe) const {
  auto rect = [&](int x, int y, int w, int h) {
    const SDL_Rect d = xf().dev(x, y, w, h);
    return qv7play::Rect{d.x, d.y, d.w, d.h};
  };
  probe.targets["opt:res"] = rect(kOptionResBox.x, kOptionResBox.y, kOptionResBox.w, kOptionResBox.h);
  const bool checks[3] = {options_.tooltips, options_.target_lines, options_.see_hidden};
  for (int i = 0; i < 3; ++i) {
    probe.targets[std::string("opt:check:") + kOptionCheckScripts[i]] = rect(37, kChecks[i].y, 18, 16);
    probe.nums[std::string("opt_check(") + kOptionCheckScripts[i] + ")"] = checks[i] ? 1 : 0;
  }
  // Rows are published only while the list is open, because a press there chooses nothing when it
  // is closed.
  if (combo_open_)
    for (size_t i = 0; i < modes().size(); ++i)
      probe.targets["opt:res:" + std::to_string(i)] = rect(255, 96 + kOptionRowH * static_cast<int>(i), 180, kOptionRowH);
  for (int i = 0; i < 6; ++i) {
    const Slider& s = kSliders[i];
    for (int v = 0; v <= s.max; ++v) {
      int first = -1, last = -1;
      // Tries each track pixel to learn which ones select v, then publishes their midpoint. The
      // reserved text area is left out, so a volume slider is scanned over 77 pixels.
      for (int k = 0; k < s.rect.w - s.reserve; ++k) {
        if (trackbar_pos_from_x(k, s.max, s.rect.w, s.reserve) != v) continue;
        if (first < 0) first = k;
        last = k;
      }
      const int px = s.rect.x + (first < 0 ? 0 : (first + last) / 2);
      const SDL_Rect d = xf().dev(px, s.rect.y + s.rect.h / 2, 0, 0);
      probe.targets[std::string("opt:slider:") + s.script + "=" + std::to_string(v)] = {d.x, d.y, 2, 2};
    }
    // option_value returns a writable reference and so is not const; the cast is used here for
    // reading only.
    probe.nums[std::string("opt_pos(") + s.script + ")"] = const_cast<ShellScene*>(this)->option_value(i);
  }
  probe.texts["opt_res"] = resolution_text_;
  probe.nums["opt_res_open"] = combo_open_ ? 1 : 0;
  for (const auto& [key, count] : g_pres_audio_counts) probe.nums[key] = count;
  probe.families.insert("snd");
  probe.families.insert("why");
}

}  // namespace qv7engine
