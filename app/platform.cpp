/*
 * Owns the SDL window and renderer, sends each frame to the screen and turns SDL events into
 * InputEvents. A frame runs from begin_frame through the caller's draws to present; when window
 * and logical size differ, the draws land in an off-screen canvas that end_frame scales to the
 * window in one copy. If no canvas can be used, the same draws go straight to the window through
 * SDL's logical scaling. Input comes through poll, which passes touches to the gesture object,
 * when there is one, and returns what it produces.
 */
#include "app/platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/key_map.h"

namespace qv7engine {

Platform* g_platform = nullptr;
int g_ui_w = kCanvasW;
int g_ui_h = kCanvasH;
// Both must be positive to fix the size game_logical_size reports; otherwise it follows the
// window's shape.
int g_play_canvas_w = 0;
int g_play_canvas_h = 0;

namespace {

// SDL's mouse events carry no modifier keys, so the current state is read when the event is
// translated.
void fill_mods(InputEvent& ev) {
  SDL_Keymod mod = SDL_GetModState();
  ev.shift = (mod & KMOD_SHIFT) != 0;
  ev.ctrl = (mod & KMOD_CTRL) != 0;
  ev.alt = (mod & KMOD_ALT) != 0;
}

// Copies at most 31 bytes, never cutting a UTF-8 sequence in two.
void copy_text(const char* src, char (&dst)[kInputTextBytes]) {
  size_t n = std::strlen(src);
  if (n >= kInputTextBytes) {
    // If the first byte left out is a continuation byte, the cut falls inside a character, and n
    // moves back to its lead byte. A two-byte character at bytes 30 and 31 gives n = 30, which
    // drops it whole.
    n = kInputTextBytes - 1;
    while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace

// The canvas goes before the renderer because destroying a renderer also frees its textures, and
// the renderer goes before its window. This also cleans up after a create that threw halfway, as
// each member is tested first.
Platform::~Platform() {
  if (g_platform == this) g_platform = nullptr;
  drop_canvas();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Platform::create(const char* title, int w, int h, bool hidden) {
  if (!video_started_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    video_started_ = true;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) throw std::runtime_error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
  // Forces set_logical_size past its early return, so the new renderer gets the size even if the
  // same one was set before.
  logical_w_ = 0;
  set_logical_size(w, h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  g_platform = this;
}

void Platform::set_logical_size(int w, int h) {
  if (w == logical_w_ && h == logical_h_) return;
  // The size belongs to the window, not the canvas texture: a frame drawn so far goes out first.
  end_frame();
  logical_w_ = w;
  logical_h_ = h;
  if (renderer_) SDL_RenderSetLogicalSize(renderer_, w, h);
}

// Gives 0 by 0 without a renderer or when SDL cannot tell; callers treat that as an unknown size.
void Platform::output_size(int& w, int& h) const {
  w = h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
}

// Discards whatever was drawn into the canvas, unlike end_frame, which shows it. The target is
// reset first so the renderer does not keep drawing into a destroyed texture.
void Platform::drop_canvas() {
  if (canvas_bound_ && renderer_) SDL_SetRenderTarget(renderer_, nullptr);
  canvas_bound_ = false;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  canvas_w_ = canvas_h_ = 0;
}

// Scaling every draw from the logical canvas to the window costs a per-pixel scale-and-blend of
// each sprite; drawing the canvas 1:1 and scaling it once costs one copy. A window as large as
// the canvas needs neither.
bool Platform::bind_canvas() {
  // False means the caller draws directly to the window. canvas_failed_ stops a renderer that
  // cannot do this from being asked again every frame; only a device reset clears it.
  if (!canvas_enabled_ || canvas_failed_ || !renderer_ || logical_w_ <= 0 || logical_h_ <= 0) return false;
  int ow = 0, oh = 0;
  output_size(ow, oh);
  if (ow <= 0 || oh <= 0 || (ow == logical_w_ && oh == logical_h_)) return false;
  // A changed logical size is noticed here, on the next frame, and the old texture is replaced.
  if (canvas_ && (canvas_w_ != logical_w_ || canvas_h_ != logical_h_)) drop_canvas();
  if (!canvas_) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
      canvas_failed_ = true;
      return false;
    }
    // The window's own pixel format first: the canvas then blends exactly as the window would.
    const Uint32 window_format = window_ ? SDL_GetWindowPixelFormat(window_) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    if (window_format != SDL_PIXELFORMAT_UNKNOWN)
      canvas_ = SDL_CreateTexture(renderer_, window_format, SDL_TEXTUREACCESS_TARGET, logical_w_, logical_h_);
    if (!canvas_)
      canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, logical_w_, logical_h_);
    if (!canvas_) {
      canvas_failed_ = true;
      return false;
    }
    // The final copy must replace the window's pixels; blending would let the canvas's alpha mix
    // in what the window held before.
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    canvas_w_ = logical_w_;
    canvas_h_ = logical_h_;
  }
  if (SDL_SetRenderTarget(renderer_, canvas_) != 0) {
    drop_canvas();
    canvas_failed_ = true;
    return false;
  }
  canvas_bound_ = true;
  return true;
}

// Closes a frame that was never presented before it starts another. The clear hits the canvas or
// the window, whichever bind_canvas left as the target.
void Platform::begin_frame() {
  if (canvas_bound_) end_frame();
  bind_canvas();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void Platform::end_frame() {
  if (!canvas_bound_) return;
  canvas_bound_ = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  // The caller's draw colour is saved because clearing the bars changes it.
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  // The shapes are compared by cross-multiplying, without rounding: a 1280x720 canvas in a
  // 1920x1200 window gives 1382400 against 1536000, so there are bars to clear. The products are
  // 64-bit to avoid overflow.
  int ow = 0, oh = 0;
  output_size(ow, oh);
  // The bars beside or above a canvas of another aspect than the window's stay black.
  if (static_cast<long long>(ow) * canvas_h_ != static_cast<long long>(oh) * canvas_w_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_Rect all{0, 0, canvas_w_, canvas_h_};
  // The target rectangle is in logical units, which SDL scales to the window. It fills the logical
  // area only while the canvas and logical sizes agree, which is why set_logical_size ends the
  // frame before changing the size.
  SDL_RenderCopy(renderer_, canvas_, &all, &all);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

void Platform::present() {
  end_frame();
  SDL_RenderPresent(renderer_);
}

// Returns true when `ev` holds an event to deliver. `ev` is reset even when the answer is false,
// so nothing may be kept in it across calls.
bool Platform::translate(const SDL_Event& e, InputEvent& ev) {
  ev = InputEvent{};
  ev.time = e.common.timestamp;
  switch (e.type) {
    case SDL_QUIT:
      ev.kind = kEvQuit;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events; with gestures on, the finger events already
      // cover them, and both would count each touch twice.
      if (gestures_ && e.button.which == SDL_TOUCH_MOUSEID) return false;
      ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? kEvMouseDown : kEvMouseUp;
      ev.x = e.button.x;
      ev.y = e.button.y;
      // Every button but the right one, the middle one included, counts as 0.
      ev.button = e.button.button == SDL_BUTTON_RIGHT ? 1 : 0;
      fill_mods(ev);
      return true;
    case SDL_MOUSEMOTION:
      if (gestures_ && e.motion.which == SDL_TOUCH_MOUSEID) return false;
      ev.kind = kEvMouseMove;
      ev.x = e.motion.x;
      ev.y = e.motion.y;
      fill_mods(ev);
      return true;
    case SDL_KEYDOWN:
      key_event_from_sdl(e.key.keysym.sym, e.key.keysym.mod, ev);
      return ev.kind == kEvKey;
    case SDL_TEXTINPUT:
      ev.kind = kEvText;
      copy_text(e.text.text, ev.text);
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      ev.kind = kEvBackground;
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      ev.kind = kEvForeground;
      return true;
    case SDL_APP_LOWMEMORY:
      ev.kind = kEvLowMemory;
      return true;
    case SDL_RENDER_DEVICE_RESET:
      // The device took its textures with it: the next frame makes a new canvas.
      drop_canvas();
      canvas_failed_ = false;
      ev.kind = kEvRenderReset;
      return true;
    case SDL_RENDER_TARGETS_RESET:
      // Here the textures survive and only their contents are lost, so the canvas stays;
      // begin_frame clears it anyway.
      ev.kind = kEvRenderReset;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
      ev.kind = kEvResize;
      ev.x = e.window.data1;
      ev.y = e.window.data2;
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!gestures_) return false;
      // Finger positions run from 0 to 1 across the window: 0.5 in a window 1920 wide becomes 960.
      // Without a window every touch lands at 0, 0.
      int ww = 0, wh = 0;
      if (window_) SDL_GetWindowSize(window_, &ww, &wh);
      int x = static_cast<int>(e.tfinger.x * static_cast<float>(ww));
      int y = static_cast<int>(e.tfinger.y * static_cast<float>(wh));
      if (e.type == SDL_FINGERDOWN) gestures_->finger_down(e.tfinger.fingerId, x, y, e.tfinger.timestamp);
      else if (e.type == SDL_FINGERMOTION) gestures_->finger_move(e.tfinger.fingerId, x, y, e.tfinger.timestamp);
      else gestures_->finger_up(e.tfinger.fingerId, x, y, e.tfinger.timestamp);
      // The touch has gone to the gesture object; poll picks up whatever event comes of it.
      return false;
    }
    default:
      return false;
  }
}

bool Platform::poll(InputEvent& ev) {
  if (gestures_) {
    // Runs on every poll, so gestures that depend on elapsed time can advance while no finger
    // event arrives. Events already waiting there go out before new SDL events are read.
    gestures_->tick(SDL_GetTicks());
    if (gestures_->pop(ev)) return true;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (translate(e, ev)) return true;
    // A finger event translates to false but may have queued a gesture, so the queue is checked
    // again before the next SDL event.
    if (gestures_ && gestures_->pop(ev)) return true;
  }
  return false;
}

bool Platform::touch_hold(int& x, int& y, float& progress) const {
  return gestures_ && gestures_->hold_feedback(SDL_GetTicks(), x, y, progress);
}

void game_logical_size(int& w, int& h) {
  if (g_play_canvas_w > 0 && g_play_canvas_h > 0) {
    w = g_play_canvas_w;
    h = g_play_canvas_h;
    return;
  }
  h = kCanvasH;
  int ow = 0, oh = 0;
  if (g_platform) g_platform->output_size(ow, oh);
  if (ow <= 0 || oh <= 0) {
    w = kCanvasW;
    return;
  }
  // Keeps the height at kCanvasH and gives the width the window's aspect ratio.
  long width = std::lround(static_cast<double>(kCanvasH) * ow / oh);
  // Rounds down to an even width, 1707 to 1706; both clamp limits are even, so the result stays
  // even.
  width &= ~1L;
  w = static_cast<int>(std::clamp(width, 1280L, 1720L));
}

}  // namespace qv7engine
