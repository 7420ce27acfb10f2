// Operands resolve to numbers or texts from literals, variables and the probe; a clause compares
// two of them or tests one; clauses join by "and" and "or" of equal precedence, from the left.
#include "play/expr.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

namespace qv7play {
namespace {

// The whole token must be a number: "3" and "1e3" pass, "3x" does not, because strtod stops before
// its end. Words that strtod knows, such as "inf" and "nan", are numbers too. v may be overwritten
// even when the result is false.
bool parse_double(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// Six significant digits, so 0.5 prints as 0.5 and 1234567 as 1.23457e+06.
std::string fmt_num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string show(const Value& v) { return v.is_num ? fmt_num(v.num) : "\"" + v.str + "\""; }

// A call-form key NAME(...) whose family the scene declares reads as 0 when absent.
bool in_family(const std::string& token, const ProbeData& probe) {
  const std::size_t paren = token.find('(');
  return paren != std::string::npos && probe.families.count(token.substr(0, paren)) != 0;
}

// Reads "$name" or "$name+step" and "$name-step". It leaves out.is_num alone in the stepped form
// and relies on the caller having reset out to a number.
bool resolve_variable(const std::string& token, const std::map<std::string, Value>& vars, Value& out) {
  // The first sign after the dollar ends the name, so names cannot contain + or -. In "$gold-50"
  // the sign is at 5, the name is the 4 characters before it, and with gold at 200 the result is
  // 150.
  const std::size_t sign = token.find_first_of("+-", 1);
  const auto it = vars.find(token.substr(1, sign == std::string::npos ? std::string::npos : sign - 1));
  if (it == vars.end()) return false;
  if (sign == std::string::npos) {
    out = it->second;
    return true;
  }
  double step = 0;
  // A text variable cannot be stepped, and a sign with no number behind it fails as well.
  if (!it->second.is_num || !parse_double(token.substr(sign + 1), step)) return false;
  out.num = token[sign] == '+' ? it->second.num + step : it->second.num - step;
  return true;
}

const std::set<std::string>& comparison_ops() {
  static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
  return ops;
}

ExprResult eval_clause(const std::vector<std::string>& tokens, const ProbeData& probe,
                       const std::map<std::string, Value>& vars, std::string& detail) {
  if (tokens.size() == 1) {
    Value v;
    if (!resolve_operand(tokens[0], probe, vars, true, v)) {
      detail = "missing-probe:" + tokens[0];
      return kExprMissing;
    }
    detail = tokens[0] + "=" + show(v);
    // A lone operand holds when it is a number other than zero or a text that is not empty.
    return (v.is_num ? v.num != 0 : !v.str.empty()) ? kExprHolds : kExprFails;
  }
  if (tokens.size() != 3 || comparison_ops().count(tokens[1]) == 0) {
    detail = "malformed clause";
    return kExprMalformed;
  }
  Value l, r;
  if (!resolve_operand(tokens[0], probe, vars, true, l)) {
    detail = "missing-probe:" + tokens[0];
    return kExprMissing;
  }
  // Not strict, so an unknown bare word on the right becomes a text. What can still fail here is a
  // variable that does not resolve.
  if (!resolve_operand(tokens[2], probe, vars, false, r)) {
    detail = "missing-probe:" + tokens[2];
    return kExprMissing;
  }
  const std::string& op = tokens[1];
  detail = tokens[0] + "=" + show(l) + " " + op + " " + show(r);
  bool holds = false;
  if (l.is_num && r.is_num) {
    // The tolerance lets 0.1 + 0.2 equal 0.3 in spite of rounding. It serves == and != only; the
    // ordering operators compare exactly.
    const double diff = std::fabs(l.num - r.num);
    if (op == "==") holds = diff < 1e-9;
    else if (op == "!=") holds = diff >= 1e-9;
    else if (op == "<") holds = l.num < r.num;
    else if (op == "<=") holds = l.num <= r.num;
    else if (op == ">") holds = l.num > r.num;
    else holds = l.num >= r.num;
  } else {
    // One text operand is enough to make the whole comparison a textual one, and texts have no
    // order here.
    if (op != "==" && op != "!=") {
      detail += " (ordering on a string)";
      return kExprMalformed;
    }
    // A number written in the script compares as written, so a text "3" equals 3 but not 3.0;
    // a number read from the probe or a variable compares as it prints.
    auto as_text = [](const std::string& token, const Value& v) {
      if (!v.is_num) return v.str;
      double literal = 0;
      return parse_double(token, literal) ? token : fmt_num(v.num);
    };
    const std::string ls = as_text(tokens[0], l);
    const std::string rs = as_text(tokens[2], r);
    // For == the texts must match; for != the right-hand side is false, so they must differ.
    holds = (ls == rs) == (op == "==");
  }
  return holds ? kExprHolds : kExprFails;
}

// Blank-separated tokens; a token opening with a double quote runs through the next one.
std::vector<std::string> split_expr(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    // The cast matters because isspace is undefined for negative values, which a plain char may
    // hold.
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    const std::size_t b = i;
    if (s[i] == '"') {
      // Blanks inside the quotes stay in the token, and an unclosed quote runs to the end of the
      // text. Operators need blanks around them: "a>=3" is one token, not three.
      const std::size_t close = s.find('"', i + 1);
      i = close == std::string_view::npos ? s.size() : close + 1;
    } else {
      while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    out.emplace_back(s.substr(b, i - b));
  }
  return out;
}

}  // namespace

bool resolve_operand(const std::string& token, const ProbeData& probe,
                     const std::map<std::string, Value>& vars, bool strict, Value& out) {
  // The reset makes the result the number 0, which is what the branches below that return true
  // without setting out depend on.
  out = Value{};
  if (token.empty()) return false;
  double v = 0;
  // Tried first, so a probe key spelled like a number is never looked up.
  if (parse_double(token, v)) {
    out.num = v;
    return true;
  }
  const bool opens_quote = token[0] == '"';
  // The length test keeps a single quote character from serving as both the opening and the
  // closing one.
  if (opens_quote && token.size() >= 2 && token.back() == '"') {
    out.is_num = false;
    out.str = token.substr(1, token.size() - 2);
    return true;
  }
  if (!opens_quote && token[0] == '$') return resolve_variable(token, vars, out);
  // Numbers are searched before texts, so a key present in both reads as its number.
  if (const auto n = probe.nums.find(token); n != probe.nums.end()) {
    out.num = n->second;
    return true;
  }
  if (const auto t = probe.texts.find(token); t != probe.texts.end()) {
    out.is_num = false;
    out.str = t->second;
    return true;
  }
  // An absent dotted key on the left (a field of some object) reads as 0.
  if (strict && !opens_quote && token.find('.') != std::string::npos && token.find('(') == std::string::npos)
    return true;
  if (in_family(token, probe)) return true;
  if (strict) return false;
  out.is_num = false;
  out.str = token;
  return true;
}

// Clauses are folded strictly from the left: "1 or 1 and 0" is (1 or 1) and 0, which fails. There
// is no short cut: a missing key in a later clause ends the evaluation even if the result was
// already settled.
ExprResult eval_expr(const std::string& text, const ProbeData& probe,
                     const std::map<std::string, Value>& vars, std::string& detail) {
  const std::vector<std::string> tokens = split_expr(text);
  if (tokens.empty()) {
    detail = "empty expression";
    return kExprMalformed;
  }
  detail.clear();
  std::vector<std::string> clause;
  std::string pending;
  bool first = true;
  bool running = false;
  // Evaluates the clause and folds it into the running result; false stops with code.
  auto fold = [&](ExprResult& code) {
    std::string d;
    code = eval_clause(clause, probe, vars, d);
    if (first) {
      detail = d;
    } else {
      if (!detail.empty()) detail += ' ';
      detail += pending + " " + d;
    }
    // Relies on the order of the codes: missing and malformed lie above holds and fails, and both
    // stop the evaluation.
    if (code >= kExprMissing) return false;
    const bool holds = code == kExprHolds;
    if (first) running = holds;
    else running = pending == "and" ? running && holds : running || holds;
    first = false;
    return true;
  };
  ExprResult code = kExprHolds;
  for (const std::string& tok : tokens) {
    // A quoted "and" still carries its quotes here, so it is an operand and not a connective.
    if (tok != "and" && tok != "or") {
      clause.push_back(tok);
      continue;
    }
    if (clause.empty()) {
      detail = "dangling '" + tok + "'";
      return kExprMalformed;
    }
    // The clause is folded with the connective that stood before it, so pending may only take the
    // new one afterwards.
    if (!fold(code)) return code;
    pending = tok;
    clause.clear();
  }
  // The text ended on a connective, as in "a and".
  if (clause.empty()) {
    detail = "dangling operator";
    return kExprMalformed;
  }
  if (!fold(code)) return code;
  return running ? kExprHolds : kExprFails;
}

// Cannot tell a probe key from a bare word meant as a text on the right-hand side, so both are
// returned. A key used twice appears twice.
std::vector<std::string> expr_keys(const std::string& text) {
  std::vector<std::string> keys;
  for (std::string& tok : split_expr(text)) {
    double literal = 0;
    if (tok == "and" || tok == "or" || comparison_ops().count(tok) != 0 || parse_double(tok, literal)) continue;
    const bool quoted = tok[0] == '"' && tok.size() >= 2 && tok.back() == '"';
    if (quoted || tok[0] == '$') continue;
    keys.push_back(std::move(tok));
  }
  return keys;
}

std::string probe_dump(const ProbeData& probe) {
  std::string out;
  out.reserve(probe.nums.size() * 24 + probe.texts.size() * 32);
  char buf[64];
  for (const auto& [key, value] : probe.nums) {
    out += key;
    out += '=';
    // Prints as "%.6g" does, at a fraction of its cost: a dump may hold thousands of numbers.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    // to_chars writes no terminating zero, so the end of the number comes from the returned
    // pointer.
    out.append(buf, res.ptr);
    out += '\n';
  }
  for (const auto& [key, value] : probe.texts) {
    out += key;
    out += "=\"";
    // The text is written as it is, without escaping quotes or line breaks.
    out += value;
    out += "\"\n";
  }
  return out;
}

std::uint64_t probe_hash(const ProbeData& probe, std::uint64_t basis) {
  std::uint64_t h = basis;
  for (const char c : probe_dump(probe)) {
    // Without the cast a negative char would be sign-extended and flip the upper bits of the hash
    // too.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace qv7play
