#pragma once
// The page a failed start-up load ends on: the error page naming the game file that could not
// be read, with QUIT and, when the file is known, CHOOSE ANOTHER FOLDER, which opens the
// missing-files page on that file so that the player can point at another game folder.
#include <functional>
#include <memory>

#include "app/deferred_scene.h"
#include "app/scene.h"

namespace qv7engine {

// `retry` builds the start-up load again once the missing-files page has found a folder.
std::unique_ptr<Scene> make_startup_failure_page(const BuildFailure& failure,
                                                 std::function<std::unique_ptr<Scene>()> retry);

}  // namespace qv7engine
