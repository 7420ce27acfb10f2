/*
 * Scrolls the game's credits text up through a panel until it has passed, or until Escape or the
 * left button ends it. The constructor reads the lines once, update advances scroll_, and render
 * derives each row's place from it. Once done_ is set, next returns to the main page or the movies
 * page, as to_main_ says.
 */
#include "game/frontend/credits_scene.h"

#include <SDL.h>

#include <cmath>
#include <exception>

#include "app/paths.h"
#include "app/platform.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "assets/mix.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/shell_scene.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

// Opens the archive nested in the main one and prepares the entry's lines. A missing entry or an
// exception gives an empty list, so the scene still runs.
std::vector<CreditLine> read_credit_lines() {
  try {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(game_file_path(env_install_dir(), "qv7.mix"));
    const qv7assets::MixFile local = main.open_nested("local.mix");
    const qv7assets::MixEntry* entry = local.find("credits.txt");
    if (!entry) return {};
    const std::vector<uint8_t> bytes = local.read(*entry);
    return prepare_credit_lines(bytes.data(), bytes.size(), [](std::string_view key) {
      const std::string k(key);
      // The key is its own fallback, so a key without a text shows up as the key itself.
      return gf_csf(k, k);
    });
  } catch (const std::exception& e) {
    SDL_Log("[credits] credits.txt unavailable: %s", e.what());
    return {};
  }
}

}  // namespace

CreditsScene::CreditsScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, bool to_main)
    : rules_(rules), no_audio_(no_audio), art_(art), lines_(read_credit_lines()), to_main_(to_main) {}

void CreditsScene::handle(const InputEvent& ev) {
  if ((ev.kind == kEvKey && ev.key == kKeyEscape) || (ev.kind == kEvMouseDown && ev.button == 0)) done_ = true;
}

void CreditsScene::update(double dt) {
  scroll_ += dt * kCreditsSpeed;
  // The last row starts (n - 1) line heights below the first, so it has left the top once the
  // scroll reaches n line heights plus the panel height. An empty list ends after the panel height
  // alone.
  if (scroll_ > static_cast<double>(lines_.size()) * kCreditsLineH + kCreditsPanelH) done_ = true;
}

void CreditsScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  const ShellXform xf = ui_xform();
  draw_shell(r, &cache, g_shell_art, xf, {}, -1, -1, gf_csf("GUI:ViewCredits", "View Credits"), "", -1, nullptr, 0,
             nullptr);
  // Rows partly past the panel's edge are cut here instead of running over the frame, which is
  // drawn before the clip is set.
  const SDL_Rect clip = xf.dev(0, 0, 472, kCreditsPanelH);
  SDL_RenderSetClipRect(r, &clip);
  const ShellPainter p{r, &cache, g_shell_art, xf};
  for (size_t i = 0; i < lines_.size(); ++i) {
    // At scroll 0 the first row sits exactly at the panel's lower edge, so it is still hidden and
    // then rises into view.
    const double top = kCreditsPanelH - scroll_ + kCreditsLineH * static_cast<double>(i);
    if (top <= -kCreditsLineH || top >= kCreditsPanelH || lines_[i].text.empty()) continue;
    const int y = static_cast<int>(top);
    const CreditLine& l = lines_[i];
    p.text(l.text, 0, y, 472, kCreditsLineH, kAlignCentre, l.title ? ShellTone::heading : ShellTone::bright,
           l.title ? "oph:" : "opy:", l.title ? 14 : 12);
  }
  // The clip belongs to the renderer and would cut later drawing if it stayed set.
  SDL_RenderSetClipRect(r, nullptr);
}

std::unique_ptr<Scene> CreditsScene::next() {
  if (!done_) return nullptr;
  // Cleared so that a finished scene hands over once.
  done_ = false;
  return std::make_unique<ShellScene>(rules_, no_audio_, art_, to_main_ ? kPageMain : kPageMovies);
}

void CreditsScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "credits";
  probe.nums["credits_to_main"] = to_main_ ? 1 : 0;
  probe.nums["credit_lines"] = static_cast<double>(lines_.size());
  probe.nums["credit_scroll"] = static_cast<int>(scroll_);
}

}  // namespace qv7engine
