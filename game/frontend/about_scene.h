// The About page: the engine's name and version, what the program is, its licence and the
// notices of the outside software it uses, 24 lines a page inside the shell frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/scene.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

struct MenuArt;
struct ShellPageButton;

inline constexpr int kAboutPageLines = 24;
inline constexpr int kAboutWrapWidth = 407;
// A notice text is a few hundred lines; what lies beyond is not shown.
inline constexpr size_t kAboutMaxSourceLines = 4096;

class AboutScene : public Scene {
 public:
  struct Line {
    std::string text;
    bool title = false;
  };

  AboutScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art);

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  void play_probe(qv7play::Probe& probe) override;
  const char* name() const override { return "about"; }

  // Appends the source lines of a notice text: code fences dropped, "## " and "# " headings
  // (a "## " one after an empty line), backquotes removed from the other lines.
  static void add_text(std::vector<Line>& lines, std::string_view text);
  // The source lines of the page, in order.
  static std::vector<Line> source_lines();
  // Word-wraps source lines to `width` canvas units by `measure` (a text's width); an empty
  // source line stays one empty line, a word wider than a line stands alone.
  template <class Measure>
  static std::vector<Line> wrap(const std::vector<Line>& source, int width, Measure measure);

  std::vector<ShellPageButton> buttons() const;
  int line_count() const { return line_count_; }
  int first() const { return first_; }
  const std::vector<Line>& lines() const { return lines_; }
  // Builds the display lines now (the first render does it otherwise).
  void build_lines();

 private:
  const qv7assets::Rules& rules_;
  bool no_audio_;
  const MenuArt& art_;
  std::vector<Line> lines_;
  int line_count_ = 0;
  int first_ = 0;
  bool done_ = false;
  bool pressed_ = false;
  int mouse_x_ = -1, mouse_y_ = -1;
};

template <class Measure>
std::vector<AboutScene::Line> AboutScene::wrap(const std::vector<Line>& source, int width, Measure measure) {
  std::vector<Line> out;
  for (const Line& s : source) {
    if (s.text.empty()) {
      out.push_back(s);
      continue;
    }
    std::string line;
    size_t i = 0;
    bool pushed_any = false;
    while (i < s.text.size()) {
      while (i < s.text.size() && s.text[i] == ' ') ++i;
      if (i >= s.text.size()) break;
      size_t end = s.text.find(' ', i);
      if (end == std::string::npos) end = s.text.size();
      const std::string word = s.text.substr(i, end - i);
      i = end;
      std::string joined = line.empty() ? word : line + " " + word;
      if (!line.empty() && measure(joined) > width) {
        out.push_back({line, s.title});
        pushed_any = true;
        line = word;
      } else {
        line = std::move(joined);
      }
    }
    if (!line.empty() || !pushed_any) out.push_back({line, s.title});
  }
  return out;
}

}  // namespace qv7engine
