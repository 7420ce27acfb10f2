// The replay program of every fuzz target: `fuzz_replay TARGET [-timeout=N] FILE|FOLDER...`.
// Each target's file is compiled with its libFuzzer entry points renamed after it (see
// fuzz/CMakeLists.txt), so that one program holds them all: the targets share one compile of
// the headers they all read and one link, where a program each cost the build a link each.
#include <cstdio>
#include <cstring>

#include "fuzz/driver/replay.h"

// fuzz_targets.inc, written by the build, lists QV7_FUZZ_TARGET(name) for every target.
#define QV7_FUZZ_TARGET(name)                                                   \
  extern "C" int qv7fuzz_one_input_##name(const uint8_t* data, size_t size); \
  extern "C" __attribute__((weak)) int qv7fuzz_initialize_##name(int* argc, char*** argv);
#include "fuzz_targets.inc"
#undef QV7_FUZZ_TARGET

namespace {

struct FuzzTarget {
  const char* name;
  FuzzOneInput one_input;
  FuzzInitialize initialize;  // null when the target has no set-up
};

constexpr FuzzTarget kTargets[] = {
#define QV7_FUZZ_TARGET(name) {#name, qv7fuzz_one_input_##name, qv7fuzz_initialize_##name},
#include "fuzz_targets.inc"
#undef QV7_FUZZ_TARGET
};

int usage() {
  std::fprintf(stderr, "usage: fuzz_replay TARGET [-timeout=N] FILE|FOLDER...\ntargets:");
  for (const FuzzTarget& t : kTargets) std::fprintf(stderr, " %s", t.name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const FuzzTarget& t : kTargets) {
    if (std::strcmp(argv[1], t.name) != 0) continue;
    // The target sees the arguments after its name, as its own program would.
    argv[1] = argv[0];
    return replay_inputs(argc - 1, argv + 1, t.one_input, t.initialize);
  }
  std::fprintf(stderr, "fuzz_replay: no target named %s\n", argv[1]);
  return usage();
}
