// Asking for a memory line ahead of its use, in a form the compiler keeps.
#pragma once

namespace qv7assets {

// Starts fetching the memory line that holds `p`; `p` is never read. GCC counts a function
// whose only effect is __builtin_prefetch as one without effects and drops the calls to it
// that it does not inline first: the fetch hooks handed to the unit passes lost their fetches
// that way. The empty statement that takes the address has an effect, so the fetch stays.
inline void fetch_line(const void* p) {
  __builtin_prefetch(p);
  asm volatile("" : : "r"(p));
}

}  // namespace qv7assets
