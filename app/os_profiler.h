#pragma once
// Sampling profiler: a helper thread interrupts the profiled thread at a fixed rate and the
// signal handler notes where it was; at the end the samples are written per function, hottest
// first. Meant for developers (QV7_PROFILE), so it is off unless asked for.
#include <cstdint>
#include <string>

namespace qv7engine {

inline constexpr int kProfilerHz = 1000;                // samples per second
inline constexpr std::size_t kProfilerRing = 1u << 18;  // samples kept (the newest win)

// Starts profiling the calling thread when QV7_PROFILE names an output file; the report is
// written at process exit. Returns whether the profiler runs.
bool os_profiler_start();

// Starts profiling the calling thread with the report going to `path`. Returns false when it
// already runs or the signal handler or the thread cannot be set up.
bool os_profiler_start_to(const std::string& path, int hz = kProfilerHz);

// Stops the sampler and writes the report. Does nothing when the profiler is not running.
// Returns whether a report was written.
bool os_profiler_stop();

// Samples taken since the last start (also those the ring has since overwritten).
std::uint64_t os_profiler_sample_count();

}  // namespace qv7engine
