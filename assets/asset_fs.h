#pragma once
// The asset file system: the archives of a match, searched front to back by file name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/mix.h"
#include "assets/theater_name.h"

namespace qv7assets {

// The expansion's main archive; the archives ahead of it form the before-expansion group.
inline constexpr std::string_view kExpansionMainArchive = "qv7md.mix";

// The archive names searched for a theater, in search order.
std::vector<std::string> asset_archive_names(const TheaterChain& chain);

class AssetFS {
 public:
  AssetFS() = default;
  // Opens the archives of asset_archive_names(chain) that the game folder holds, each as a
  // loose file there (name matched without regard to case) or else as an entry of an
  // archive opened before it. Absent archives are skipped; damaged ones too, with a warning
  // (asset_warn).
  AssetFS(const std::string& game_dir, const TheaterChain& chain);

  // Appends an opened archive to the end of the search order; its entries join the lookup table
  // where no archive ahead of it holds the same id.
  void add(std::string name, MixFile archive);

  // The entry of the first archive in search order that holds the file, or null; fills the
  // out arguments (when given) on a hit. With `before_expansion` only the archives ahead of
  // the expansion's main archive are searched.
  const MixEntry* find(std::string_view file, const MixFile** archive = nullptr,
                       std::string* archive_name = nullptr, bool before_expansion = false) const;

  // Fills `out` with the file's bytes from the first archive holding it; false when none
  // does. A damaged entry throws the archive's "mix: " error.
  bool read(std::string_view file, std::vector<uint8_t>& out) const;

  size_t size() const { return archives_.size(); }
  const std::string& archive_name(size_t i) const { return archives_[i].name; }
  const MixFile& archive(size_t i) const { return archives_[i].mix; }
  // Index of the expansion's main archive in the search order; size() when it is absent.
  size_t expansion_position() const { return has_expansion_ ? expansion_pos_ : archives_.size(); }

 private:
  // Where the first archive in search order holding an id keeps it: archive `archive`, entry
  // `entry` of its entries(). Positions rather than pointers, so that a copy stays valid.
  struct Slot {
    uint32_t id = 0;
    uint32_t archive = kFree;
    uint32_t entry = 0;
  };
  static constexpr uint32_t kFree = 0xffffffffu;

  const Slot* find_id(uint32_t id) const;
  Slot& slot_for(uint32_t id);
  void index_archive(uint32_t archive);

  struct Archive {
    std::string name;
    MixFile mix;
  };
  std::vector<Archive> archives_;
  // Open addressing over the ids (already well spread hashes), a power of two in size, at most
  // half full; one probe sequence answers a lookup over every archive at once.
  std::vector<Slot> table_;
  size_t table_used_ = 0;
  size_t expansion_pos_ = 0;
  bool has_expansion_ = false;
};

// Tries each extension in order, and for each every base name in order (file name = base +
// extension), in the archives of `fs` (only the before-expansion group when the flag is set).
// Returns the first file name found and reads it into `out` when given; empty when none.
std::string find_art(const AssetFS& fs, const std::vector<std::string>& bases,
                     const std::vector<std::string>& extensions, std::vector<uint8_t>* out,
                     bool before_expansion);

}  // namespace qv7assets
