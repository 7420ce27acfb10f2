// The save encoding and the four archive kinds that speak it. Every record that is saved or
// hashed has one `fields(archive, record)` template (record_fields.h) that hands its members,
// in one fixed order, to `io`; the same list then writes the save view (BasicWriter<false>),
// writes the hash view (BasicWriter<true>), reads the save view back (Reader) and folds the
// hash view into a 64-bit FNV-1a state (SyncHasher), so file, sync hash and desync report can
// never disagree about order or encoding. SaveHasher folds the save view the same way, giving
// the hash of a save's bytes without building them.
//
// Encoding, little-endian, no tags or padding: bool one byte 0/1; 8-bit integers one byte as
// is; every other integer 8 bytes, signed ones sign-extended, unsigned ones zero-extended;
// double its 8 bytes with every NaN written as 0x7FF8000000000000; float widened to double;
// strings and byte vectors a u64 length then the bytes; other vectors and maps a u64 count then
// the elements (maps in ascending key order); pairs and fixed arrays their elements, no count;
// records their field list.
//
// The reader never throws: a short read, an impossible count or an integer word outside its
// member's range clears its sticky ok flag and every later value reads as zero. A count is
// refused unless the bytes left can hold that many elements of the element's smallest
// encoding, so no input allocates more than its own size allows.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/save/fold_memo.h"

namespace qv7engine::save {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;
inline constexpr std::uint64_t kCanonicalNanBits = 0x7FF8000000000000ull;

using Bytes = std::vector<std::uint8_t>;

// (member name, end offset in the writer's output) per member, while a member trace is taken.
using FieldMarks = std::vector<std::pair<std::string, std::uint64_t>>;
// The process-wide mark list; null unless a trace is being taken (one at a time, main thread).
FieldMarks*& field_marks();

template <bool HashView>
class BasicWriter {
 public:
  static constexpr bool kHashView = HashView;

  void byte(std::uint8_t b) { out.push_back(b); }
  void word(std::uint64_t v) {
    std::uint8_t le[8];
    for (int i = 0; i < 8; ++i) le[i] = static_cast<std::uint8_t>(v >> (8 * i));
    // resize and copy rather than a range insert: GCC 12 misreads the insert into an empty
    // vector as an overflow (-Wstringop-overflow) once it is inlined deep enough.
    const std::size_t at = out.size();
    out.resize(at + 8);
    std::memcpy(out.data() + at, le, 8);
  }
  void block(const void* p, std::uint64_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }

  Bytes out;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::uint64_t size) : data_(data), size_(size) {}
  explicit Reader(const Bytes& bytes) : Reader(bytes.data(), bytes.size()) {}

  // Copies n bytes and advances, or, when the flag is clear or fewer are left, clears the flag
  // and fills the destination with zeros without moving.
  void bytes(void* dst, std::uint64_t n) {
    if (!ok_ || n > size_ - pos_) {
      ok_ = false;
      if (n > 0) std::memset(dst, 0, n);
      return;
    }
    if (n > 0) std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
  }
  std::uint8_t byte() {
    std::uint8_t b = 0;
    bytes(&b, 1);
    return b;
  }
  std::uint64_t word() {
    std::uint8_t le[8];
    bytes(le, 8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | le[i];
    return v;
  }

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }
  std::uint64_t pos() const { return pos_; }
  std::uint64_t size() const { return size_; }
  std::uint64_t left() const { return size_ - pos_; }
  // Every byte was read and nothing failed: what a caller reading a whole blob requires.
  bool done() const { return ok_ && pos_ == size_; }

 private:
  const std::uint8_t* data_;
  std::uint64_t size_;
  std::uint64_t pos_ = 0;
  bool ok_ = true;
};

// P^n modulo 2^64 for the FNV-1a prime: a zero byte only multiplies the state by P, so a run of
// n zero bytes multiplies it by P^n.
inline constexpr std::array<std::uint64_t, 65> kFnvPrimePowers = [] {
  std::array<std::uint64_t, 65> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * kFnvPrime;
  return p;
}();
// P^(2^i) modulo 2^64, for runs longer than the table above.
inline constexpr std::array<std::uint64_t, 64> kFnvPrimeSquares = [] {
  std::array<std::uint64_t, 64> p{};
  p[0] = kFnvPrime;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * p[i - 1];
  return p;
}();

