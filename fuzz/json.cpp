// One line from the game server: the reader accepts or refuses it whole, never nests deeper
// than its limit, the lookups give their defaults on anything, and every string it read
// escapes and reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mp/mini_json.h"

namespace {

int json_fuzz_depth(const qv7mp::Json& j) {
  int deepest = 0;
  for (const qv7mp::Json& item : j.items) {
    const int d = json_fuzz_depth(item);
    if (d > deepest) deepest = d;
  }
  for (const auto& [key, member] : j.members) {
    const int d = json_fuzz_depth(member);
    if (d > deepest) deepest = d;
  }
  return deepest + 1;
}

void json_fuzz_round_trip(const std::string& s) {
  qv7mp::Json back;
  if (!qv7mp::json_parse("\"" + qv7mp::json_escape(s) + "\"", back) || back.kind != qv7mp::Json::String ||
      back.text != s)
    __builtin_trap();
}

void json_fuzz_walk(const qv7mp::Json& j) {
  if (j.kind < qv7mp::Json::Null || j.kind > qv7mp::Json::Object) __builtin_trap();
  if (j.kind == qv7mp::Json::String) json_fuzz_round_trip(j.text);
  for (const qv7mp::Json& item : j.items) json_fuzz_walk(item);
  for (const auto& [key, member] : j.members) {
    json_fuzz_round_trip(key);
    (void)j.i(key, 0);
    (void)j.u32(key);
    (void)j.n(key, 0);
    (void)j.s(key, "");
    (void)j.flag(key);
    json_fuzz_walk(member);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qv7mp::Json j;
  if (!qv7mp::json_parse(text, j)) {
    if (j.kind != qv7mp::Json::Null) __builtin_trap();
    json_fuzz_round_trip(text);
    return 0;
  }
  if (json_fuzz_depth(j) > qv7mp::kJsonMaxDepth) __builtin_trap();
  json_fuzz_walk(j);
  qv7mp::JsonWriter w;
  w.str(text, text).num("x", j.number).u64("u", j.u32("t")).boolean("b", j.flag("b"));
  qv7mp::Json back;
  // What the writer makes reads back, the key and text of any bytes included.
  if (!qv7mp::json_parse("{" + w.out + "}", back) || back.s(text, "") != text) __builtin_trap();
  return 0;
}
