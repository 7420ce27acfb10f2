#pragma once
// Archives of game files: an index of (id, offset, size) entries ahead of a body. Three
// header forms are read: plain, checksummed (a digest follows the body) and header-encrypted
// (the index is Blowfish-encrypted under a key carried in a public-key block). An archive
// stored as an entry of another is opened as a nested view over the same source.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/mix_id.h"

namespace qv7assets {

class MixSource;

struct MixEntry {
  uint32_t id = 0;
  uint32_t offset = 0;  // from the start of the archive body
  uint32_t size = 0;
};

// The header layout facts, each in one place.
namespace mix_format {
inline constexpr uint32_t kFlagChecksum = 0x00010000;
inline constexpr uint32_t kFlagEncrypted = 0x00020000;
inline constexpr size_t kFlagsBytes = 4;
inline constexpr size_t kCountAndSizeBytes = 6;  // u16 entry count, u32 body size
inline constexpr size_t kEntryBytes = 12;        // u32 id, u32 offset, u32 size
inline constexpr size_t kChecksumBytes = 20;     // SHA-1 of the body
inline constexpr size_t kCipherBlock = 8;
}  // namespace mix_format

// A handle on an opened archive. Copies share the source and have their own entry list; the
// source stays open while any handle (nested views included) lives. Reads are safe from
// several threads at once.
class MixFile {
 public:
  MixFile() = default;

  // Throws "cannot open file: " / "cannot stat file: " + path, or a "mix: " error for a
  // damaged header. One open file is shared per path within the process.
  static MixFile open_path(const std::string& path);
  // An archive held in memory.
  static MixFile open_bytes(std::vector<uint8_t> bytes);

  // The entry of that name viewed as an archive of its own. Throws "mix: nested entry not
  // found: " + name, "mix: entry out of range", or the nested header's "mix: " error.
  MixFile open_nested(std::string_view name) const;
  MixFile open_nested(const MixEntry& entry) const;

  // The first entry in index order with that id (or the id of that name), or null.
  const MixEntry* find(uint32_t id) const;
  const MixEntry* find(std::string_view name) const { return find(mix_id(name)); }

  // The entry's bytes. Throws "mix: entry out of range" when it lies outside the body.
  std::vector<uint8_t> read(const MixEntry& entry) const;
  // The entry's first `count` bytes (all of them when it is shorter), for a reader that wants a
  // header only. Throws as read does when the whole entry does not lie inside the body: a
  // cut-off entry is refused whichever part of it is asked for.
  std::vector<uint8_t> read_head(const MixEntry& entry, size_t count) const;

  std::span<const MixEntry> entries() const { return entries_; }
  bool encrypted() const { return (flags_ & mix_format::kFlagEncrypted) != 0; }
  bool checksummed() const { return (flags_ & mix_format::kFlagChecksum) != 0; }
  // Declared size of the body in the header.
  uint32_t body_size() const { return body_size_; }

 private:
  static MixFile parse(std::shared_ptr<const MixSource> source, uint64_t start, uint64_t length);
  bool in_body(const MixEntry& entry) const;

  std::shared_ptr<const MixSource> source_;
  uint32_t flags_ = 0;
  uint32_t body_size_ = 0;
  uint64_t body_start_ = 0;  // absolute position in the source
  uint64_t body_limit_ = 0;  // bytes of body there are: the declared size, cut at the end
  std::vector<MixEntry> entries_;  // index order
  std::vector<uint64_t> lookup_;   // id << 32 | index, sorted
  // Where each run of ids sharing their top `bucket_bits_` bits begins in lookup_, so that a
  // search touches a handful of keys, and never more than a binary search of them all.
  std::vector<uint32_t> buckets_;
  uint32_t bucket_bits_ = 0;
};

}  // namespace qv7assets