inline std::uint64_t fnv_prime_power(std::uint64_t n) {
  if (n < kFnvPrimePowers.size()) return kFnvPrimePowers[n];
  std::uint64_t p = 1;
  for (int i = 0; n != 0; ++i, n >>= 1)
    if ((n & 1) != 0) p *= kFnvPrimeSquares[static_cast<std::size_t>(i)];
  return p;
}

// FNV-1a of the eight bytes 0xFF (the word of -1, every unset link) from each start value 0 to
// 255. XOR touches only the low byte and the prime's multiple of a multiple of 256 stays one, so
// from any state h the eight bytes give (h - low byte) * P^8 + this entry of the low byte.
inline constexpr std::array<std::uint64_t, 256> kFnvOnesWord = [] {
  std::array<std::uint64_t, 256> t{};
  for (std::uint64_t l = 0; l < t.size(); ++l) {
    std::uint64_t h = l;
    for (int i = 0; i < 8; ++i) h = (h ^ 0xFFu) * kFnvPrime;
    t[l] = h;
  }
  return t;
}();

// Folds what a writer of the same view would write into a 64-bit FNV-1a state, writing
// nothing: the hash view gives the peers' sync hash, the save view the hash of a save's bytes.
// The state is one serial chain of multiplies, so what costs is the number of steps on it: a
// run of zero bytes is held back as a count and folded as one multiply by P^n when a nonzero
// byte follows (or when the value is read), and the word of -1 takes one multiply and one table
// entry; a long block or integer list met unchanged hash after hash is folded from its table
// (fold_memo.h). The value is exactly the byte-by-byte FNV-1a of the same bytes.
template <bool HashView>
class BasicSyncHasher {
 public:
  static constexpr bool kHashView = HashView;

  explicit BasicSyncHasher(std::uint64_t seed = kFnvOffsetBasis) : h_(seed) {}

  void byte(std::uint8_t b) {
    if (b == 0) {
      ++zeros_;
      return;
    }
    settle(h_, zeros_);
    step(h_, b);
  }
  // The eight little-endian bytes of v.
  void word(std::uint64_t v) { fold_word(h_, zeros_, v); }
  void block(const void* p, std::uint64_t n) {
    if (n >= kFoldMemoMinBytes) {
      settle(h_, zeros_);
      if (fold_memo(p, static_cast<std::size_t>(n), 0, false, h_)) return;
    }
    const auto* b = static_cast<const std::uint8_t*>(p);
    std::uint64_t h = h_, zeros = zeros_;  // in registers for the whole block
    for (; n >= 8; b += 8, n -= 8) {
      std::uint64_t v = 0;
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, b, 8);
      } else {
        for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
      }
      fold_word(h, zeros, v);
    }
    for (; n > 0; ++b, --n) {
      if (*b == 0) {
        ++zeros;
        continue;
      }
      settle(h, zeros);
      step(h, *b);
    }
    h_ = h;
    zeros_ = zeros;
  }
  // A list of integers, each as its word (signed ones sign-extended), folded as a block.
  template <class E>
  void integers(const E* p, std::size_t n) {
    if (n * sizeof(E) >= kFoldMemoMinBytes) {
      settle(h_, zeros_);
      if (fold_memo(p, n * sizeof(E), sizeof(E), std::is_signed_v<E>, h_)) return;
    }
    std::uint64_t h = h_, zeros = zeros_;
    for (std::size_t i = 0; i < n; ++i) {
      if constexpr (std::is_signed_v<E>) {
        fold_word(h, zeros, static_cast<std::uint64_t>(static_cast<std::int64_t>(p[i])));
      } else {
        fold_word(h, zeros, static_cast<std::uint64_t>(p[i]));
      }
    }
    h_ = h;
    zeros_ = zeros;
  }

  // The n bytes S of a value known to be unchanged, from P^n and the state after S from each
  // start value 0 to 255 (fnv_fold_table): as for the word of -1, the bytes above the low one
  // only ride along, multiplied by P^n.
  void fixed(std::uint64_t power, const std::array<std::uint64_t, 256>& from_low) {
    settle(h_, zeros_);
    h_ = (h_ & ~std::uint64_t{0xFF}) * power + from_low[h_ & 0xFF];
  }

  // The FNV-1a state after every byte folded so far.
  std::uint64_t value() const { return zeros_ == 0 ? h_ : h_ * fnv_prime_power(zeros_); }

 private:
  [[gnu::always_inline]] static void step(std::uint64_t& h, std::uint64_t b) { h = (h ^ b) * kFnvPrime; }
  [[gnu::always_inline]] static void settle(std::uint64_t& h, std::uint64_t& zeros) {
    if (zeros != 0) {
      h *= fnv_prime_power(zeros);
      zeros = 0;
    }
  }
  // A zero byte folded one by one is still only a multiply, so a word need not be cut exactly at
  // its zero bytes: it is taken in a few shapes (small integers, doubles with a short mantissa,
  // -1, zero) that the branch predictor learns, folding the odd zero byte inside them.
  [[gnu::always_inline]] static void fold_word(std::uint64_t& h, std::uint64_t& zeros, std::uint64_t v) {
    if (v == 0) {
      zeros += 8;
      return;
    }
    if (v == ~std::uint64_t{0}) {
      settle(h, zeros);
      h = (h & ~std::uint64_t{0xFF}) * kFnvPrimePowers[8] + kFnvOnesWord[h & 0xFF];
      return;
    }
    if ((v >> 16) == 0) {  // 1 to 65535
      settle(h, zeros);
      step(h, v & 0xFF);
      step(h, v >> 8);
      zeros = 6;
      return;
    }
    if ((v << 16) == 0) {  // two high bytes, such as a whole number as a double
      zeros += 6;
      settle(h, zeros);
      step(h, (v >> 48) & 0xFF);
      step(h, v >> 56);
      return;
    }
    settle(h, zeros);
    for (int i = 0; i < 8; ++i) step(h, (v >> (8 * i)) & 0xFF);
  }

  std::uint64_t h_;
  std::uint64_t zeros_ = 0;  // zero bytes folded but not yet multiplied in
};
using SyncHasher = BasicSyncHasher<true>;
using SaveHasher = BasicSyncHasher<false>;

