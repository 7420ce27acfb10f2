#pragma once
// Where the log goes: standard error when someone is watching it (a terminal, or QV7_LOG_STDERR
// set), else "qv7engine.log" in the preference folder, the previous run's log kept beside it as
// "qv7engine.log.1". The readers' warnings go into the same log.
#include <string>

namespace qv7engine {

inline constexpr const char* kLogFileName = "qv7engine.log";
inline constexpr const char* kPreviousLogFileName = "qv7engine.log.1";

// Starts logging (the previous log file becomes kPreviousLogFileName); returns the log file's
// path, or empty when the log goes to standard error.
std::string setup_logging();
// Closes the log file, if one is open.
void close_logging();
// A failed SDL assertion is logged with its place and the program goes on.
void install_assertion_handler();

}  // namespace qv7engine
