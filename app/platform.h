#pragma once
// The SDL window, its renderer with a logical canvas, and the input it delivers.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "app/event_source.h"
#include "engine/input/touch_gesture_model.h"

namespace qv7engine {

inline constexpr int kCanvasW = 1280;
inline constexpr int kCanvasH = 720;

class Platform : public EventSource {
 public:
  Platform() = default;
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Starts SDL's video, creates a centred window of w by h (hidden when asked), its renderer and
  // a logical canvas of w by h. Throws std::runtime_error with SDL's message on failure.
  void create(const char* title, int w, int h, bool hidden);

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  int width() const { return logical_w_; }
  int height() const { return logical_h_; }
  void set_logical_size(int w, int h);
  // The renderer's output size in pixels; 0 by 0 before the window exists.
  void output_size(int& w, int& h) const;

  // Clears the canvas to black. Where the window's pixels differ from the logical canvas, the
  // frame is drawn 1:1 into a canvas texture, which end_frame scales to the window in one copy.
  void begin_frame();
  // Puts the drawn canvas on the window, letterboxed as the logical size gives; drawing after it
  // goes straight to the window, scaled by SDL. Does nothing when no canvas texture is bound.
  void end_frame();
  // end_frame, then shows the window.
  void present();
  // True between begin_frame and end_frame while the frame goes to the canvas texture.
  bool canvas_bound() const { return canvas_bound_; }
  // Off, every frame is drawn into the window directly (SDL scales each draw); on by default.
  void set_canvas_texture_enabled(bool on) { canvas_enabled_ = on; }

  bool poll(InputEvent& ev) override;
  // Converts one SDL event; false when it means nothing to the scenes.
  bool translate(const SDL_Event& sdl, InputEvent& ev);

  void set_gesture_model(std::unique_ptr<TouchGestureModel> model) { gestures_ = std::move(model); }
  bool touch_hold(int& x, int& y, float& progress) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool video_started_ = false;
  int logical_w_ = kCanvasW;
  int logical_h_ = kCanvasH;
  // The canvas texture of logical_w_ by logical_h_, made on the first frame that needs it.
  SDL_Texture* canvas_ = nullptr;
  int canvas_w_ = 0;
  int canvas_h_ = 0;
  bool canvas_bound_ = false;
  bool canvas_enabled_ = true;
  bool canvas_failed_ = false;  // the renderer could not make one: draw directly
  bool bind_canvas();
  void drop_canvas();
  std::unique_ptr<TouchGestureModel> gestures_;
};

// The running platform; null without a window.
extern Platform* g_platform;

// The current scene's logical canvas, set by the scene loop every frame.
extern int g_ui_w;
extern int g_ui_h;
// An override of the in-game canvas size; both 0 when unset.
extern int g_play_canvas_w;
extern int g_play_canvas_h;
// The in-game canvas: the override when both are positive, else 720 high and as wide as the
// window's aspect gives, even, within 1280..1720.
void game_logical_size(int& w, int& h);

}  // namespace qv7engine
