// Evaluates an expression against probe data and variables that the input itself gives. Lines
// before a line "--" describe the data: "n KEY NUMBER", "t KEY TEXT", "f FAMILY", "v NAME NUMBER",
// "s NAME TEXT"; the rest is the expression. Every operand is also resolved on its own, the dump
// must print its numbers as "%.6g" does, and the hash must be FNV-1a of the dump.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "play/expr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find("\n--\n");
  const std::string head = cut == std::string::npos ? std::string() : input.substr(0, cut);
  const std::string expr = cut == std::string::npos ? input : input.substr(cut + 4);
  qv7play::ProbeData probe;
  std::map<std::string, qv7play::Value> vars;
  std::istringstream lines(head);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() < 2 || line[1] != ' ') continue;
    const std::string rest = line.substr(2);
    const std::size_t sp = rest.find(' ');
    const std::string key = rest.substr(0, sp);
    const std::string value = sp == std::string::npos ? std::string() : rest.substr(sp + 1);
    const double num = std::strtod(value.c_str(), nullptr);
    switch (line[0]) {
      case 'n': probe.nums[key] = num; break;
      case 't': probe.texts[key] = value; break;
      case 'f': probe.families.insert(key); break;
      case 'v': vars[key] = qv7play::Value{true, num, ""}; break;
      case 's': vars[key] = qv7play::Value{false, 0, value}; break;
      default: break;
    }
  }
  std::string detail;
  const qv7play::ExprResult code = qv7play::eval_expr(expr, probe, vars, detail);
  if (code > qv7play::kExprMalformed || detail.empty()) __builtin_trap();
  std::istringstream words(expr);
  std::string word;
  qv7play::Value v;
  while (words >> word) {
    qv7play::resolve_operand(word, probe, vars, true, v);
    qv7play::resolve_operand(word, probe, vars, false, v);
  }
  // The dump prints its numbers as "%.6g" does.
  std::string expected;
  char buf[64];
  for (const auto& [key, value] : probe.nums) {
    std::snprintf(buf, sizeof buf, "%.6g", value);
    expected += key + "=" + buf + "\n";
  }
  for (const auto& [key, value] : probe.texts) expected += key + "=\"" + value + "\"\n";
  const std::string dump = qv7play::probe_dump(probe);
  if (dump != expected) __builtin_trap();
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : dump) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  if (qv7play::probe_hash(probe, 0xcbf29ce484222325ULL) != h) __builtin_trap();
  return 0;
}
