// Play-script text to commands: repeat blocks are expanded as text first, then every line is cut
// at its comment, split into quoted or bare tokens, stripped of its trailing tags and checked.
#include "play/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string_view>

namespace qv7play {
namespace {

// A guard's guard is always refused, but the message says why from the innermost guard out, so
// each level parses the rest of the line again. Without a bound a long chain of them exhausts
// the stack and takes time and memory of the line's length times the chain's.
constexpr int kMaxIfDepth = 8;

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A count held in an int: a value beyond its range is not a count at all rather than a wrapped one.
bool to_int(const std::string& s, int& value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end != s.c_str() + s.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// Text up to the first number sign outside double quotes; quotes need not be balanced.
std::string_view cut_comment(std::string_view s) {
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    else if (s[i] == '#' && !quoted) return s.substr(0, i);
  }
  return s;
}

// Lines split at line feeds; a last line without one counts, an empty text has none.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

std::string line_msg(std::size_t line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

std::string too_big() { return "script expands past " + std::to_string(kMaxExpandedBytes >> 20) + " MiB"; }

struct Expander {
  const std::vector<std::string_view>& lines;
  std::size_t index = 0;
  std::string err;

  // Appends the expansion from index on to out, keeping out within budget bytes. depth is the
  // number of repeat blocks open around these lines.
  bool expand(int depth, std::size_t budget, std::string& out) {
    for (;;) {
      if (index >= lines.size()) {
        if (depth > 0) {
          err = "repeat without endrepeat";
          return false;
        }
        return true;
      }
      const std::string_view raw = lines[index];
      const std::string t = lower(trim(cut_comment(raw)));
      const std::size_t line = ++index;
      if (t == "endrepeat") {
        if (depth > 0) return true;
        err = line_msg(line, "endrepeat without repeat");
        return false;
      }
      if (t.compare(0, 7, "repeat ") != 0) {
        if (raw.size() + 1 > budget - out.size()) {
          err = line_msg(line, too_big());
          return false;
        }
        out.append(raw);
        out.push_back('\n');
        continue;
      }
      const std::string count_text = trim(std::string_view(t).substr(7));
      int count = 0;
      if (count_text.empty() || !to_int(count_text, count) || count < 0) {
        err = line_msg(line, "repeat needs a non-negative count");
        return false;
      }
      if (depth >= kMaxRepeatDepth) {
        err = line_msg(line, "repeats nest deeper than " + std::to_string(kMaxRepeatDepth));
        return false;
      }
      std::string body;
      if (!expand(depth + 1, budget - out.size(), body)) return false;
      // Every pass costs at least one byte of the budget, an empty body's too: otherwise nested
      // empty repeats of huge counts pass the bound and spin for minutes producing nothing.
      const std::size_t pass = std::max<std::size_t>(body.size(), 1);
      if (static_cast<std::size_t>(count) > (budget - out.size()) / pass) {
        err = line_msg(line, too_big());
        return false;
      }
      if (!body.empty())
        for (int i = 0; i < count; ++i) out += body;
    }
  }
};

// One line's tokens: values (quotes removed) and raw forms (quotes kept), always the same count.
struct Tokens {
  std::vector<std::string> values;
  std::vector<std::string_view> raw;
};

Tokens tokenize(std::string_view s) {
  Tokens t;
  std::size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] == '"') {
      const std::size_t close = s.find('"', i + 1);
      if (close == std::string_view::npos) {
        t.values.emplace_back(s.substr(i + 1));
        t.raw.push_back(s.substr(i));
        break;
      }
      t.values.emplace_back(s.substr(i + 1, close - i - 1));
      t.raw.push_back(s.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    const std::size_t b = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    t.values.emplace_back(s.substr(b, i - b));
    t.raw.push_back(s.substr(b, i - b));
  }
  return t;
}

std::string join(const std::vector<std::string_view>& raw, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out.push_back(' ');
    out.append(raw[i]);
  }
  return out;
}

const std::set<std::string>& known_ops() {
  static const std::set<std::string> ops = {
      "set",    "wait",   "click",   "drag", "move", "key",   "hold",  "type",      "view",
      "place",  "shot",   "assert",  "until", "require", "let", "cheat", "log",     "end",
      "expect", "dump",   "cycle",   "if",   "touch", "waituntil", "lifecycle", "ime"};
  return ops;
}

bool parse_at_depth(const std::string& text, Script& script, std::string& err, int if_depth);

// Tokens of a line with its trailing tags taken off into tags.
Tokens line_tokens(std::string_view src, std::vector<std::string>& tags) {
  Tokens tok = tokenize(src);
  while (!tok.values.empty() && tok.values.back().size() >= 2 && tok.values.back()[0] == '@') {
    tags.insert(tags.begin(), tok.values.back().substr(1));
    tok.values.pop_back();
    tok.raw.pop_back();
  }
  return tok;
}

// The guarded command of an `if` line whose tokens are tok: parsed as a script of its own, with
// the line's tags, into cmd.then. Frees tok before it recurses, so that a chain of guards holds
// one copy of the line per level rather than its tokens.
bool parse_guard(Tokens& tok, const std::vector<std::string>& tags, int line, int if_depth, Cmd& cmd,
                 std::string& err) {
  const std::string L = std::to_string(line);
  std::size_t then = 1;
  while (then < tok.values.size() && tok.values[then] != "then") ++then;
  if (then == 1 || then + 1 >= tok.values.size()) {
    err = "line " + L + ": if EXPR then CMD";
    return false;
  }
  cmd.expr = join(tok.raw, 1, then);
  std::string guarded = join(tok.raw, then + 1, tok.raw.size());
  for (const std::string& tag : tags) guarded += " @" + tag;
  tok = Tokens{};
  Script inner;
  std::string inner_err;
  bool ok = false;
  if (if_depth >= kMaxIfDepth)
    inner_err = "line 1: if guards nest deeper than " + std::to_string(kMaxIfDepth);
  else
    ok = parse_at_depth(guarded, inner, inner_err, if_depth + 1);
  if (!ok || inner.cmds.size() != 1) {
    err = "line " + L + ": if ... then: " + inner_err;
    return false;
  }
  const std::string& g = inner.cmds[0].op;
  if (g == "until" || g == "waituntil" || g == "cycle" || g == "if") {
    err = "line " + L + ": 'if' cannot guard '" + g + "'";
    return false;
  }
  inner.cmds[0].line = line;
  cmd.then.push_back(std::move(inner.cmds[0]));
  return true;
}

// Builds the command of one non-empty line numbered line; false with err set when it is bad.
// A line of tags only leaves cmd.op empty: it is skipped.
bool parse_line(std::string_view src, int line, int if_depth, Cmd& cmd, std::string& err) {
  std::vector<std::string> tags;
  Tokens tok = line_tokens(src, tags);
  if (tok.values.empty()) return true;
  const std::string L = std::to_string(line);
  cmd.line = line;
  cmd.op = lower(tok.values[0]);
  if (known_ops().count(cmd.op) == 0) {
    err = "line " + L + ": unknown command '" + tok.values[0] + "'";
    return false;
  }
  if (cmd.op == "if") {
    if (!parse_guard(tok, tags, line, if_depth, cmd, err)) return false;
    tags.clear();
    tok = line_tokens(src, tags);
  }
  cmd.args.assign(std::make_move_iterator(tok.values.begin() + 1), std::make_move_iterator(tok.values.end()));
  cmd.tags = tags;
  const std::vector<std::string>& a = cmd.args;
  const std::string& op = cmd.op;
  auto need_args = [&](std::size_t k) {
    if (a.size() >= k) return true;
    err = "line " + L + ": '" + op + "' needs " + std::string(1, static_cast<char>('0' + k)) + " argument(s)";
    return false;
  };
  auto rest_text = [&](std::size_t i) { return i < tok.raw.size() ? join(tok.raw, i, tok.raw.size()) : std::string(); };
  auto usage = [&](const char* text) {
    err = "line " + L + text;
    return false;
  };
  auto count_at = [&](std::size_t i, int min) {
    return !a[i].empty() && to_int(a[i], cmd.n) && cmd.n >= min;
  };
  if (op == "wait") {
    if (!need_args(1)) return false;
    if (!count_at(0, 0)) return usage(": wait N");
  } else if (op == "until" || op == "waituntil") {
    if (!need_args(2)) return false;
    if (!count_at(0, 0)) return usage(": until N EXPR");
    cmd.expr = rest_text(2);
  } else if (op == "hold") {
    if (!need_args(2)) return false;
    if (!count_at(1, 1)) return usage(": hold KEY N");
  } else if (op == "cycle") {
    if (!need_args(2)) return false;
    cmd.expr = rest_text(2);
  } else if (op == "assert" || op == "require") {
    if (!need_args(1)) return false;
    cmd.expr = rest_text(1);
  } else if (op == "let") {
    if (a.size() < 3 || a[1] != "=") return usage(": let NAME = OPERAND");
    cmd.expr = rest_text(3);
  } else if (op == "if" || op == "log" || op == "end" || op == "dump" || op == "place") {
    // An `if` was checked with its guard above; the others need no arguments (a `place`
    // without "near CX CY" places beside the own base).
  } else if (!need_args(1)) {
    return false;
  }
  cmd.text = rest_text(0);
  return true;
}

bool parse_at_depth(const std::string& text, Script& script, std::string& err, int if_depth) {
  script.cmds.clear();
  const std::vector<std::string_view> source = split_lines(text);
  Expander ex{source, 0, {}};
  std::string expanded;
  if (!ex.expand(0, kMaxExpandedBytes, expanded)) {
    err = ex.err;
    return false;
  }
  const std::vector<std::string_view> lines = split_lines(expanded);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view s = lines[i];
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    const std::string t = trim(cut_comment(s));
    if (t.empty() || t[0] == ';') continue;
    Cmd cmd;
    if (!parse_line(t, static_cast<int>(i + 1), if_depth, cmd, err)) return false;
    if (!cmd.op.empty()) script.cmds.push_back(std::move(cmd));
  }
  return true;
}

}  // namespace

bool parse_script(const std::string& text, Script& script, std::string& err) {
  return parse_at_depth(text, script, err, 0);
}

}  // namespace qv7play
