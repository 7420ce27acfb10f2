// The hash behind the World digest: 64-bit FNV-1a (offset basis 0xCBF29CE484222325, prime
// 0x100000001B3) over a byte sequence that each field value writes for itself, so that the
// result depends on values only, never on padding, pointers or the build:
//   - integers: their own width, little-endian (two's complement for signed ones);
//   - bool: one byte, 0 or 1; enums: their underlying integer;
//   - float and double: the bits of the value (std::bit_cast), so 0.0 and -0.0 differ and a
//     NaN hashes by its payload;
//   - strings and vectors: the element count as 8 bytes, then the elements; maps: the count,
//     then key and value of each entry in the map's sorted order; fixed arrays and pairs: their
//     elements, without a count.
// Records have their own `digest(Hasher&, const Record&)` (world_digest.h) that visits every
// member in declaration order. A type with no overload of its own hits the deleted catch-all
// below and fails to compile, rather than being hashed as its base class or a converted value.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv7engine {

class Hasher {
 public:
  static constexpr std::uint64_t kOffsetBasis = 0xCBF29CE484222325ull;
  static constexpr std::uint64_t kPrime = 0x100000001B3ull;

  void byte(std::uint8_t b) {
    h_ ^= b;
    h_ *= kPrime;
  }
  // The low `count` bytes of v, lowest first.
  void little_endian(std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void count(std::size_t n) { little_endian(static_cast<std::uint64_t>(n), 8); }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = kOffsetBasis;
};

// Catch-all for types without an overload of their own.
template <class T>
void digest(Hasher&, const T&) = delete;

inline void digest(Hasher& h, bool v) { h.byte(v ? 1 : 0); }
inline void digest(Hasher& h, std::uint8_t v) { h.byte(v); }
inline void digest(Hasher& h, std::int8_t v) { h.byte(static_cast<std::uint8_t>(v)); }
inline void digest(Hasher& h, std::uint16_t v) { h.little_endian(v, 2); }
inline void digest(Hasher& h, std::int16_t v) { h.little_endian(static_cast<std::uint16_t>(v), 2); }
inline void digest(Hasher& h, std::uint32_t v) { h.little_endian(v, 4); }
inline void digest(Hasher& h, std::int32_t v) { h.little_endian(static_cast<std::uint32_t>(v), 4); }
inline void digest(Hasher& h, std::uint64_t v) { h.little_endian(v, 8); }
inline void digest(Hasher& h, std::int64_t v) { h.little_endian(static_cast<std::uint64_t>(v), 8); }
inline void digest(Hasher& h, float v) { h.little_endian(std::bit_cast<std::uint32_t>(v), 4); }
inline void digest(Hasher& h, double v) { h.little_endian(std::bit_cast<std::uint64_t>(v), 8); }

inline void digest(Hasher& h, const std::string& s) {
  h.count(s.size());
  for (char c : s) h.byte(static_cast<std::uint8_t>(c));
}

template <class E>
  requires std::is_enum_v<E>
void digest(Hasher& h, const E& e) {
  digest(h, static_cast<std::underlying_type_t<E>>(e));
}

// Containers; declared together first so that each can hold any of the others.
template <class T>
void digest(Hasher& h, const std::vector<T>& v);
template <class T, std::size_t N>
void digest(Hasher& h, const std::array<T, N>& a);
template <class T, std::size_t N>
void digest(Hasher& h, const T (&a)[N]);
template <class A, class B>
void digest(Hasher& h, const std::pair<A, B>& p);
template <class K, class V>
void digest(Hasher& h, const std::map<K, V>& m);

template <class T>
void digest(Hasher& h, const std::vector<T>& v) {
  h.count(v.size());
  for (const T& e : v) digest(h, e);
}
template <class T, std::size_t N>
void digest(Hasher& h, const std::array<T, N>& a) {
  for (const T& e : a) digest(h, e);
}
template <class T, std::size_t N>
void digest(Hasher& h, const T (&a)[N]) {
  for (const T& e : a) digest(h, e);
}
template <class A, class B>
void digest(Hasher& h, const std::pair<A, B>& p) {
  digest(h, p.first);
  digest(h, p.second);
}
template <class K, class V>
void digest(Hasher& h, const std::map<K, V>& m) {
  h.count(m.size());
  for (const auto& [k, v] : m) {
    digest(h, k);
    digest(h, v);
  }
}

// Several fields in the order given: the visitors list a record's members with it.
template <class... Ts>
void digest_fields(Hasher& h, const Ts&... vs) {
  (digest(h, vs), ...);
}

}  // namespace qv7engine
