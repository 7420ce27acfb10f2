/*
 * Collects the campaign movies that open, shows them as a paged list and starts the one the player
 * picks. The list has to be filled through build or set_entries, since the constructor leaves it
 * empty; both then clamp the page to it. Input handling only records state (pointer, page, chosen
 * row, back flag), which render draws from and next turns into a scene change. Hit tests, drawing
 * and probe targets share the same rectangles, laid out in menu canvas units and mapped to the
 * screen through the shell transform.
 */
#include "game/movies/movies_page.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/paths.h"
#include "app/platform.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "assets/mix.h"
#include "engine/scenario/campaign_text.h"
#include "engine/scenario/scenario_basic.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_text.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "game/movies/movie_file.h"
#include "game/movies/movie_scene.h"
#include "play/probe.h"
#include "render/fnt_text.h"
#include "render/shell_frame.h"

namespace qv7engine {

namespace {

// The three buttons stack without gaps: 325 + 42 = 367 and 367 + 42 = 409.
constexpr SDL_Rect kMoviesPrev{484, 325, 156, 42};
constexpr SDL_Rect kMoviesNext{484, 367, 156, 42};
constexpr SDL_Rect kMoviesBack{484, 409, 156, 42};
constexpr SDL_Rect kMoviesPanel{24, 40, 423, 380};
// Eighteen rows of 20 from y 46 end at 406, inside the panel, which ends at 420. A larger
// kMoviesPageRows needs this checked again.
constexpr int kMoviesRowX = 28, kMoviesRowY = 46, kMoviesRowW = 415, kMoviesRowH = 20;
constexpr int kMoviesTextX = 32;

SDL_Rect movies_row(int k) { return SDL_Rect{kMoviesRowX, kMoviesRowY + kMoviesRowH * k, kMoviesRowW, kMoviesRowH}; }

// The right and bottom edges are excluded, so a point on the border of two rows belongs to the
// lower one only.
bool movies_in(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

// Rules and art are kept as pointers, so both must outlive this scene and any movie it starts. The
// page is taken unchecked until a list arrives.
MoviesPageScene::MoviesPageScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, int page)
    : rules_(&rules), no_audio_(no_audio), art_(&art), page_(page) {}

void MoviesPageScene::add_entry(const std::string& movie, const std::string& label) {
  if (movie.empty()) return;
  // The name is recorded before the movie is tried, so one that does not open is neither checked
  // nor logged again when a later mission names it.
  if (!offered_.insert(movie_lower(movie)).second) return;
  // Only a movie that would open is listed: one whose file is there but damaged (a cut-off
  // archive entry, a header that does not read) would only say "unavailable" when chosen. The
  // check reads headers and frame indexes, no frames.
  std::string refused;
  if (movie_opens(movie, &refused))
    entries_.push_back(MovieEntry{movie, label});
  else if (!refused.empty())
    SDL_Log("[movies] %s left out: %s", movie.c_str(), refused.c_str());
}

// page_ is the index of the first visible entry, not a page number. Out of range goes to the
// start, not to the last page: 18 with 18 entries becomes 0.
void MoviesPageScene::clamp_page() {
  if (page_ < 0 || page_ >= static_cast<int>(entries_.size())) page_ = 0;
}

void MoviesPageScene::set_entries(std::vector<MovieEntry> entries) {
  entries_ = std::move(entries);
  clamp_page();
}

void MoviesPageScene::build() {
  // Only the offered names are reset; entries_ is kept, so a second call would append the same
  // movies again.
  offered_.clear();
  try {
    const std::string dir = with_trailing_slash(env_install_dir());
    const qv7assets::MixFile main_mix = qv7assets::MixFile::open_path(dir + "qv7.mix");
    const CampaignTables tables = camp::load_tables(main_mix);
    for (const char* side : {"DIZ", "Vuv"}) {
      for (const std::string& stage_name : tables.side_stages(side)) {
        const MapSelStage* stage = tables.stage(stage_name);
        if (!stage || stage->scenario.empty()) continue;
        ScenarioBasic basic;
        // A map that cannot be loaded or parsed costs only its own stage; the outer handler would
        // end the whole listing.
        try {
          basic = parse_scenario_basic(camp::load_map_ini(dir, stage->scenario));
        } catch (const std::exception&) {
          continue;
        }
        const MissionInfo mission = tables.mission(stage->scenario);
        const std::string title =
            mission.ui_name.empty() ? stage->scenario : camp::csf_text(dir, mission.ui_name);
        add_entry(basic.intro, title + " - Intro");
        add_entry(basic.brief, title + " - Briefing");
        add_entry(basic.action, title + " - Action");
        add_entry(basic.win, title + " - Victory");
        add_entry(basic.lose, title + " - Defeat");
        add_entry(basic.post_score, title + " - After the mission");
        add_entry(basic.pre_map_select, title + " - Next mission");
      }
      // Converted to std::string so that the text is compared, not the pointers.
      const bool first = std::string(side) == "DIZ";
      if (const BattleEntry* battle = tables.battle(first ? "ALL1" : "SOV1"))
        add_entry(campaign_text::movie(battle->final_movie), std::string(first ? "Allied" : "Soviet") + " Ending");
    }
  } catch (const std::exception& e) {
    SDL_Log("[movies] list unavailable: %s", e.what());
  }
  // Reached after a failure too, when the entries added before it stay listed.
  clamp_page();
}

void MoviesPageScene::handle(const InputEvent& ev) {
  const bool mouse = ev.kind == kEvMouseMove || ev.kind == kEvMouseDown || ev.kind == kEvMouseUp;
  if (mouse) {
    mouse_x_ = ev.x;
    mouse_y_ = ev.y;
  }
  // Button 1 is the right button; releasing it leaves a press by another button held.
  if (ev.kind == kEvMouseUp && ev.button != 1) pressed_ = false;
  if (ev.kind == kEvKey && ev.key == kKeyEscape) back_ = true;
  if (ev.kind != kEvMouseDown || ev.button == 1) return;
  pressed_ = true;
  const ShellXform xf = ui_xform();
  const int count = static_cast<int>(entries_.size());
  // Pages move by whole screens: with 40 entries Next goes 0, 18, 36 and stops, as 54 is past the
  // end. The max covers a start that is no multiple of 18, such as 5, which goes back to 0.
  if (point_in(xf.hit(kMoviesPrev), ev.x, ev.y) && page_ > 0) page_ = std::max(0, page_ - kMoviesPageRows);
  if (point_in(xf.hit(kMoviesNext), ev.x, ev.y) && page_ + kMoviesPageRows < count) page_ += kMoviesPageRows;
  if (point_in(xf.hit(kMoviesBack), ev.x, ev.y)) back_ = true;
  for (int k = 0; k < kMoviesPageRows && page_ + k < count; ++k)
    if (point_in(xf.hit(movies_row(k)), ev.x, ev.y)) chosen_ = page_ + k;
}

void MoviesPageScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  const ShellXform xf = ui_xform();
  const std::vector<ShellButton> buttons{
      ShellButton{kMoviesPrev.x, kMoviesPrev.y, kMoviesPrev.w, kMoviesPrev.h, "Previous", prev_enabled(), 0},
      ShellButton{kMoviesNext.x, kMoviesNext.y, kMoviesNext.w, kMoviesNext.h, "Next", next_enabled(), 1},
      ShellButton{kMoviesBack.x, kMoviesBack.y, kMoviesBack.w, kMoviesBack.h, gf_csf("GUI:Back", "Back"), true, 2}};
  // The pointer on the menu canvas, rounded down.
  const int mx = static_cast<int>(std::floor((mouse_x_ - xf.ox) / xf.s));
  const int my = static_cast<int>(std::floor((mouse_y_ - xf.oy) / xf.s));
  // Disabled buttons are passed over, so they show neither hover nor press.
  int hover = -1;
  for (size_t i = 0; i < buttons.size() && hover < 0; ++i) {
    const ShellButton& b = buttons[i];
    if (b.enabled && movies_in(SDL_Rect{b.x, b.y, b.w, b.h}, mx, my)) hover = static_cast<int>(i);
  }
  draw_shell(r, &cache, g_shell_art, xf, buttons, hover, pressed_ ? hover : -1, gf_csf("GUI:PlayMovies", "Play Movies"),
             "", 0, nullptr, 0, nullptr);
  const ShellPainter p{r, &cache, g_shell_art, xf};
  p.shade(kMoviesPanel, SDL_Color{0, 0, 0, 170});
  p.outline(kMoviesPanel, SDL_Color{255, 0, 0, 255});
  if (entries_.empty()) {
    p.text("No movies found.", kMoviesTextX, 48, kMoviesLabelWidth, kMoviesRowH, kAlignLeft, ShellTone::bright, "opy:",
           12);
    return;
  }
  const qv7assets::Font* font = art_->font;
  const qv7assets::Palette* pal = art_->yellow_pal;
  // Glyphs scale by whole steps, at least 1: a shell scale of 3 gives 2.25, hence 2, and 0.5 gives
  // 0.38, hence 1.
  const int g = std::max(1, static_cast<int>(std::lround(0.75 * xf.s)));
  for (int k = 0; k < kMoviesPageRows && page_ + k < static_cast<int>(entries_.size()); ++k) {
    const SDL_Rect row = movies_row(k);
    if (mx >= row.x && mx < row.x + row.w && my >= row.y && my < row.y + row.h)
      p.shade(row, SDL_Color{90, 0, 0, 160});
    if (!font || !pal) continue;
    // The width is summed in font pixels, scaled by g to the screen and divided by the shell
    // scale, because the limit is in canvas units. With g 2 and scale 3, 600 font pixels measure
    // 400 and fit within 407. A character without a positive advance counts as half the font
    // height.
    const std::string label = fit_label(entries_[static_cast<size_t>(page_ + k)].label, [&](const std::string& s) {
      int w = 0;
      for (char ch : s) {
        const int adv = font->width(static_cast<unsigned char>(ch));
        w += adv > 0 ? adv : font->height() / 2;
      }
      return w * g / xf.s;
    });
    const SDL_Rect d = xf.dev(row);
    const double top = d.y + (d.h - font->height() * g) / 2.0;
    draw_fnt_text_f(r, cache, *font, *pal, label, xf.ox + kMoviesTextX * xf.s, top, "opy:", g);
  }
}

std::unique_ptr<Scene> MoviesPageScene::next() {
  // Back wins over a chosen row. Each request is cleared as it is taken, so it yields one scene.
  if (back_) {
    back_ = false;
    return std::make_unique<ShellScene>(*rules_, no_audio_, *art_, kPageMovies);
  }
  if (chosen_ < 0 || chosen_ >= static_cast<int>(entries_.size())) {
    chosen_ = -1;
    return nullptr;
  }
  const std::string movie = entries_[static_cast<size_t>(chosen_)].movie;
  chosen_ = -1;
  // Copied to locals so that the factory does not capture this page, which may be gone when the
  // movie ends.
  const qv7assets::Rules* rules = rules_;
  const bool no_audio = no_audio_;
  const MenuArt* art = art_;
  const int page = page_;
  return std::make_unique<MovieScene>(std::vector<std::string>{movie}, [rules, no_audio, art, page] {
    auto back = std::make_unique<MoviesPageScene>(*rules, no_audio, *art, page);
    // Build fills the new page and clamps the remembered position, in case fewer movies open now.
    back->build();
    return back;
  });
}

void MoviesPageScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "movies";
  probe.nums["movie_count"] = static_cast<double>(entries_.size());
  const ShellXform xf = ui_xform();
  // Targets are numbered by visible row, so movie0 is the first entry of the current page, while
  // movie_count covers the whole list.
  for (int k = 0; k < kMoviesPageRows && page_ + k < static_cast<int>(entries_.size()); ++k) {
    const SDL_Rect d = xf.dev(movies_row(k));
    probe.targets["movie" + std::to_string(k)] = {d.x, d.y, d.w, d.h};
  }
  const SDL_Rect b = ui_dev(kMoviesBack);
  probe.targets["back"] = {b.x, b.y, b.w, b.h};
}

}  // namespace qv7engine
