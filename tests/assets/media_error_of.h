// The message a reader throws, or "<no error>", for tables of bad-input cases.
#pragma once

#include <stdexcept>
#include <string>

namespace qv7test {

template <class F>
std::string error_of(F&& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<no error>";
}

}  // namespace qv7test
