/*
 * Routes SDL's log messages either to SDL's own output or to a file, and splits longer texts into
 * one message a line. setup_logging picks the target and close_logging undoes it; the two share
 * the file handle and the saved SDL output function. Warnings from the asset readers and failed
 * assertions are passed through SDL's log too, so they end up in the same place.
 */
#include "app/logging.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "app/paths.h"
#include "assets/asset_log.h"

namespace qv7engine {

namespace {

// Non-null only while the file is open and SDL writes to it; close_logging goes by this.
std::FILE* g_log_file = nullptr;
SDL_LogOutputFunction g_default_output = nullptr;
void* g_default_output_data = nullptr;

const char* priority_name(SDL_LogPriority p) {
  switch (p) {
    case SDL_LOG_PRIORITY_VERBOSE: return "VERBOSE";
    case SDL_LOG_PRIORITY_DEBUG: return "DEBUG";
    case SDL_LOG_PRIORITY_INFO: return "INFO";
    case SDL_LOG_PRIORITY_WARN: return "WARN";
    case SDL_LOG_PRIORITY_ERROR: return "ERROR";
    case SDL_LOG_PRIORITY_CRITICAL: return "CRITICAL";
    default: return "LOG";
  }
}

// Flushing after each message keeps the lines written so far if the process dies later.
void log_to_file(void* file, int, SDL_LogPriority priority, const char* message) {
  auto* f = static_cast<std::FILE*>(file);
  std::fprintf(f, "%s: %s\n", priority_name(priority), message);
  std::fflush(f);
}

// The line is passed as an argument, not as the format, so a percent sign in it is printed as it
// stands.
void log_asset_warning(const std::string& line) { SDL_Log("%s", line.c_str()); }

SDL_AssertState SDLCALL log_assertion(const SDL_AssertData* data, void*) {
  SDL_LogError(SDL_LOG_CATEGORY_ASSERT, "[assert] %s:%d %s: %s", data->filename, data->linenum, data->function,
               data->condition);
  return SDL_ASSERTION_IGNORE;
}

// Splits at newlines: "a\n\nb" gives three messages, the middle one empty. A final newline adds no
// message, and an empty text logs nothing.
void log_lines(SDL_LogPriority priority, const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%s", line.c_str());
    at = end + 1;
  }
}

}  // namespace

void apply_log_level() {
  const char* debug = std::getenv("QV7_LOG_DEBUG");
  // Unset, empty and exactly "0" mean off; any other value turns debug messages on.
  const bool on = debug != nullptr && *debug != '\0' && std::strcmp(debug, "0") != 0;
  SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, on ? SDL_LOG_PRIORITY_DEBUG : SDL_LOG_PRIORITY_INFO);
}

void log_text(const std::string& text) { log_lines(SDL_LOG_PRIORITY_INFO, text); }

void log_debug_text(const std::string& text) { log_lines(SDL_LOG_PRIORITY_DEBUG, text); }

LogLine::~LogLine() { log_lines(debug_ ? SDL_LOG_PRIORITY_DEBUG : SDL_LOG_PRIORITY_INFO, out_.str()); }

std::string setup_logging() {
  qv7assets::set_asset_log_sink(log_asset_warning);
  apply_log_level();
  const char* force = std::getenv("QV7_LOG_STDERR");
  if ((force && *force) || isatty(STDERR_FILENO)) return {};
  std::string dir = pref_dir_path();
  // Failures from here on return an empty path and leave SDL's output function as it was.
  if (dir.empty() || !make_dirs(dir)) return {};
  std::string path = dir + kLogFileName;
  // The run before this one is kept, so that a failure is still there to read after a restart.
  std::rename(path.c_str(), (dir + kPreviousLogFileName).c_str());
  // Mode "w" empties the file, so the rename has to come first or the previous log would be lost.
  g_log_file = std::fopen(path.c_str(), "w");
  if (!g_log_file) return {};
  // The current function is saved before it is replaced, so that close_logging can restore it.
  SDL_LogGetOutputFunction(&g_default_output, &g_default_output_data);
  SDL_LogSetOutputFunction(log_to_file, g_log_file);
  return path;
}

void close_logging() {
  qv7assets::set_asset_log_sink(nullptr);
  if (!g_log_file) return;
  // SDL must stop using the file before it is closed, or a later message would write to a closed
  // handle.
  SDL_LogSetOutputFunction(g_default_output, g_default_output_data);
  std::fclose(g_log_file);
  g_log_file = nullptr;
}

void install_assertion_handler() { SDL_SetAssertionHandler(log_assertion, nullptr); }

}  // namespace qv7engine
