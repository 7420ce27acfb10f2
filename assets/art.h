// The typed view on the art INI files. It keeps a reference to the document, which must
// outlive it. Absent sections and keys give the defaults, never an error.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "assets/ini.h"

namespace qv7assets {

// One animation of an image's sequence section: its first frame, its frame count (at least 1)
// and the frame step between facings.
struct ArtSequence {
  int start = 0;
  int count = 1;
  int stride = 0;
};

class Art {
 public:
  Art();  // a view on the empty document: every accessor answers its default
  static Art load(const Ini& ini);

  // The image's "Sequence" names a section whose key holds "start,count,stride".
  ArtSequence entry(std::string_view image, std::string_view sequence_key) const;
  std::string buildup(std::string_view image) const;
  std::string cameo(std::string_view image) const;
  // At least 1.
  int damage_levels(std::string_view image) const;
  // "DockingOffset<k>" as three integers; out is written only when the value holds exactly three.
  void docking_offset(std::string_view image, int k, std::array<int, 3>& out) const;
  // "PrimaryFireFLH" as forward, lateral and height; out is left alone when the key is absent.
  void fire_flh(std::string_view image, std::array<int, 3>& out) const;
  // "Foundation" as width x height (either case of the x); the outputs are left alone when the
  // key is absent or not of that form.
  void foundation(std::string_view image, int& width, int& height) const;
  std::string palette(std::string_view image) const;
  bool voxel(std::string_view image) const;

 private:
  explicit Art(const Ini& ini) : ini_(&ini) {}

  const Ini* ini_;
};

}  // namespace qv7assets
