/*
 * Builds the message of an exception that carries a file name and a reason.
 */
#include "app/game_file_error.h"

#include <utility>

namespace qv7engine {

namespace {

std::string describe(const std::string& file, const std::string& reason) {
  if (!file.empty() && reason.find(file) != std::string::npos) return reason;
  return file + ": " + reason;
}

}  // namespace

// The base is built before the members, so describe() reads both strings before they are moved
// from.
GameFileError::GameFileError(std::string file, std::string reason)
    : std::runtime_error(describe(file, reason)), file_(std::move(file)), reason_(std::move(reason)) {}

}  // namespace qv7engine
