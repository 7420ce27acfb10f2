/*
 * Stores decoded clips in one growing list, where a clip's position is its index, and turns
 * priority words into numbers.
 */
#include <stdexcept>
#include <string>

#include "audio/audio_mixer.h"

namespace qv7engine {

int priority_from_string(const std::string& word) {
  if (word == "lowest") return 0;
  if (word == "low") return 1;
  if (word == "high") return 3;
  if (word == "critical") return 4;
  return 2;
}

int SoundBank::add(std::vector<int16_t> samples) {
  std::lock_guard<std::mutex> lock(*mu_);
  clips_.push_back(std::move(samples));
  return static_cast<int>(clips_.size()) - 1;
}

const std::vector<int16_t>& SoundBank::pcm(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= clips_.size()) {
    throw std::out_of_range("sound bank: no clip " + std::to_string(index));
  }
  return clips_[static_cast<size_t>(index)];
}

// A later add may reallocate the list, so the pointer is good only while the caller holds lock().
const std::vector<int16_t>* SoundBank::find_unlocked(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= clips_.size()) return nullptr;
  return &clips_[static_cast<size_t>(index)];
}

// Locks for itself; calling it while holding lock() would deadlock.
int SoundBank::count() const {
  std::lock_guard<std::mutex> lock(*mu_);
  return static_cast<int>(clips_.size());
}

}  // namespace qv7engine
