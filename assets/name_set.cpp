/*
 * An open-addressed hash set: each used slot holds a hash and an index into names_, and a
 * collision moves on to the next slot. insert keeps at least half the slots free, and those free
 * slots are what ends the probe loops.
 */
#include "assets/name_set.h"

#include "assets/ini_text.h"

namespace qv7assets {
namespace {

constexpr uint32_t kFree = 0xffffffffu;

uint32_t name_set_hash(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(ascii_upper(c))) * 16777619u;
  return h ^ (h >> 15);
}

}  // namespace

void NameSet::grow() {
  std::vector<Slot> old = std::move(slots_);
  // The size stays a power of two, so hash & mask is a valid index; doubling changes the mask, so
  // used slots are placed afresh.
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.index == kFree) continue;
    size_t i = s.hash & mask;
    while (slots_[i].index != kFree) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void NameSet::insert(std::string_view name) {
  if (contains(name)) return;
  // Eight names fit 16 slots; the ninth gives 18 > 16 and doubles the table.
  if ((names_.size() + 1) * 2 > slots_.size()) grow();
  const uint32_t hash = name_set_hash(name);
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].index != kFree) i = (i + 1) & mask;
  slots_[i] = Slot{hash, static_cast<uint32_t>(names_.size())};
  names_.push_back(to_upper(name));
}

bool NameSet::contains(std::string_view name) const {
  if (slots_.empty()) return false;
  const uint32_t hash = name_set_hash(name);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.index == kFree) return false;
    if (s.hash == hash && iequals(names_[s.index], name)) return true;
  }
}

}  // namespace qv7assets
