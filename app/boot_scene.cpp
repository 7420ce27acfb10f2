/*
 * Draws a plain text page with a pointer marker, or only carries a ready scene to the loop. The
 * constructor used decides which: holding_ is set there and turns off both input and drawing.
 * Input merely records the pointer position and the wish to quit; render acts on them, so quitting
 * takes one more drawn frame.
 */
#include "app/boot_scene.h"

#include <SDL.h>

#include <utility>

#include "app/block_font.h"
#include "app/capture.h"
#include "app/platform.h"

namespace qv7engine {

BootScene::BootScene(std::vector<std::string> loaded) : loaded_(std::move(loaded)) {}

BootScene::BootScene(std::unique_ptr<Scene> prepared) : prepared_(std::move(prepared)), holding_(true) {}

void BootScene::handle(const InputEvent& ev) {
  if (holding_) return;
  if (ev.kind == kEvMouseMove || ev.kind == kEvMouseDown || ev.kind == kEvMouseUp) {
    pointer_x_ = ev.x;
    pointer_y_ = ev.y;
  }
  if (ev.kind == kEvKey && ev.key == kKeyEscape) quit_pending_ = true;
}

void BootScene::render(Platform& platform, TextureCache&) {
  if (holding_) return;
  SDL_Renderer* r = platform.renderer();
  SDL_SetRenderDrawColor(r, kBootBackground[0], kBootBackground[1], kBootBackground[2], 255);
  SDL_RenderClear(r);
  draw_text(r, kBootTitle, kBootMargin, kBootTitleY, 4, kBootInk[0], kBootInk[1], kBootInk[2]);
  int y = kBootFirstLineY;
  for (const std::string& line : loaded_) {
    draw_text(r, line, kBootMargin, y, 2, kBootText[0], kBootText[1], kBootText[2]);
    y += kBootLineH;
  }
  // y already stands below the list, so a blank line precedes the notice: two entries leave y at
  // 208 and the notice goes to 232.
  draw_text(r, kBootNoMenu, kBootMargin, y + kBootLineH, 2, kBootInk[0], kBootInk[1], kBootInk[2]);
  // Stays -1 until the first mouse event.
  if (pointer_x_ >= 0) {
    SDL_Rect marker{pointer_x_ - kBootPointerSize / 2, pointer_y_ - kBootPointerSize / 2, kBootPointerSize,
                    kBootPointerSize};
    SDL_SetRenderDrawColor(r, kBootPointer[0], kBootPointer[1], kBootPointer[2], 255);
    SDL_RenderFillRect(r, &marker);
  }
  // The last frame is the one a developer auto-shot keeps.
  if (quit_pending_) {
    dev_autoshot(platform, "boot");
    quit_ = true;
  }
}

}  // namespace qv7engine
