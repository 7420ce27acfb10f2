#pragma once
// What one run of a demo scenario returns, and how a demo's two runs are compared and reported.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace qv7engine {

// One run: its log lines (without line ends), the fold of its end state, and whether its
// checks passed. A failed check adds its line and clears ok; the run goes on.
struct DemoRun {
  std::vector<std::string> lines;
  std::uint64_t hash = 0;
  bool ok = true;

  // Appends one printf-formatted line (at most 255 bytes).
  void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends a failed check's line (its "WEDGE:" text, as the mode words it) and marks the
  // run failed.
  void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// The literals of one mode's report.
struct DemoReportNames {
  std::string tag;        // "demo-transport": the option without its dashes
  std::string hash_name;  // "transport": the verdict prints "transport_hash="; empty: the
                          // verdict is "deterministic=... lines=N" and the run logs its hash
};

// Same line count, same lines in order, same hash. The ok flags do not enter.
bool demo_runs_identical(const DemoRun& r1, const DemoRun& r2);

// Writes the summary line to `err`, then run 1's lines, each image as "<label>_png=<path>"
// and the verdict line to `out`; returns the exit code: 0 when identical and both runs passed.
int demo_report(const DemoReportNames& names, const DemoRun& r1, const DemoRun& r2,
                const std::vector<std::pair<std::string, std::string>>& images, std::FILE* out,
                std::FILE* err);

// The maps demo's own report: the two line counts to `err`; run 1's lines and
// "[demo-maps] deterministic=yes|no maps_hash=<run 2's hash>" to `out`. No image lines and no
// ok flags; the exit code is as demo_report's.
int demo_maps_report(const DemoRun& r1, const DemoRun& r2, std::FILE* out, std::FILE* err);

// The demo image folder: QV7_DEMO_IMAGE_DIR with a separator added when it lacks one, else
// the current folder (""). Image paths are the folder followed by the file name.
std::string demo_image_dir();

}  // namespace qv7engine