// Counts the smallest encoding of a type (every container empty): the element bound of the
// reader's counts. Internal to the archives; it visits the save view.
struct MinSize {
  void byte(std::uint8_t) { n += 1; }
  void word(std::uint64_t) { n += 8; }
  void block(const void*, std::uint64_t k) { n += k; }
  std::uint64_t n = 0;
};

template <class A>
inline constexpr bool kReading = std::is_same_v<A, Reader>;
template <class A>
inline constexpr bool kWriting = std::is_same_v<A, BasicWriter<false>> || std::is_same_v<A, BasicWriter<true>>;
// The hash view: the members the sync hash covers. The rest visit the save view.
template <class A>
inline constexpr bool kHashView = std::is_same_v<A, BasicWriter<true>> || std::is_same_v<A, SyncHasher>;
template <class A>
inline constexpr bool kSaveView = !kHashView<A>;
template <class A>
inline constexpr bool kFolding = std::is_same_v<A, SyncHasher> || std::is_same_v<A, SaveHasher>;

// Appends (name, bytes written so far) to the mark list when a trace is being taken.
template <class A>
void mark(A& ar, const char* name) {
  if constexpr (kWriting<A>) {
    if (FieldMarks* marks = field_marks()) marks->emplace_back(name, ar.out.size());
  } else {
    (void)ar;
    (void)name;
  }
}

// A count or length: fewer than 8 bytes, or more than the bytes left after it, clears the flag
// and gives 0. `current` (the container's size before the read) does not change the result.
inline std::uint64_t io_count(Reader& r, std::uint64_t current) {
  (void)current;
  if (!r.ok() || r.left() < 8) {
    r.fail();
    return 0;
  }
  const std::uint64_t c = r.word();
  if (c > r.left()) {
    r.fail();
    return 0;
  }
  return c;
}

