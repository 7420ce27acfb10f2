// Operands and expressions of play scripts over a scene's probe data, and the probe's dump and
// hash. Nothing raises: evaluation returns a result code with a detail text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "play/probe.h"

namespace qv7play {

struct Value {
  bool is_num = true;
  double num = 0.0;
  std::string str;
};

// Result codes of an expression.
using ExprResult = std::uint8_t;
inline constexpr ExprResult kExprHolds = 0;
inline constexpr ExprResult kExprFails = 1;
inline constexpr ExprResult kExprMissing = 2;
inline constexpr ExprResult kExprMalformed = 3;

// Resolves one operand token as written (quotes included). strict is true for the left side of a
// comparison and for a lone operand: there an unknown bare word is missing rather than a text.
bool resolve_operand(const std::string& token, const ProbeData& probe,
                     const std::map<std::string, Value>& vars, bool strict, Value& out);

ExprResult eval_expr(const std::string& text, const ProbeData& probe,
                     const std::map<std::string, Value>& vars, std::string& detail);

// The probe keys an expression may read: every operand, on either side of a comparison, that is
// not a number, a quoted text or a variable, as written (a call form such as "units(1)" too).
std::vector<std::string> expr_keys(const std::string& text);

// One "key=value" line per number, then one "key=\"text\"" line per text, each in key order.
std::string probe_dump(const ProbeData& probe);

// 64-bit FNV-1a of probe_dump(probe), starting from basis.
std::uint64_t probe_hash(const ProbeData& probe, std::uint64_t basis);

}  // namespace qv7play
