// What a test program knows of the build it belongs to. Test bodies ask here at run time rather
// than through macros of their own, so that the same compiled bodies serve every build: the
// sanitizer build links the plain build's bodies (see tests/CMakeLists.txt).
#pragma once

namespace qv7test {

// The engine program of this build, to run as a player would.
const char* engine_exe();
// The tool of this build that writes the synthetic game folder.
const char* make_gamedata_exe();
// True in the sanitizer build, whose instrumented libraries run several times slower: the long
// matches play a shorter part there.
bool sanitized();

}  // namespace qv7test