// The value of a word read for an integer of type T: signed words are sign-extended and
// unsigned ones zero-extended when written, so a word outside T's range was not written for
// this field. It is refused like a short read (the flag clears, the value is 0), never cut to
// its low bits.
template <class T>
T io_word_in_range(Reader& r, std::uint64_t word) {
  if constexpr (sizeof(T) < 8) {
    const bool fits = std::is_signed_v<T>
                          ? static_cast<std::int64_t>(word) >= std::numeric_limits<T>::min() &&
                                static_cast<std::int64_t>(word) <= std::numeric_limits<T>::max()
                          : word <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!fits) {
      r.fail();
      return T{};
    }
  }
  return r.ok() ? static_cast<T>(word) : T{};
}

template <class A>
void io_scalar(A& ar, bool& v) {
  if constexpr (kReading<A>) {
    v = ar.byte() != 0;
  } else {
    ar.byte(v ? 1 : 0);
  }
}

template <class A>
void io_scalar(A& ar, double& v) {
  if constexpr (kReading<A>) {
    v = std::bit_cast<double>(ar.word());
  } else {
    ar.word(std::isnan(v) ? kCanonicalNanBits : std::bit_cast<std::uint64_t>(v));
  }
}

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class Al>
struct IsVector<std::vector<T, Al>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class Al>
struct IsMap<std::map<K, V, C, Al>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class X, class Y>
struct IsPair<std::pair<X, Y>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
inline constexpr bool kByteSized =
    std::is_same_v<T, unsigned char> || std::is_same_v<T, char> || std::is_same_v<T, signed char>;
template <class T>
struct IsByteVector : std::false_type {};
template <class T, class Al>
struct IsByteVector<std::vector<T, Al>> : std::bool_constant<kByteSized<T>> {};
}  // namespace detail

template <class A, class T>
void io(A& ar, T& v);
template <class A, class T, std::size_t N>
void io(A& ar, T (&v)[N]);

// The smallest number of bytes one T can take in the save encoding (at least 1).
template <class T>
std::uint64_t encoded_min_size() {
  static const std::uint64_t n = [] {
    MinSize m;
    T value{};
    io(m, value);
    return std::max<std::uint64_t>(m.n, 1);
  }();
  return n;
}

template <class A, class T>
void io(A& ar, T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double>) {
    io_scalar(ar, v);
  } else if constexpr (std::is_same_v<T, float>) {
    double d = v;
    io_scalar(ar, d);
    if constexpr (kReading<A>) v = static_cast<float>(d);
  } else if constexpr (std::is_enum_v<T>) {
    auto u = static_cast<std::underlying_type_t<T>>(v);
    io(ar, u);
    if constexpr (kReading<A>) v = static_cast<T>(u);
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
    if constexpr (kReading<A>) {
      v = static_cast<T>(ar.byte());
    } else {
      ar.byte(static_cast<std::uint8_t>(v));
    }
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (kReading<A>) {
      v = io_word_in_range<T>(ar, ar.word());
    } else if constexpr (std::is_signed_v<T>) {
      ar.word(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    } else {
      ar.word(static_cast<std::uint64_t>(v));
    }
  } else if constexpr (std::is_same_v<T, std::string> ||
                       detail::IsByteVector<T>::value) {
    if constexpr (std::is_same_v<A, MinSize>) {
      ar.word(0);
    } else if constexpr (kReading<A>) {
      v.clear();
      const std::uint64_t n = io_count(ar, 0);
      if (!ar.ok()) return;
      v.resize(static_cast<std::size_t>(n));
      ar.bytes(v.data(), n);
    } else {
      ar.word(v.size());
      ar.block(v.data(), v.size());
    }
  } else if constexpr (detail::IsVector<T>::value) {
    using E = typename T::value_type;
    if constexpr (std::is_same_v<A, MinSize>) {
      ar.word(0);
    } else if constexpr (kReading<A>) {
      v.clear();
      const std::uint64_t n = io_count(ar, 0);
      if (!ar.ok()) return;
      if (n > ar.left() / encoded_min_size<E>()) {
        ar.fail();
        return;
      }
      v.resize(static_cast<std::size_t>(n));
      for (E& e : v) {
        if (!ar.ok()) break;
        io(ar, e);
      }
    } else if constexpr (kFolding<A> && std::is_integral_v<E> && !std::is_same_v<E, bool>) {
      ar.word(v.size());
      ar.integers(v.data(), v.size());  // one loop with the hash state in registers
    } else {
      ar.word(v.size());
      for (E& e : v) io(ar, e);
    }
  } else if constexpr (detail::IsMap<T>::value) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    if constexpr (std::is_same_v<A, MinSize>) {
      ar.word(0);
    } else if constexpr (kReading<A>) {
      v.clear();
      const std::uint64_t n = io_count(ar, 0);
      if (!ar.ok()) return;
      if (n > ar.left() / (encoded_min_size<K>() + encoded_min_size<V>())) {
        ar.fail();
        return;
      }
      for (std::uint64_t i = 0; i < n && ar.ok(); ++i) {
        K key{};
        V value{};
        io(ar, key);
        io(ar, value);
        if (ar.ok()) v.emplace(std::move(key), std::move(value));  // the first of equal keys wins
      }
    } else {
      ar.word(v.size());
      for (auto& [key, value] : v) {
        io(ar, const_cast<K&>(key));
        io(ar, value);
      }
    }
  } else if constexpr (detail::IsPair<T>::value) {
    io(ar, v.first);
    io(ar, v.second);
  } else if constexpr (detail::IsStdArray<T>::value) {
    for (auto& e : v) io(ar, e);
  } else {
    fields(ar, v);  // a record: its own field list (record_fields.h)
  }
}

