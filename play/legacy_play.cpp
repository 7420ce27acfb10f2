/*
 * Turns script text into command records and, separately, compares named integer values, prints
 * them on one line and hashes strings. The parser checks command words, argument counts and the
 * leading number of wait and until. The operator and right-hand side of a comparison are left to
 * eval_assert, so an error there shows up only when the check is made. Nothing is kept between
 * calls except the constant list of command words.
 */
#include "play/legacy_play.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace qv7engine::play {
namespace {

// The whole text must be consumed: "-5" passes and "12x" fails. The empty test is needed because
// strtoll stops at once on "", which would otherwise look fully read. A number out of range comes
// back as the nearest long long limit and is accepted.
bool legacy_integer(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtoll(s.c_str(), &end, 10);
  return end == s.c_str() + s.size();
}

std::string legacy_line(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

const std::vector<std::string>& known_ops() {
  static const std::vector<std::string> ops = {"wait", "click", "select", "drag", "move",   "key",
                                               "shot", "assert", "until", "cheat", "expect", "end"};
  return ops;
}

// Commands read before a bad line stay in the output list when this returns false.
bool parse_script(const std::string& text, std::vector<Command>& out, std::string& err) {
  std::istringstream lines(text);
  std::string raw;
  int line = 0;
  while (std::getline(lines, raw)) {
    // Counted before blank and comment lines are skipped, so the numbers in errors match the text.
    ++line;
    const std::size_t hash = raw.find('#');
    std::istringstream words(hash == std::string::npos ? raw : raw.substr(0, hash));
    Command c;
    c.line = line;
    // Fails when no word is left, which is how blank and comment-only lines are skipped.
    if (!(words >> c.op)) continue;
    for (std::string w; words >> w;) c.args.push_back(w);
    const auto& ops = known_ops();
    if (std::find(ops.begin(), ops.end(), c.op) == ops.end()) {
      err = legacy_line(line, "unknown command '" + c.op + "'");
      return false;
    }
    long long n = 0;
    if (c.op == "wait" && (c.args.size() != 1 || !legacy_integer(c.args[0], n) || n < 0)) {
      err = legacy_line(line, "wait needs one non-negative integer");
      return false;
    }
    // Only the count is checked: "assert a ~ x" passes here, and eval_assert refuses it.
    if (c.op == "assert" && c.args.size() != 3) {
      err = legacy_line(line, "assert needs '<key> <op> <int>'");
      return false;
    }
    if (c.op == "until" && (c.args.size() != 4 || !legacy_integer(c.args[0], n))) {
      err = legacy_line(line, "until needs 'N <key> <op> <int>'");
      return false;
    }
    // The first three have their own checks above, and end may stand alone.
    if (c.op != "wait" && c.op != "assert" && c.op != "until" && c.op != "end" && c.args.empty()) {
      err = legacy_line(line, c.op + " needs arguments");
      return false;
    }
    out.push_back(std::move(c));
  }
  return true;
}

// The result flag is written only when the comparison is made; on false it keeps its old value.
bool eval_assert(const std::vector<std::string>& tokens, const std::map<std::string, std::int64_t>& values,
                 bool& passed, std::string& err) {
  if (tokens.size() != 3) {
    err = "expression needs three tokens";
    return false;
  }
  long long right = 0;
  if (!legacy_integer(tokens[2], right)) {
    err = "right-hand side '" + tokens[2] + "' is not an integer";
    return false;
  }
  const auto it = values.find(tokens[0]);
  const std::int64_t left = it == values.end() ? 0 : it->second;
  const std::string& op = tokens[1];
  if (op == "==") passed = left == right;
  else if (op == "!=") passed = left != right;
  else if (op == "<") passed = left < right;
  else if (op == "<=") passed = left <= right;
  else if (op == ">") passed = left > right;
  else if (op == ">=") passed = left >= right;
  else {
    err = "unknown operator '" + op + "'";
    return false;
  }
  return true;
}

std::string probe_line(const std::map<std::string, std::int64_t>& values) {
  std::string line;
  for (const auto& [key, value] : values) {
    if (!line.empty()) line += ' ';
    line += key + "=" + std::to_string(value);
  }
  return line;
}

std::uint64_t fnv1a(const std::string& s, std::uint64_t basis) {
  std::uint64_t h = basis;
  for (const char c : s) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // change the upper bits of the hash. An empty string returns the basis.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace qv7engine::play
