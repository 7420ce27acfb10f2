// A value that never changes in place: copies share one payload, and a change builds a new
// payload and puts it in place of the old one. The same payload therefore always holds the same
// value, so what a reader derives from it once (the state hasher's fold of its bytes, which the
// save layer keeps in the payload's memo) stays true for as long as the payload lives.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace qv7engine {

// What the state hasher keeps of one view of a frozen value's bytes S (n bytes): P^n and the
// FNV-1a state after S from each start value 0 to 255, with which it folds S from any state in
// one multiply and one table entry. Filled once, after the value has been folded a few times.
struct FrozenFold {
  std::atomic<std::uint32_t> folds{0};
  std::once_flag made;
  std::uint64_t power = 1;
  std::array<std::uint64_t, 256> from_low{};
};

template <class T>
class Frozen {
 public:
  Frozen() : Frozen(T{}) {}
  // Implicit, so that a record's member is replaced with `rec.member = value`.
  Frozen(T value) : p_(std::make_shared<const Payload>(std::move(value))) {}  // NOLINT

  const T& get() const { return p_->value; }
  const T& operator*() const { return p_->value; }
  const T* operator->() const { return &p_->value; }
  operator const T&() const { return p_->value; }  // NOLINT: reads pass it as the value

  // Replaces the value with a copy changed by `change`.
  template <class F>
  void edit(F&& change) {
    T value = p_->value;
    change(value);
    p_ = std::make_shared<const Payload>(std::move(value));
  }

  // The hasher's memo of the view `hash_view` (0 the save view, 1 the hash view).
  FrozenFold& fold(int hash_view) const { return p_->folds[static_cast<std::size_t>(hash_view)]; }

  friend bool operator==(const Frozen& a, const Frozen& b) { return a.p_ == b.p_ || a.p_->value == b.p_->value; }
  friend bool operator==(const Frozen& a, const T& b) { return a.p_->value == b; }

 private:
  struct Payload {
    explicit Payload(T v) : value(std::move(v)) {}
    const T value;
    mutable std::array<FrozenFold, 2> folds;
  };
  std::shared_ptr<const Payload> p_;
};

}  // namespace qv7engine
