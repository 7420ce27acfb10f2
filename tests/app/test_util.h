#pragma once
// Helpers of the application-layer tests: temporary folders, environment overrides, files and
// runs of the real executable.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/wait.h>

#include "tests/build_config.h"
#include "tests/fixtures/scratch_dir.h"

namespace qv7test {

// A scratch folder whose path has no trailing separator, as the settings code joins paths.
class TempDir {
 public:
  TempDir() : path_(scratch_.path().substr(0, scratch_.path().size() - 1)) {}
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  qv7fixtures::ScratchDir scratch_;
  std::string path_;
};

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct RunResult {
  int exit_code = -1;
  std::string out;  // standard output and standard error together
};

// Runs a shell command line and collects its output.
inline RunResult run_command(const std::string& cmd) {
  RunResult r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the engine with `args` (already quoted as needed) and `env` assignments before it.
inline RunResult run_engine(const std::string& args, const std::string& env = "") {
  return run_command(env + (env.empty() ? "" : " ") + quoted(qv7test::engine_exe()) + " " + args);
}

// Writes the synthetic game folder into `dir`; the tool's output when it fails, else empty.
inline std::string write_synthetic_game_folder(const std::string& dir) {
  RunResult r = run_command(quoted(make_gamedata_exe()) + " " + quoted(dir));
  return r.exit_code == 0 ? std::string() : "make_gamedata failed (" + std::to_string(r.exit_code) + "): " + r.out;
}

}  // namespace qv7test
