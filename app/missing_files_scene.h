#pragma once
// The page shown when the game folder lacks the game's files: what is missing, the folder that
// was searched, and a "browse" button that lets the player point at the right folder.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "app/data_files.h"
#include "app/folder_picker.h"
#include "app/scene.h"

namespace qv7engine {

inline constexpr const char* kMissingFilesTitle = "GAME FILES MISSING";
inline constexpr const char* kDamagedFilesTitle = "GAME FILES DAMAGED";
inline constexpr int kMissingFilesShown = 10;  // file names listed before "AND n MORE"

class MissingFilesScene : public Scene {
 public:
  struct Hooks {
    std::function<DataCheck(const std::string&)> check;  // default: preflight_data_files
    std::function<bool(const std::string&)> store;       // keeps the chosen folder; default: settings
    std::function<std::unique_ptr<Scene>()> next;        // the scene once the files are found
  };

  MissingFilesScene(DataCheck check, std::unique_ptr<FolderPicker> picker, Hooks hooks);

  void handle(const InputEvent& ev) override;
  void update(double seconds) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  bool wants_quit() const override { return quit_; }
  // The run ends without game data: kExitNoGameData, or kExitLoadFailed while the page names
  // files that could not be read.
  int exit_code() const override;
  const char* name() const override { return "missing_files"; }
  bool locate(const std::string& target, int& x, int& y) override;
  void probe(std::map<std::string, int64_t>& values) override;

  // Draws the page onto a w by h frame.
  void draw(SDL_Renderer* r, int w, int h) const;

  const DataCheck& check() const { return check_; }
  bool picking() const { return picking_; }
  bool found() const { return found_; }
  // Frame rectangles of the two buttons (w by h frame); browse is empty without a picker.
  SDL_Rect browse_rect(int w, int h) const;
  SDL_Rect quit_rect(int w, int h) const;

 private:
  void browse();
  void take_folder(const std::string& folder);

  DataCheck check_;
  std::unique_ptr<FolderPicker> picker_;
  Hooks hooks_;
  bool can_browse_ = false;
  bool picking_ = false;
  bool chose_wrong_ = false;   // the player picked a folder that lacks files too
  bool start_failed_ = false;
  bool found_ = false;
  bool quit_ = false;
  bool shot_ = false;  // the developer auto-shot of the first frame is taken
  int w_ = kSceneCanvasW, h_ = kSceneCanvasH;
  int mx_ = -1, my_ = -1;
};

}  // namespace qv7engine
