// The replay of fuzz inputs without libFuzzer, shared by the program that replays every target
// and by the single-target programs of the driver's own tests.
#pragma once

#include <cstddef>
#include <cstdint>

// A target's entry point, LLVMFuzzerTestOneInput by libFuzzer's name.
using FuzzOneInput = int (*)(const uint8_t* data, size_t size);
// Optional, as with libFuzzer (LLVMFuzzerInitialize): a target's one-time set-up, run before the
// first input and outside every input's time limit.
using FuzzInitialize = int (*)(int* argc, char*** argv);

// Hands every file named by argv[1..] (a file, or a folder walked in name order) to one_input,
// each under the time limit of a "-timeout=N" argument; 0 when every input returned.
int replay_inputs(int argc, char** argv, FuzzOneInput one_input, FuzzInitialize initialize);