template <class A, class T, std::size_t N>
void io(A& ar, T (&v)[N]) {
  for (T& e : v) io(ar, e);
}

// A signed 32-bit member kept as its unsigned bit pattern (zero-extended), so that any pattern,
// a negative one included, reads back as the same 32 bits.
template <class A>
void io_bits32(A& ar, std::int32_t& v) {
  auto bits = static_cast<std::uint32_t>(v);
  io(ar, bits);
  if constexpr (kReading<A>) v = static_cast<std::int32_t>(bits);
}

// An 8-bit member (an integer or an enumeration stored in 8 bits) kept in a full 8-byte word,
// zero-extended; the reader refuses a word above 255 as it refuses any integer out of range.
template <class A, class T>
void io_word8(A& ar, T& v) {
  static_assert(sizeof(T) == 1, "io_word8 widens 8-bit members only");
  auto byte = static_cast<std::uint8_t>(v);
  if constexpr (kReading<A>) {
    byte = io_word_in_range<std::uint8_t>(ar, ar.word());
    v = static_cast<T>(byte);
  } else {
    auto word = static_cast<std::uint64_t>(byte);
    io(ar, word);
  }
}

// Several members in the order given: the field lists name a record's members with it.
template <class A, class... Ts>
void io_fields(A& ar, Ts&... vs) {
  (io(ar, vs), ...);
}

// One member of a traced record: its values, then its mark. A member outside the archive's view
// (`visited` false) writes nothing but still leaves its mark, an empty range.
template <bool visited = true, class A, class... Ts>
void member(A& ar, const char* name, Ts&... vs) {
  if constexpr (visited) (io(ar, vs), ...);
  mark(ar, name);
}

// The save view of a record as bytes. Writers only read the record.
template <class T>
Bytes to_bytes(const T& v) {
  BasicWriter<false> w;
  io(w, const_cast<T&>(v));
  return std::move(w.out);
}

// 64-bit FNV-1a of the hash view of one record or container (a part of the World on its own, to
// narrow down where two Worlds part), folded without building the bytes.
template <class T>
std::uint64_t sync_hash_of(const T& v) {
  SyncHasher h;
  io(h, const_cast<T&>(v));  // the hasher only reads
  return h.value();
}

// Reads the save view of a record; true only when nothing failed and every byte was used.
template <class T>
bool from_bytes(const Bytes& bytes, T& v) {
  Reader r(bytes);
  io(r, v);
  return r.done();
}

// 64-bit FNV-1a of the bytes, continuing from `h` (the offset basis for a fresh hash).
std::uint64_t fnv1a(const Bytes& bytes, std::uint64_t h);

// P^n and the FNV-1a state after the n bytes from each start value 0 to 255, for
// BasicSyncHasher::fixed. Costs about as much as folding the bytes a hundred times.
void fnv_fold_table(const Bytes& bytes, std::uint64_t& power, std::array<std::uint64_t, 256>& from_low);

}  // namespace qv7engine::save
