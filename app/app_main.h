#pragma once

namespace qv7engine {

// The program: reads the command line, starts logging and runs the mode it names. Returns the
// exit code: 0 done, 1 a fatal error, 2 a command line this build cannot run.
int app_main(int argc, char** argv);

}  // namespace qv7engine
