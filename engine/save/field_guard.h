// Compile-time guards that keep the field lists complete: next to each list, a check that
// breaks the build when its record gains a member, so that a new member is saved and hashed
// before it can be used.
//
// For aggregates, QV7_SAVE_FIELDS(Record, n) counts the record's brace-initialisable elements:
// the largest number of initialisers `Record{...}` accepts. That is the number of data members,
// plus one per base class, plus one per element of a C array member (which takes its elements
// one by one). It depends on no compiler or ABI and sees a one-byte member added into padding.
//
// For the few records that are not aggregates (the World, the R250 stream, the ore field),
// QV7_SAVE_SIZE(Record, bytes) checks sizeof, with the sizes of x86-64 with libstdc++;
// elsewhere it is off. A new member that fits into existing padding passes it unseen.
#pragma once

#include <cstddef>
#include <utility>

namespace qv7engine::save::field_guard {

// Converts to any type; only ever named in unevaluated checks.
template <std::size_t>
struct AnyField {
  template <class T>
  operator T() const;
};

template <class T, class Seq>
struct BraceInit;
template <class T, std::size_t... I>
struct BraceInit<T, std::index_sequence<I...>> {
  static constexpr bool value = requires { T{AnyField<I>{}...}; };
};

// The largest n in [lo, hi) for which T{n initialisers} compiles; T{lo initialisers} does.
template <class T, std::size_t lo = 0, std::size_t hi = 1024>
constexpr std::size_t field_count() {
  if constexpr (hi - lo <= 1) {
    return lo;
  } else {
    constexpr std::size_t mid = (lo + hi) / 2;
    if constexpr (BraceInit<T, std::make_index_sequence<mid>>::value) {
      return field_count<T, mid, hi>();
    } else {
      return field_count<T, lo, mid>();
    }
  }
}

}  // namespace qv7engine::save::field_guard

#define QV7_SAVE_FIELDS(T, n)                                             \
  static_assert(::qv7engine::save::field_guard::field_count<T>() == (n), \
                #T " has a new member: add it to its field list, then update the count")

#if defined(__x86_64__) && defined(__GLIBCXX__) && !defined(_GLIBCXX_DEBUG)
#define QV7_SAVE_SIZE(T, n)             \
  static_assert(sizeof(T) == (n), \
                #T " changed size: add the new member to its field list, then update the size")
#else
#define QV7_SAVE_SIZE(T, n) static_assert(true)
#endif
