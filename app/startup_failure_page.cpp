/*
 * Builds the error page for a failed start-up load. If the failure names a file, the page also
 * offers a choice that checks the install folder again, adds that file to the unreadable ones and
 * opens the missing-files page with retry as its next step.
 */
#include "app/startup_failure_page.h"

#include <string>
#include <utility>

#include "app/data_files.h"
#include "app/error_scene.h"
#include "app/folder_picker.h"
#include "app/missing_files_scene.h"
#include "app/paths.h"

namespace qv7engine {

std::unique_ptr<Scene> make_startup_failure_page(const BuildFailure& failure,
                                                 std::function<std::unique_ptr<Scene>()> retry) {
  const std::string dir = env_install_dir();
  const std::string text = describe_game_file_failure(failure.message, failure.file, failure.reason, dir);
  ErrorScene::Choices choices;
  // Without its data no menu can be built: closing the page ends the run.
  choices.quit_on_close = true;
  if (!failure.file.empty()) {
    // The lambda holds its own copies because it can run after this function has returned. Its
    // retry is copied into the hooks, not moved, so the choice can be taken more than once.
    choices.another_folder = [failure, dir, retry = std::move(retry)]() -> std::unique_ptr<Scene> {
      DataCheck check = preflight_data_files(dir);
      check.unreadable.push_back(failure.file);
      MissingFilesScene::Hooks hooks;
      hooks.next = retry;
      return std::make_unique<MissingFilesScene>(std::move(check), std::make_unique<ProcessFolderPicker>(),
                                                 std::move(hooks));
    };
  }
  return std::make_unique<ErrorScene>(kBuildFailedTitle, text, std::move(choices));
}

}  // namespace qv7engine
