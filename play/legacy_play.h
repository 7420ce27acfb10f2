// The older play-script API beside the selector form: a plain word parser with its own command
// record, an integer check on probe values, a one-line dump of them and the 64-bit FNV-1a hash.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qv7engine::play {

struct Command {
  std::string op;                 // the command word as written
  std::vector<std::string> args;  // the other words of the line
  int line = 0;                   // from 1
};

// The twelve command words the older parser knows.
const std::vector<std::string>& known_ops();

// Appends one command per line with words (cut at the first '#', split at white space) to `out`;
// false with `err` set at the first bad line, "line L: ...".
bool parse_script(const std::string& text, std::vector<Command>& out, std::string& err);

// KEY OP INT over integer probe values (an absent key reads 0): true with `passed` set when the
// check could be made, false with `err` otherwise.
bool eval_assert(const std::vector<std::string>& tokens, const std::map<std::string, std::int64_t>& values,
                 bool& passed, std::string& err);

// "k=v k=v" in key order; empty for no values.
std::string probe_line(const std::map<std::string, std::int64_t>& values);

// 64-bit FNV-1a of the bytes of `s`, from `basis`.
std::uint64_t fnv1a(const std::string& s, std::uint64_t basis);

}  // namespace qv7engine::play
