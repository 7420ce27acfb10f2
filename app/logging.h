#pragma once
// Where the log goes: standard error when someone is watching it (a terminal, or QV7_LOG_STDERR
// set), else "qv7engine.log" in the preference folder, the previous run's log kept beside it as
// "qv7engine.log.1". The readers' warnings go into the same log.
#include <sstream>
#include <string>

namespace qv7engine {

inline constexpr const char* kLogFileName = "qv7engine.log";
inline constexpr const char* kPreviousLogFileName = "qv7engine.log.1";

// Starts logging (the previous log file becomes kPreviousLogFileName); returns the log file's
// path, or empty when the log goes to standard error.
std::string setup_logging();
// Sets the application category's priority: debug when QV7_LOG_DEBUG is set (and not "0"), else
// info. setup_logging calls it.
void apply_log_level();
// Logs a text of one or more lines, one message a line, at the info or the debug priority.
void log_text(const std::string& text);
void log_debug_text(const std::string& text);
// One message put together with <<, logged when the statement ends:
//   LogLine() << "[lobby] maps=" << n;
class LogLine {
 public:
  explicit LogLine(bool debug = false) : debug_(debug) {}
  ~LogLine();
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;
  template <class T>
  LogLine& operator<<(const T& value) {
    out_ << value;
    return *this;
  }

 private:
  bool debug_;
  std::ostringstream out_;
};
// Closes the log file, if one is open.
void close_logging();
// A failed SDL assertion is logged with its place and the program goes on.
void install_assertion_handler();

}  // namespace qv7engine
