// Compiled into each test program of each build, with that build's paths and flags.
#include "tests/build_config.h"

namespace qv7test {

const char* engine_exe() { return QV7_ENGINE_EXE; }
const char* make_gamedata_exe() { return QV7_MAKE_GAMEDATA_EXE; }

bool sanitized() {
#if defined(QV7_SANITIZED)
  return true;
#else
  return false;
#endif
}

}  // namespace qv7test
