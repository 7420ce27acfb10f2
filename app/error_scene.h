#pragma once
// The page shown when a scene could not be built: a title, a text saying what went wrong, and on
// any key or click the way back to the main menu.
#include <memory>
#include <string>

#include "app/scene.h"

namespace qv7engine {

// What to tell the player about a failed load: for a message holding "cannot open file: ",
// "THE GAME FILE <name> IS MISSING. COPY IT INTO <game_dir> AND TRY AGAIN." (the name without
// its folders); any other message unchanged.
std::string describe_load_failure(const std::string& message, const std::string& game_dir);
// The same with the game folder in use.
std::string describe_load_failure(const std::string& message);

class ErrorScene : public Scene {
 public:
  ErrorScene(std::string title, std::string text);

  void handle(const InputEvent& ev) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override { return quit_; }
  const char* name() const override { return "error"; }

  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }

 private:
  std::string title_;
  std::string text_;
  bool dismissed_ = false;
  bool quit_ = false;
};

// The front end's error page when one is registered, else an ErrorScene.
std::unique_ptr<Scene> make_error_scene(const std::string& title, const std::string& text);

}  // namespace qv7engine
