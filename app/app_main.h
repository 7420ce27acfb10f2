#pragma once

namespace qv7engine {

// The program: reads the command line, starts logging and runs the mode it names. Returns the
// exit code (exit_codes.h): 0 done, 1 a fatal error, 2 a command line this build cannot run,
// 3 the game data did not load, 4 no game data was found.
int app_main(int argc, char** argv);

}  // namespace qv7engine
