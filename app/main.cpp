// Entry point: reads the command line and runs the mode it asks for.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/version.h"

namespace {

struct OptionHelp {
  const char* name;
  const char* arg;
  const char* text;
};

constexpr OptionHelp kOptions[] = {
    {"--version", "", "print the engine's version and exit"},
    {"--help", "", "print this help and exit"},
};

void print_usage(std::FILE* out) {
  std::fprintf(out, "usage: qv7engine [options]\n\noptions:\n");
  for (const OptionHelp& o : kOptions) {
    char left[64];
    std::snprintf(left, sizeof left, "%s%s%s", o.name, o.arg[0] ? " " : "", o.arg);
    std::fprintf(out, "  %-24s %s\n", left, o.text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--version") {
      std::printf("%s\n", qv7engine::kVersionText);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      print_usage(stdout);
      return 0;
    }
    std::fprintf(stderr, "qv7engine: unknown option: %s\n", argv[i]);
    print_usage(stderr);
    return 2;
  }
  print_usage(stdout);
  return 0;
}
