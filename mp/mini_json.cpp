// The JSON reader, lookups and writer of the game-server link.
#include "mp/mini_json.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qv7mp {

// Outside the unnamed namespace because the header declares it extern. Its kind is not Object, so
// a chained lookup through a missing member, such as a["x"]["y"], lands here twice and still
// yields Null.
const Json kNull{};

namespace {

bool json_is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value 0 to 15, or -1 for a character that is no hex digit.
int json_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Numbers read the same whatever locale the process runs in.
locale_t json_c_locale() {
  // Created on the first call and kept for the life of the process; callers must not free it.
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Encodes one code point in one to four bytes. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80
// | 0x02 and 0x80 | 0x2C give E2 82 AC.
void json_put_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A double that llround can take: finite and inside the signed 64-bit range.
bool json_roundable(double x) {
  // The upper bound is exclusive because 2^63 is exactly a double but one more than the largest
  // signed 64-bit integer; -2^63 itself fits.
  return std::isfinite(x) && x >= -9223372036854775808.0 && x < 9223372036854775808.0;
}

// A recursive-descent reader: value() picks a branch by the first character, and object() and
// array() call it back for their contents. Each step leaves pos just behind what it consumed. A
// false result abandons the whole parse, so pos and depth are not restored on those paths. The
// text is held by reference and must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::string& text) : src(text) {}

  // Expects a freshly constructed out: the null branch writes nothing and the false branch sets
  // only the kind.
  bool value(Json& out) {
    // Scalars count as a level too: fifteen arrays around a number pass, sixteen around a number
    // fail, yet sixteen with the innermost empty pass.
    if (++depth > kJsonMaxDepth) return false;
    const int entry = depth - 1;
    skip();
    if (pos >= src.size()) return false;
    bool ok = false;
    const char c = src[pos];
    if (c == '{') {
      ok = object(out);
    } else if (c == '[') {
      ok = array(out);
    } else if (c == '"') {
      ++pos;
      out.kind = Json::String;
      ok = string(out.text);
    } else if (literal("true")) {
      out.kind = Json::Bool;
      out.b = true;
      ok = true;
    } else if (literal("false")) {
      out.kind = Json::Bool;
      ok = true;
    } else if (literal("null")) {
      ok = true;
    } else {
      ok = number(out);
    }
    depth = entry;
    return ok;
  }

  void skip() {
    while (pos < src.size() && json_is_space(src[pos])) ++pos;
  }

  bool at_end() const { return pos == src.size(); }

 private:
  // Matches a prefix only. In "truex" the word is accepted and the leftover x then fails in the
  // caller, which wants a separator, a closing bracket or the end. Near the end of the text
  // compare sees a shorter piece and reports a mismatch.
  bool literal(const char* word) {
    std::size_t n = 0;
    while (word[n] != '\0') ++n;
    if (src.compare(pos, n, word) != 0) return false;
    pos += n;
    return true;
  }

  bool number(Json& out) {
    // strtod would also skip vertical tab and form feed, which are no whitespace here.
    const char c = src[pos];
    if (c == '\v' || c == '\f') return false;
    // c_str() ends in a zero byte, so strtod_l cannot run past the text.
    const char* start = src.c_str() + pos;
    char* end = nullptr;
    const double x = strtod_l(start, &end, json_c_locale());
    if (end == start) return false;
    out.kind = Json::Number;
    out.number = x;
    pos += static_cast<std::size_t>(end - start);
    return true;
  }

  // Moves pos only when all four digits are valid. The subtraction cannot wrap, as pos never
  // exceeds the size.
  bool hex4(std::uint32_t& out) {
    if (src.size() - pos < 4) return false;
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = json_hex_digit(src[pos + k]);
      if (d < 0) return false;
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    pos += 4;
    out = v;
    return true;
  }

  // After the opening quote, up to and including the closing one.
  bool string(std::string& out) {
    while (pos < src.size()) {
      const auto c = static_cast<unsigned char>(src[pos++]);
      if (c == '"') return true;
      // Raw control characters are refused; they have to arrive escaped.
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (pos >= src.size()) return false;
      const char e = src[pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t u = 0;
          if (!hex4(u)) return false;
          std::uint32_t cp = u;
          // Six more characters must remain, enough for a backslash, the u and four digits. For
          // D83D followed by DE00 the sum is 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
          if (u >= 0xD800 && u <= 0xDBFF && src.size() - pos >= 6 && src[pos] == '\\' && src[pos + 1] == 'u') {
            pos += 2;
            std::uint32_t low = 0;
            if (!hex4(low)) return false;
            // The second unit is taken whatever it is; the sum stays positive and below 2^21.
            cp = 0x10000 + (u - 0xD800) * 0x400 + low - 0xDC00;
          }
          json_put_utf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool object(Json& out) {
    ++pos;
    out.kind = Json::Object;
    skip();
    // The empty object is settled here, so the loop can insist on a quoted key after each comma,
    // which is what refuses a trailing one.
    if (pos < src.size() && src[pos] == '}') {
      ++pos;
      return true;
    }
    for (;;) {
      skip();
      if (pos >= src.size() || src[pos] != '"') return false;
      ++pos;
      std::string k;
      if (!string(k)) return false;
      skip();
      if (pos >= src.size() || src[pos] != ':') return false;
      ++pos;
      Json v;
      if (!value(v)) return false;
      out.members[k] = std::move(v);
      skip();
      if (pos >= src.size()) return false;
      const char c = src[pos++];
      if (c == '}') return true;
      if (c != ',') return false;
    }
  }

  bool array(Json& out) {
    ++pos;
    out.kind = Json::Array;
    skip();
    if (pos < src.size() && src[pos] == ']') {
      ++pos;
      return true;
    }
    for (;;) {
      // A new value per element, as value() requires. After a trailing comma it meets the ']' and
      // fails as a number.
      Json v;
      if (!value(v)) return false;
      out.items.push_back(std::move(v));
      skip();
      if (pos >= src.size()) return false;
      const char c = src[pos++];
      if (c == ']') return true;
      if (c != ',') return false;
    }
  }

  const std::string& src;
  std::size_t pos = 0;
  int depth = 0;
};

}  // namespace

// The reference points into this object or at kNull, so it must not be kept after the object
// changes or goes away.
const Json& Json::operator[](const std::string& key) const {
  if (kind != Object) return kNull;
  const auto it = members.find(key);
  return it == members.end() ? kNull : it->second;
}

std::string Json::s(const std::string& key, const std::string& def) const {
  const Json& v = (*this)[key];
  return v.kind == String ? v.text : def;
}

double Json::n(const std::string& key, double def) const {
  const Json& v = (*this)[key];
  return v.kind == Number ? v.number : def;
}

std::int64_t Json::i(const std::string& key, std::int64_t def) const {
  const Json& v = (*this)[key];
  // The range test has to come before llround, whose result is unspecified for a value that does
  // not fit.
  if (v.kind != Number || !json_roundable(v.number)) return def;
  return static_cast<std::int64_t>(std::llround(v.number));
}

std::uint32_t Json::u32(const std::string& key) const {
  const Json& v = (*this)[key];
  if (v.kind != Number || !json_roundable(v.number)) return 0;
  const long long r = std::llround(v.number);
  // The limits are tested after rounding: 4294967295.4 is still accepted, 4294967295.5 rounds up
  // to 4294967296 and gives 0.
  return r >= 0 && r <= 4294967295LL ? static_cast<std::uint32_t>(r) : 0;
}

bool Json::flag(const std::string& key) const {
  const Json& v = (*this)[key];
  return v.kind == Bool && v.b;
}

// Parses into a local value and moves it out only when nothing but whitespace follows, so a
// failure never exposes a partial tree. The text must not be a string inside out, which is cleared
// first.
bool json_parse(const std::string& text, Json& out) {
  out = Json{};
  Parser p(text);
  Json v;
  if (!p.value(v)) return false;
  p.skip();
  if (!p.at_end()) return false;
  out = std::move(v);
  return true;
}

std::string json_escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Without the unsigned cast, UTF-8 bytes could be negative and would be taken for control
    // characters below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// The comma depends on out being non-empty, so out must start empty, and a value has to follow
// before the next key. Writing str("a", "b") and then num("c", 3) leaves "a":"b","c":3.
JsonWriter& JsonWriter::key(const std::string& k) {
  if (!out.empty()) out += ',';
  out += '"';
  out += json_escape(k);
  out += "\":";
  return *this;
}

JsonWriter& JsonWriter::str(const std::string& k, const std::string& v) {
  key(k);
  out += '"';
  out += json_escape(v);
  out += '"';
  return *this;
}

JsonWriter& JsonWriter::num(const std::string& k, double x) {
  key(k);
  char buf[32];
  // 9e15 lies below 2^53, so whole doubles in this range are exact and the cast to long long
  // cannot overflow.
  if (x == std::floor(x) && std::fabs(x) < 9e15) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(x));
  } else {
    std::snprintf(buf, sizeof buf, "%.17g", x);
  }
  out += buf;
  return *this;
}

JsonWriter& JsonWriter::u64(const std::string& k, std::uint64_t v) {
  key(k);
  // Goes straight from the integer to digits; a double could not hold a value such as 2^53 + 1.
  out += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::boolean(const std::string& k, bool v) {
  key(k);
  out += v ? "true" : "false";
  return *this;
}

}  // namespace qv7mp
