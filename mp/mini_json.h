// stable: the small JSON codec of the game-server link, one object a line. The reader is strict
// about structure (nesting at most 16 deep, no trailing commas, nothing but whitespace after
// the value) and lenient about scalars (numbers are what strtod reads in the C locale, strings
// keep their bytes unvalidated). The writer appends the members of one flat object; the
// caller adds the braces.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qv7mp {

inline constexpr int kJsonMaxDepth = 16;

struct Json {
  enum Kind : int { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

  int kind = Null;
  bool b = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  // Keys in ascending byte order; a later member of the same name replaced the earlier one.
  std::map<std::string, Json> members;

  // The member named key of an object; kNull for a missing key or any other kind.
  const Json& operator[](const std::string& key) const;

  // Typed lookups: never convert between kinds; a missing member or another kind gives the
  // default.
  std::string s(const std::string& key, const std::string& def) const;
  double n(const std::string& key, double def) const;
  // The nearest integer, halves away from zero; NaN, infinities and numbers beyond the 64-bit
  // range give the default.
  std::int64_t i(const std::string& key, std::int64_t def) const;
  // The nearest integer when it lies in 0 to 4294967295; 0 otherwise.
  std::uint32_t u32(const std::string& key) const;
  bool flag(const std::string& key) const;
};

// The one Null value lookups hand out for a missing member; never modified.
extern const Json kNull;

// True: out holds the value. False: out is Null.
bool json_parse(const std::string& text, Json& out);

// The text escaped for a JSON string, without the quotes.
std::string json_escape(const std::string& text);

struct JsonWriter {
  // Members written so far, comma separated, without the braces.
  std::string out;

  JsonWriter& key(const std::string& k);
  JsonWriter& str(const std::string& k, const std::string& v);
  // Whole numbers of magnitude below 9e15 as plain integers, everything else as "%.17g".
  JsonWriter& num(const std::string& k, double x);
  JsonWriter& u64(const std::string& k, std::uint64_t v);
  JsonWriter& boolean(const std::string& k, bool v);
};

}  // namespace qv7mp
