#pragma once
// The process exit codes of the engine, so that scripts and automated runs can tell why a run
// ended.
namespace qv7engine {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFatal = 1;          // an error nothing could handle
inline constexpr int kExitUsage = 2;          // a command line this build cannot run
inline constexpr int kExitLoadFailed = 3;     // a game file could not be read; the run ended on its error page
inline constexpr int kExitNoGameData = 4;     // the game folder lacks the game's files, or does not exist

}  // namespace qv7engine
