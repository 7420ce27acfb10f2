// make_gamedata DIR: writes the synthetic game folder into DIR and lists the files written.

#include <cstdio>
#include <exception>

#include "tests/gamedata/game_folder.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: make_gamedata DIR\n");
    return 2;
  }
  try {
    for (const std::string& name : qv7gamedata::write_game_folder(argv[1])) std::printf("%s\n", name.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_gamedata: %s\n", e.what());
    return 1;
  }
  return 0;
}
