/*
 * Opens archives and looks up and reads their entries. Opening from a path, from memory or from an
 * entry of another archive ends in parse, which reads the header, decrypts it if flagged, and
 * builds the entry list, a sorted lookup table and its bucket starts. find works on those tables
 * alone, while read goes back to the shared source, after in_body has accepted the entry. Entry
 * offsets count from the body, so body_start_ is added before the source is touched.
 */
#include "assets/mix.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "assets/blowfish.h"
#include "assets/mix_keyderiv.h"
#include "assets/mix_source.h"

namespace qv7assets {

namespace {

using namespace mix_format;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

[[noreturn]] void mix_fail(const char* what) { throw std::runtime_error(what); }

}  // namespace

MixFile MixFile::open_path(const std::string& path) {
  auto source = MixSource::open_shared(path);
  // Taken before the call because argument evaluation order is unspecified: the move could empty
  // source before size() ran.
  const uint64_t size = source->size();
  return parse(std::move(source), 0, size);
}

MixFile MixFile::open_bytes(std::vector<uint8_t> bytes) {
  auto source = MixSource::from_bytes(std::move(bytes));
  const uint64_t size = source->size();
  return parse(std::move(source), 0, size);
}

MixFile MixFile::open_nested(std::string_view name) const {
  const MixEntry* entry = find(name);
  if (!entry) throw std::runtime_error("mix: nested entry not found: " + std::string(name));
  return open_nested(*entry);
}

MixFile MixFile::open_nested(const MixEntry& entry) const {
  if (!in_body(entry)) mix_fail("mix: entry out of range");
  // body_start_ is already absolute in the source, so archives nested several levels deep still
  // need one addition per read.
  return parse(source_, body_start_ + entry.offset, entry.size);
}

bool MixFile::in_body(const MixEntry& entry) const {
  // Widening to 64 bits keeps offset + size from wrapping. A default-constructed handle has no
  // source and refuses every entry.
  return source_ && uint64_t{entry.offset} + entry.size <= body_limit_;
}

const MixEntry* MixFile::find(uint32_t id) const {
  if (lookup_.empty()) return nullptr;
  // The top bits of the id pick the bucket: with 3 bits, 0xA0000000 >> 29 is bucket 5. Zero bits
  // is handled apart because shifting a 32-bit value by 32 is undefined.
  const uint32_t b = bucket_bits_ ? id >> (32 - bucket_bits_) : 0;
  const auto first = lookup_.begin() + buckets_[b], last = lookup_.begin() + buckets_[b + 1];
  // The index sits in the low half of each key, so id << 32 is the smallest key that id can have,
  // and the search lands on the lowest index among duplicates.
  auto it = std::lower_bound(first, last, uint64_t{id} << 32);
  if (it == last || (*it >> 32) != id) return nullptr;
  return &entries_[static_cast<uint32_t>(*it)];
}

std::vector<uint8_t> MixFile::read(const MixEntry& entry) const { return read_head(entry, entry.size); }

std::vector<uint8_t> MixFile::read_head(const MixEntry& entry, size_t count) const {
  if (!in_body(entry)) mix_fail("mix: entry out of range");
  std::vector<uint8_t> out(std::min<size_t>(entry.size, count));
  source_->read(body_start_ + entry.offset, out.data(), out.size());
  return out;
}

MixFile MixFile::parse(std::shared_ptr<const MixSource> source, uint64_t start, uint64_t length) {
  MixFile mix;
  // Checks against this archive's own length. The source checks only its whole extent, so without
  // this a nested header could read on into neighbouring data.
  auto need = [&](uint64_t bytes, const char* what) {
    if (bytes > length) mix_fail(what);
  };
  auto fetch = [&](uint64_t at, size_t bytes) {
    std::vector<uint8_t> out(bytes);
    source->read(start + at, out.data(), bytes);
    return out;
  };

  need(2, "mix: truncated header");
  uint64_t index_at = 0;  // where the entries begin, in `index`
  uint64_t body_at = 0;   // where the body begins, from `start`
  uint32_t count = 0;
  std::vector<uint8_t> index;

  const auto first = fetch(0, 2);
  // A nonzero first word is the entry count itself; zero is the low half of a flags word, whose
  // known flags lie in the upper half.
  if (le16(first.data()) != 0) {
    // The older form: no flags word, the count comes first.
    need(kCountAndSizeBytes, "mix: truncated header");
    auto head = fetch(0, kCountAndSizeBytes);
    count = le16(head.data());
    mix.body_size_ = le32(head.data() + 2);
    const uint64_t index_bytes = uint64_t{count} * kEntryBytes;
    need(kCountAndSizeBytes + index_bytes, "mix: entry count exceeds archive");
    index = fetch(kCountAndSizeBytes, index_bytes);
    body_at = kCountAndSizeBytes + index_bytes;
  } else {
    need(kFlagsBytes, "mix: truncated header");
    mix.flags_ = le32(fetch(0, kFlagsBytes).data());
    if (mix.encrypted()) {
      need(kFlagsBytes + kMixKeyBlockBytes, "mix: truncated key block");
      const auto block = fetch(kFlagsBytes, kMixKeyBlockBytes);
      const auto key = mix_derive_blowfish_key(std::span<const uint8_t, kMixKeyBlockBytes>(block));
      const Blowfish cipher(key);

      const uint64_t head_at = kFlagsBytes + kMixKeyBlockBytes;
      need(head_at + kCipherBlock, "mix: truncated header");
      // The first block is decrypted alone just to learn the count, which decides how much to
      // fetch. It is then fetched again with the rest, so index starts with the count and size,
      // and index_at skips them.
      auto head = fetch(head_at, kCipherBlock);
      cipher.decrypt_le(head);
      count = le16(head.data());
      mix.body_size_ = le32(head.data() + 2);
      // The index is encrypted in whole blocks, so it is padded up to the next block.
      const uint64_t plain_bytes = kCountAndSizeBytes + uint64_t{count} * kEntryBytes;
      // Three entries take 6 + 36 = 42 plain bytes, which round up to 48.
      const uint64_t cipher_bytes = (plain_bytes + kCipherBlock - 1) / kCipherBlock * kCipherBlock;
      need(head_at + cipher_bytes, "mix: entry count exceeds archive");
      index = fetch(head_at, cipher_bytes);
      cipher.decrypt_le(index);
      index_at = kCountAndSizeBytes;
      body_at = head_at + cipher_bytes;
    } else {
      need(kFlagsBytes + kCountAndSizeBytes, "mix: truncated header");
      auto head = fetch(kFlagsBytes, kCountAndSizeBytes);
      count = le16(head.data());
      mix.body_size_ = le32(head.data() + 2);
      const uint64_t index_bytes = uint64_t{count} * kEntryBytes;
      need(kFlagsBytes + kCountAndSizeBytes + index_bytes, "mix: entry count exceeds archive");
      index = fetch(kFlagsBytes + kCountAndSizeBytes, index_bytes);
      body_at = kFlagsBytes + kCountAndSizeBytes + index_bytes;
    }
  }

  mix.entries_.resize(count);
  mix.lookup_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = index.data() + index_at + size_t{i} * kEntryBytes;
    mix.entries_[i] = MixEntry{le32(p), le32(p + 4), le32(p + 8)};
    mix.lookup_[i] = uint64_t{mix.entries_[i].id} << 32 | i;
  }
  std::sort(mix.lookup_.begin(), mix.lookup_.end());
  while (mix.bucket_bits_ < 16 && (uint32_t{1} << mix.bucket_bits_) < count) ++mix.bucket_bits_;
  // The smallest power of two that is at least count: 5 entries give 3 bits and 8 buckets. The
  // 16-bit count keeps this within 65536.
  const uint32_t buckets = uint32_t{1} << mix.bucket_bits_;
  mix.buckets_.resize(buckets + 1);
  // at only moves forward, so one pass fills the table. Each slot gets the first position whose
  // top bits are b or more; an empty bucket therefore starts where the next one does, and the
  // extra last slot closes the final bucket.
  for (uint32_t b = 0, at = 0; b < buckets; ++b) {
    while (at < count && (mix.bucket_bits_ ? mix.lookup_[at] >> (64 - mix.bucket_bits_) : 0) < b) ++at;
    mix.buckets_[b] = at;
  }
  mix.buckets_[buckets] = count;

  mix.body_start_ = start + body_at;
  // The need checks above ensure body_at <= length. A body cut short still opens; only entries
  // reaching past the cut are refused when used.
  mix.body_limit_ = std::min<uint64_t>(mix.body_size_, length - body_at);
  mix.source_ = std::move(source);
  return mix;
}

}  // namespace qv7assets
