/*
 * Collects the text lines of demo runs and prints a verdict on two runs compared with each other.
 * log and fail format into the same list, and fail also clears ok. The report functions send a
 * summary to err and the first run's lines with the verdict to out, flush both, and return 0 only
 * when the runs match and both are ok.
 */
#include "app/demo_report.h"

#include <cstdarg>
#include <cstdlib>

namespace qv7engine {

namespace {

void demo_report_append(std::vector<std::string>& lines, const char* format, std::va_list ap) {
  // Holds 255 characters and the terminator; vsnprintf cuts longer lines, so the comparison does
  // not see a difference beyond that point.
  char buf[256];
  std::vsnprintf(buf, sizeof buf, format, ap);
  lines.emplace_back(buf);
}

}  // namespace

void DemoRun::log(const char* format, ...) {
  std::va_list ap;
  va_start(ap, format);
  demo_report_append(lines, format, ap);
  va_end(ap);
}

void DemoRun::fail(const char* format, ...) {
  std::va_list ap;
  va_start(ap, format);
  demo_report_append(lines, format, ap);
  va_end(ap);
  ok = false;
}

bool demo_runs_identical(const DemoRun& r1, const DemoRun& r2) {
  // ok is left out: two runs that fail alike still count as identical, and the reports test ok
  // separately.
  return r1.lines == r2.lines && r1.hash == r2.hash;
}

int demo_report(const DemoReportNames& names, const DemoRun& r1, const DemoRun& r2,
                const std::vector<std::pair<std::string, std::string>>& images, std::FILE* out,
                std::FILE* err) {
  const bool identical = demo_runs_identical(r1, r2);
  std::fprintf(err, "[%s] run1 lines=%zu run2 lines=%zu identical=%s ok(r1/r2)=%s/%s\n",
               names.tag.c_str(), r1.lines.size(), r2.lines.size(), identical ? "yes" : "NO",
               r1.ok ? "Y" : "n", r2.ok ? "Y" : "n");
  for (const std::string& line : r1.lines) std::fprintf(out, "%s\n", line.c_str());
  for (const auto& [label, path] : images) std::fprintf(out, "%s_png=%s\n", label.c_str(), path.c_str());
  char verdict[96];
  // Without a name the hash is not printed, though a hash mismatch still gives deterministic=no.
  if (names.hash_name.empty())
    std::snprintf(verdict, sizeof verdict, "deterministic=%s lines=%d", identical ? "yes" : "no",
                  static_cast<int>(r1.lines.size()));
  else
    std::snprintf(verdict, sizeof verdict, "deterministic=%s lines=%d %s_hash=%016llx",
                  identical ? "yes" : "no", static_cast<int>(r1.lines.size()),
                  names.hash_name.c_str(), static_cast<unsigned long long>(r1.hash));
  std::fprintf(out, "%s\n", verdict);
  std::fflush(out);
  std::fflush(err);
  return identical && r1.ok && r2.ok ? 0 : 1;
}

int demo_maps_report(const DemoRun& r1, const DemoRun& r2, std::FILE* out, std::FILE* err) {
  const bool identical = demo_runs_identical(r1, r2);
  std::fprintf(err, "[demo-maps] run1 lines=%zu run2 lines=%zu\n", r1.lines.size(), r2.lines.size());
  for (const std::string& line : r1.lines) std::fprintf(out, "%s\n", line.c_str());
  char hash[64];
  // Pads to 16 digits: 255 prints as 00000000000000ff. The second run's hash equals the first's
  // when the runs are identical.
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r2.hash));
  std::fprintf(out, "[demo-maps] deterministic=%s maps_hash=%s\n", identical ? "yes" : "no", hash);
  std::fflush(out);
  std::fflush(err);
  return identical && r1.ok && r2.ok ? 0 : 1;
}

std::string demo_image_dir() {
  const char* env = std::getenv("QV7_DEMO_IMAGE_DIR");
  std::string dir = env ? env : "";
  // An empty folder stays empty: adding a slash would turn it into the root.
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

}  // namespace qv7engine
