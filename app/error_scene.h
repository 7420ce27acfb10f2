#pragma once
// The page shown when a scene could not be built: a title, a text saying what went wrong, and
// buttons: back to the main menu (or QUIT while there is none), and, when the page offers it,
// "CHOOSE ANOTHER FOLDER".
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene.h"

namespace qv7engine {

inline constexpr const char* kErrorMenuLabel = "MAIN MENU";
inline constexpr const char* kErrorQuitLabel = "QUIT";
inline constexpr const char* kErrorFolderLabel = "CHOOSE ANOTHER FOLDER";

// What to tell the player about a failed load: for a message holding "cannot open file: ",
// "THE GAME FILE <name> IS MISSING. COPY IT INTO <game_dir> AND TRY AGAIN." (the name without
// its folders); any other message unchanged.
std::string describe_load_failure(const std::string& message, const std::string& game_dir);
// The same with the game folder in use.
std::string describe_load_failure(const std::string& message);
// The same for a failure whose game file is known (`file` not empty): a file that is there but
// could not be read gives "THE GAME FILE <file> COULD NOT BE READ (<reason>). REPLACE IT IN
// <game_dir> AND TRY AGAIN."
std::string describe_game_file_failure(const std::string& message, const std::string& file,
                                       const std::string& reason, const std::string& game_dir);

class ErrorScene : public Scene {
 public:
  struct Choices {
    // Non-empty: a "CHOOSE ANOTHER FOLDER" button (and Enter) leads to this scene.
    std::function<std::unique_ptr<Scene>()> another_folder;
    // Closing the page ends the run even when a main menu could be built: the page reports a
    // failure that no menu can get past (the game data did not load).
    bool quit_on_close = false;
  };

  ErrorScene(std::string title, std::string text);
  ErrorScene(std::string title, std::string text, Choices choices);

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override { return quit_; }
  // The run ends on a failure it did not get past.
  int exit_code() const override;
  const char* name() const override { return "error"; }
  // "button:" and a button's label give the frame point at its centre.
  bool locate(const std::string& target, int& x, int& y) override;

  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }
  // The label of the closing button: "MAIN MENU", or "QUIT" when closing ends the run.
  const char* close_label() const { return to_menu_ ? kErrorMenuLabel : kErrorQuitLabel; }
  // Frame rectangles of the buttons; the folder button is empty when not offered.
  SDL_Rect close_rect() const;
  SDL_Rect folder_rect() const;

 private:
  std::string title_;
  std::string text_;
  Choices choices_;
  bool to_menu_ = false;
  bool closed_ = false;
  bool folder_ = false;
  bool quit_ = false;
  bool shot_ = false;  // the developer auto-shot of the first frame is taken
  int w_ = kSceneCanvasW, h_ = kSceneCanvasH;
};

// The front end's error page when one is registered, else an ErrorScene.
std::unique_ptr<Scene> make_error_scene(const std::string& title, const std::string& text);

// The page's text in lines of at most 80 characters, broken at white space; a longer word
// stands alone.
std::vector<std::string> error_wrap(const std::string& text);

}  // namespace qv7engine
