// Replays fuzz inputs without libFuzzer: each argument is a file or a folder of files, and
// every file is handed once to the target's entry point. Used by the test suite to run each
// target over its corpus under the sanitizers.
//
// A reader that loops forever on some input must fail the run rather than stall it, so every
// input gets a time limit ("-timeout=N" seconds, as libFuzzer spells it; 0 turns it off). The
// input being replayed is named when it runs past its limit, aborts or traps.
#include "fuzz/driver/replay.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

constexpr unsigned kDefaultTimeoutSeconds = 5;

// Written before each input and read only by the signal handlers, which may use nothing but
// async-signal-safe calls: hence a fixed buffer and write().
char g_current[4096];
size_t g_current_len = 0;
unsigned g_timeout = kDefaultTimeoutSeconds;

void write_err(const char* text, size_t len) {
  while (len > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, len);
    if (n <= 0) return;
    text += n;
    len -= static_cast<size_t>(n);
  }
}

void write_err(const char* text) { write_err(text, std::strlen(text)); }

void name_current_input() {
  write_err(g_current, g_current_len);
  write_err("\n");
}

void on_timeout(int) {
  write_err("replay: timeout: input ran past its limit (a hang?): ");
  name_current_input();
  ::_exit(1);
}

void on_crash(int sig) {
  write_err("replay: crash on input: ");
  name_current_input();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void install_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_timeout;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, nullptr);
  // Only signals the sanitizers leave alone: their own reports of bad accesses come first.
  sa.sa_handler = on_crash;
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGABRT, &sa, nullptr);
  sigaction(SIGILL, &sa, nullptr);
}

int replay_file(const std::filesystem::path& path, FuzzOneInput one_input) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string& name = path.native();
  g_current_len = std::min(name.size(), sizeof g_current);
  std::memcpy(g_current, name.data(), g_current_len);
  ::alarm(g_timeout);
  one_input(bytes.data(), bytes.size());
  ::alarm(0);
  return 0;
}

}  // namespace

int replay_inputs(int argc, char** argv, FuzzOneInput one_input, FuzzInitialize initialize) {
  install_handlers();
  if (initialize != nullptr) initialize(&argc, &argv);
  int failures = 0;
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg_text(argv[i]);
    if (arg_text.starts_with("-timeout=")) {
      g_timeout = static_cast<unsigned>(std::strtoul(argv[i] + 9, nullptr, 10));
      continue;
    }
    std::filesystem::path arg(argv[i]);
    if (std::filesystem::is_directory(arg)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) { failures += replay_file(f, one_input); ++count; }
    } else {
      failures += replay_file(arg, one_input);
      ++count;
    }
  }
  std::printf("replayed %d inputs\n", count);
  return failures == 0 ? 0 : 1;
}
