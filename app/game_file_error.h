#pragma once
// A failure to read one of the player's game files, with the file's name kept apart so that the
// error page can name it and offer to look elsewhere.
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv7engine {

class GameFileError : public std::runtime_error {
 public:
  // what(): `reason` when it already names the file, else "<file>: <reason>".
  GameFileError(std::string file, std::string reason);

  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

// Runs `read`; a runtime error that leaves it (what the readers throw) is thrown again as a
// GameFileError for `file`; one that already is a GameFileError passes unchanged, so the
// innermost file is kept. Other exceptions (out of memory) are not the file's fault and pass.
template <class Read>
auto reading_game_file(std::string_view file, Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const GameFileError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw GameFileError(std::string(file), e.what());
  }
}

}  // namespace qv7engine
