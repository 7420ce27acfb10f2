// How a demo's two runs are compared and reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/demo_report.h"

namespace demo_report_test {

// Runs the demo reports on hand-built pairs of runs and checks the text on both streams and the
// returned code. A run made by run_of goes through report, which gives demo_report temporary files
// as its streams and collects them again with demo_report_read. The maps form and the form without
// a hash call their functions directly, because they take other arguments. The last test uses no
// stream and fills a run through log and fail.
struct Captured {
  std::string out;
  std::string err;
  int code = -1;
};

// Closes the file as well, so a stream can be read back just once, after the report has finished
// writing. The rewind is needed because writing left the position at the end, and C requires
// repositioning between writing and reading one stream.
std::string demo_report_read(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[512];
  // The loop appends exactly n bytes because fread adds no terminating zero; a short last block is
  // therefore kept at its true length.
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

Captured report(const qv7engine::DemoRun& r1, const qv7engine::DemoRun& r2) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Captured c;
  // The first name appears in brackets on the summary line, the second in front of "_hash=" in the
  // verdict. Each image label gets "_png=" after it, so "start" becomes
  // "start_png=d/demo_transport_start.png".
  c.code = qv7engine::demo_report({"demo-transport", "transport"}, r1, r2,
                                  {{"start", "d/demo_transport_start.png"},
                                   {"end", "d/demo_transport_end.png"}},
                                  out, err);
  c.out = demo_report_read(out);
  c.err = demo_report_read(err);
  return c;
}

// The hash is set independently of the lines, which lets a case pair equal lines with different
// hashes or the reverse.
qv7engine::DemoRun run_of(std::vector<std::string> lines, std::uint64_t hash, bool ok) {
  qv7engine::DemoRun r;
  r.lines = std::move(lines);
  r.hash = hash;
  r.ok = ok;
  return r;
}

TEST(DemoReport, PassingIdenticalRunsPrintTheirLinesAndExitZero) {
  const Captured c = report(run_of({"a", "b"}, 0xabcull, true), run_of({"a", "b"}, 0xabcull, true));
  EXPECT_EQ(c.code, 0);
  EXPECT_EQ(c.err, "[demo-transport] run1 lines=2 run2 lines=2 identical=yes ok(r1/r2)=Y/Y\n");
  EXPECT_EQ(c.out,
            "a\nb\nstart_png=d/demo_transport_start.png\nend_png=d/demo_transport_end.png\n"
            "deterministic=yes lines=2 transport_hash=0000000000000abc\n");
}

// Determinism and success are judged apart. Code 0 needs equal lines, equal hashes and two ok
// runs, so two runs that fail alike print deterministic=yes and still return 1. The hash shown is
// the first run's: hashes 1 and 2 give a verdict ending in 1.
TEST(DemoReport, VerdictTable) {
  struct Case {
    qv7engine::DemoRun r1, r2;
    const char* summary_tail;
    const char* verdict;
    int code;
  };
  const Case cases[] = {
      // Same lines, different hashes.
      {run_of({"x"}, 1, true), run_of({"x"}, 2, true), "identical=NO ok(r1/r2)=Y/Y",
       "deterministic=no lines=1 transport_hash=0000000000000001", 1},
      // Different lines, same hash.
      {run_of({"x"}, 1, true), run_of({"y"}, 1, true), "identical=NO ok(r1/r2)=Y/Y",
       "deterministic=no lines=1 transport_hash=0000000000000001", 1},
      // Identical runs that both failed a check.
      {run_of({"WEDGE: w"}, 5, false), run_of({"WEDGE: w"}, 5, false),
       "identical=yes ok(r1/r2)=n/n", "deterministic=yes lines=1 transport_hash=0000000000000005", 1},
      // One failed run is enough to fail.
      {run_of({}, 5, true), run_of({}, 5, false), "identical=yes ok(r1/r2)=Y/n",
       "deterministic=yes lines=0 transport_hash=0000000000000005", 1},
      // No lines at all, equal hashes: identical.
      {run_of({}, 0, true), run_of({}, 0, true), "identical=yes ok(r1/r2)=Y/Y",
       "deterministic=yes lines=0 transport_hash=0000000000000000", 0},
  };
  for (const Case& c : cases) {
    const Captured got = report(c.r1, c.r2);
    SCOPED_TRACE(got.err);
    EXPECT_NE(got.err.find(c.summary_tail), std::string::npos);
    // The added newline pins the end of the verdict line, so extra text after the hash would fail
    // the case.
    EXPECT_NE(got.out.find(std::string(c.verdict) + "\n"), std::string::npos);
    EXPECT_EQ(got.code, c.code);
  }
}

// The maps demo's form: counts only on the error stream, no image lines, run 2's hash.
TEST(DemoReport, MapsFormHasNoImagesAndPrintsTheSecondRunsHash) {
  struct Case {
    qv7engine::DemoRun r1, r2;
    const char* out;
    int code;
  };
  const Case cases[] = {
      {run_of({"[mp] a"}, 7, true), run_of({"[mp] a"}, 7, true),
       "[mp] a\n[demo-maps] deterministic=yes maps_hash=0000000000000007\n", 0},
      {run_of({"[mp] a"}, 7, true), run_of({"[mp] a"}, 9, true),
       "[mp] a\n[demo-maps] deterministic=no maps_hash=0000000000000009\n", 1},
      {run_of({"[mp] WEDGE: w"}, 3, false), run_of({"[mp] WEDGE: w"}, 3, false),
       "[mp] WEDGE: w\n[demo-maps] deterministic=yes maps_hash=0000000000000003\n", 1},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = qv7engine::demo_maps_report(c.r1, c.r2, out, err);
    EXPECT_EQ(demo_report_read(out), c.out);
    // This line carries no identical or ok field, so it is the same for the failed and the
    // differing pair; those show up only in the verdict and the code.
    EXPECT_EQ(demo_report_read(err), "[demo-maps] run1 lines=1 run2 lines=1\n");
    EXPECT_EQ(code, c.code);
  }
}

// Modes that log their hash themselves print a verdict without one; a hash that differs still
// makes the runs differ.
TEST(DemoReport, VerdictWithoutHashStillComparesTheHash) {
  // The first run keeps hash 7 while the second gets 7, then 8. Lines and ok flags are equal, so
  // the hash alone turns the verdict to no and the code to 1.
  for (const std::uint64_t second : {7ull, 8ull}) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = qv7engine::demo_report({"demo-base", ""}, run_of({"[base] hash=7"}, 7, true),
                                            run_of({"[base] hash=7"}, second, true),
                                            {{"start", "a.png"}, {"end", "b.png"}}, out, err);
    const std::string o = demo_report_read(out);
    // Called to close the error stream; its text is not checked here.
    demo_report_read(err);
    const bool same = second == 7;
    EXPECT_EQ(code, same ? 0 : 1);
    EXPECT_EQ(o, std::string("[base] hash=7\nstart_png=a.png\nend_png=b.png\n") +
                     (same ? "deterministic=yes lines=1\n" : "deterministic=no lines=1\n"));
  }
}

TEST(DemoReport, FailedCheckAddsAWedgeLineAndTheRunGoesOn) {
  qv7engine::DemoRun r;
  r.log("frame %ld", 12L);
  r.fail("[shroud] WEDGE: %s lost %d", "HTK", 3);
  r.log("after");
  // The log call after the failure adds its line but does not set ok back to true.
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"frame 12", "[shroud] WEDGE: HTK lost 3", "after"}));
}

}  // namespace demo_report_test
