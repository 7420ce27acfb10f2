// A play script parsed into commands. Parsing checks only what needs no running scene: the
// command word, argument counts, integer counts and the shape of `let` and `if`. Failures are a
// false return with one message of the form "line N: ...".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv7play {

struct Cmd {
  int line = 0;                   // 1-based, in the repeat-expanded text
  std::string op;                 // command word, lower-cased
  std::vector<std::string> args;  // tokens after the word, quotes removed, tags removed
  std::vector<std::string> tags;  // trailing @tags without the at sign, in line order
  std::string expr;               // expression or operand text of until/waituntil/cycle/assert/require/let/if
  int n = 0;                      // count of wait, until, waituntil and hold
  std::string text;               // the command as written: raw tokens, quotes kept, tags dropped
  std::vector<Cmd> then;          // for `if`: the one guarded command
};

struct Script {
  std::string name;  // set by the caller; the parser leaves it alone
  std::vector<Cmd> cmds;
};

// Bounds on what repeat blocks may build: the nesting depth and the size of the expanded text.
inline constexpr int kMaxRepeatDepth = 64;
inline constexpr std::size_t kMaxExpandedBytes = std::size_t{16} << 20;

// Clears script.cmds and fills it from text. On failure the commands before the bad line stay and
// err holds the message for the first bad line.
bool parse_script(const std::string& text, Script& script, std::string& err);

}  // namespace qv7play
