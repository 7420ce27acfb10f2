/*
 * Draws the popup on a software canvas with null passed for both arguments after the renderer,
 * then probes single pixels and colour counts. Expected places are given in canvas units and go
 * through the same transform as the drawing, so they follow the layout's scale.
 */
#include "app/popup_render.h"

#include <gtest/gtest.h>

#include "app/shell_geometry.h"
#include "tests/app/soft_canvas.h"

namespace popup_render_test {

using namespace qv7engine;
using qv7test::Rgb;

TEST(PopupRender, FlatPanelButtonsAndWrappedText) {
  qv7test::SoftCanvas c(1280, 720);
  popup_render(c.renderer(), nullptr, nullptr, kShellXform,
               "THE GAME FILES COULD NOT BE FOUND IN THE FOLDER YOU CHOSE. TRY ANOTHER ONE.",
               {"YES", "NO", "CANCEL"}, 1, -1, false);
  SDL_Rect panel = kShellXform.dev(kPopupPanel);
  // The left edge is border red, and five pixels in from the corner the panel fill begins.
  EXPECT_EQ(c.at(panel.x, panel.y + 50), (Rgb{255, 0, 0}));
  EXPECT_EQ(c.at(panel.x + 5, panel.y + 5), (Rgb{18, 20, 26}));
  for (int j = 0; j < 3; ++j) {
    SDL_Rect b = kShellXform.dev(popup_button_canvas(j, 3));
    EXPECT_EQ(c.at(b.x + 2, b.y + 2), (Rgb{60, 0, 0})) << j;
    EXPECT_EQ(c.at(b.x + b.w - 1, b.y + 5), (Rgb{255, 0, 0})) << j;
    EXPECT_GT(c.count(b, Rgb{255, 234, 140}), 0) << "label " << j;
  }
  // Two lines of message text from canvas x 155, rows of 16 from y 142.
  SDL_Rect text = kShellXform.dev(155, 142, 330, 32);
  EXPECT_GT(c.count(kShellXform.dev(155, 142, 330, 16), Rgb{255, 234, 140}), 0);
  EXPECT_GT(c.count(kShellXform.dev(155, 158, 330, 16), Rgb{255, 234, 140}), 0);
  // Rows from 174 on must be free of text colour, so the message wrapped to exactly two lines.
  EXPECT_EQ(c.count(kShellXform.dev(155, 174, 240, 100), Rgb{255, 234, 140}), 0);
  // The leftmost text-coloured pixel of the whole canvas must sit on the message's left edge.
  EXPECT_EQ(c.bounds(Rgb{255, 234, 140}).x, text.x);
}

TEST(PopupRender, OneButtonSitsInTheBottomSlot) {
  qv7test::SoftCanvas c(1280, 720);
  popup_render(c.renderer(), nullptr, nullptr, kShellXform, "", {"OK"}, -1, -1, true);
  SDL_Rect bottom = kShellXform.dev(405, 361, 124, 24);
  SDL_Rect top = kShellXform.dev(405, 296, 124, 24);
  EXPECT_EQ(c.at(bottom.x + 2, bottom.y + 2), (Rgb{60, 0, 0}));
  // The upper slot shows plain panel fill, which proves that the button was not drawn there as
  // well.
  EXPECT_EQ(c.at(top.x + 2, top.y + 2), (Rgb{18, 20, 26}));
}

}  // namespace popup_render_test
