// Parses arbitrary bytes as a play script and walks every command it stores, guarded ones too,
// so that the repeat expansion, the tokens and the if guards see hostile text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "play/script.h"

namespace {

std::size_t walk(const qv7play::Cmd& c) {
  std::size_t n = c.op.size() + c.expr.size() + c.text.size() + static_cast<std::size_t>(c.line > 0);
  for (const std::string& a : c.args) n += a.size();
  for (const std::string& t : c.tags) n += t.size();
  for (const qv7play::Cmd& g : c.then) n += walk(g);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qv7play::Script script;
  std::string err;
  const bool ok = qv7play::parse_script(text, script, err);
  // A failure always says why; a success never leaves a message.
  if (ok == err.empty()) {
    std::size_t n = 0;
    for (const qv7play::Cmd& c : script.cmds) n += walk(c);
    volatile std::size_t sink = n;
    (void)sink;
    return 0;
  }
  __builtin_trap();
}
