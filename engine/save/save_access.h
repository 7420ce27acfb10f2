// The World's single field list (world_fields.cpp) and the check of a loaded World
// (valid_world.cpp). The same list writes the WRLD section of a save, reads it back, and
// drives the sync hash and the per-member desync hashes; the save view and the hash view
// differ by a few members, chosen at compile time from the archive kind.
#pragma once

#include <string>

#include "engine/save/archive.h"
#include "engine/world/world.h"

namespace qv7engine {

struct SaveAccess {
  template <class A>
  static void world(A& ar, World& w);
  template <class A>
  static void an_world(A& ar, AnWorld& a);
  // True when every index the simulation follows is in range; else the first failing check's
  // reason in `why` (when not null). Changes nothing.
  static bool valid_world(const World& w, std::string* why);
};

namespace save {

// The WRLD bytes of a World (its save view).
Bytes save_world(const World& w);
// Reads WRLD bytes into a World of the same match and checks it. False on bytes that do not
// parse exactly or hold an index out of range (reported on standard error); the World is then
// partly overwritten.
bool load_world(World& w, const Bytes& bytes);

}  // namespace save
}  // namespace qv7engine
