// A view of one section of a parsed INI document: its (key, value) pairs in file order.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

namespace qv7assets {

// A key and its value, both views into the document that holds them.
using IniEntry = std::pair<std::string_view, std::string_view>;

// Where a key and its value lie in a document's text: the parser moves each value up to one byte
// after its key, so that only the key's place is kept. Eight bytes an entry keep the memory that a
// parse touches small. A key or value of 0xffff bytes or more is rare enough to be kept apart:
// its entry has key_size kIniLongEntry, and `key` is its place in the document's long entries.
struct IniEntryPos {
  uint32_t key = 0;
  uint16_t key_size = 0;
  uint16_t value_size = 0;
};

inline constexpr uint16_t kIniLongEntry = 0xffff;

struct IniLongEntryPos {
  uint32_t key = 0;
  uint32_t key_size = 0;
  uint32_t value = 0;
  uint32_t value_size = 0;
};

// The entries of one section in file order, as (key, value) views. Cheap to copy; valid while
// the document lives.
class IniSection {
 public:
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = IniEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = IniEntry;

    iterator() = default;
    iterator(const char* text, const IniLongEntryPos* longs, const IniEntryPos* pos)
        : text_(text), longs_(longs), pos_(pos) {}
    IniEntry operator*() const { return entry(text_, longs_, *pos_); }
    IniEntry operator[](difference_type n) const { return entry(text_, longs_, pos_[n]); }
    iterator& operator++() { ++pos_; return *this; }
    iterator operator++(int) { iterator old = *this; ++pos_; return old; }
    iterator& operator--() { --pos_; return *this; }
    iterator operator--(int) { iterator old = *this; --pos_; return old; }
    iterator& operator+=(difference_type n) { pos_ += n; return *this; }
    iterator& operator-=(difference_type n) { pos_ -= n; return *this; }
    friend iterator operator+(iterator it, difference_type n) { return it += n; }
    friend iterator operator+(difference_type n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) { return a.pos_ - b.pos_; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.pos_ == b.pos_; }
    friend auto operator<=>(const iterator& a, const iterator& b) { return a.pos_ <=> b.pos_; }

   private:
    const char* text_ = nullptr;
    const IniLongEntryPos* longs_ = nullptr;
    const IniEntryPos* pos_ = nullptr;
  };

  IniSection() = default;
  IniSection(const char* text, const IniLongEntryPos* longs, const IniEntryPos* first, size_t count)
      : text_(text), longs_(longs), first_(first), count_(count) {}

  iterator begin() const { return iterator(text_, longs_, first_); }
  iterator end() const { return iterator(text_, longs_, first_ + count_); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  IniEntry operator[](size_t i) const { return entry(text_, longs_, first_[i]); }

  static IniEntry entry(const char* text, const IniLongEntryPos* longs, const IniEntryPos& pos) {
    if (pos.key_size == kIniLongEntry) {
      const IniLongEntryPos& at = longs[pos.key];
      return IniEntry(std::string_view(text + at.key, at.key_size),
                      std::string_view(text + at.value, at.value_size));
    }
    const char* key = text + pos.key;
    return IniEntry(std::string_view(key, pos.key_size),
                    std::string_view(key + pos.key_size + 1, pos.value_size));
  }

 private:
  const char* text_ = nullptr;
  const IniLongEntryPos* longs_ = nullptr;
  const IniEntryPos* first_ = nullptr;
  size_t count_ = 0;
};

}  // namespace qv7assets
