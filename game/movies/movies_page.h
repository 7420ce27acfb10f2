// The shell's movie gallery: every campaign movie of the game folder that opens, in campaign
// order with a readable label, 18 rows a page. A row plays its movie; afterwards a freshly
// built page comes back on the same page. Back or Escape returns to "Movies & Credits".
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/scene.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

struct MenuArt;

struct MovieEntry {
  std::string movie;  // as the map or battle data writes it
  std::string label;
};

inline constexpr int kMoviesPageRows = 18;
inline constexpr int kMoviesLabelWidth = 407;

class MoviesPageScene : public Scene {
 public:
  MoviesPageScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, int page = 0);

  // Fills the list from the campaign data of both sides; once per page object.
  void build();
  // Offers one movie: the first label of a name wins, and only a movie that opens is listed; one
  // that is there but does not open is logged with its file and reason.
  void add_entry(const std::string& movie, const std::string& label);
  // Replaces the list (and clamps the page to it) as build does.
  void set_entries(std::vector<MovieEntry> entries);

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  void play_probe(qv7play::Probe& probe) override;
  const char* name() const override { return "movies"; }

  const std::vector<MovieEntry>& entries() const { return entries_; }
  int page() const { return page_; }
  int chosen() const { return chosen_; }
  bool pressed() const { return pressed_; }
  bool prev_enabled() const { return page_ > 0; }
  bool next_enabled() const { return page_ + kMoviesPageRows < static_cast<int>(entries_.size()); }

  // A label cut from the end until `width(label)` is at most kMoviesLabelWidth.
  template <class Width>
  static std::string fit_label(std::string label, Width width) {
    while (!label.empty() && width(label) > kMoviesLabelWidth) label.pop_back();
    return label;
  }

 private:
  void clamp_page();

  const qv7assets::Rules* rules_;
  bool no_audio_;
  const MenuArt* art_;
  std::vector<MovieEntry> entries_;
  int page_ = 0;
  int chosen_ = -1;
  bool back_ = false;
  bool pressed_ = false;
  int mouse_x_ = -1, mouse_y_ = -1;
  std::set<std::string> offered_;  // lower-cased names offered in this build
};

}  // namespace qv7engine
