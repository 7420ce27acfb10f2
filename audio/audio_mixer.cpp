// The control side of the mixer: registering sounds and starting, moving and stopping voices.
// Everything here runs on the main thread under the mixer lock.
#include "audio/audio_mixer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/world/om.h"

namespace qv7engine {

namespace {

int clamp_pan(int pan) { return std::clamp(pan, kPanLeft, kPanRight); }

// min_volume x 10 without overflow for absurd INI values.
int floor_permille(int min_volume) {
  const int64_t v = static_cast<int64_t>(min_volume) * 10;
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Below this a voice neither starts nor continues.
constexpr int kAudibleGain = 50;

}  // namespace

// The generator's state must not be 0: shifts and xors would keep it there and every draw would be
// 0. From any other state it never reaches 0.
Mixer::Mixer(const SoundBank& bank, unsigned seed) : bank_(bank), rng_(seed == 0 ? 1u : seed) {}

uint32_t Mixer::next_rand_() {
  uint32_t x = rng_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rng_ = x;
  return x;
}

// Draws from a to b, both included and in either order. Equal ends use up no random number. For 3
// and 7 the span is 5, so the remainder is 0 to 4 and the result 3 to 7.
int Mixer::ranged_(int a, int b) {
  if (a == b) return a;
  const int64_t lo = std::min(a, b);
  const int64_t hi = std::max(a, b);
  // The span of the full int range is 2^32, which does not fit the 32-bit draw's modulus.
  const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
  return static_cast<int>(lo + static_cast<int64_t>(next_rand_() % span));
}

// Picks a delay in milliseconds and converts it to a count at kAudioRate per second. Ambient
// sounds ignore lo and draw between hi and 33, so hi 500 gives 33 to 500 and hi 10 gives 10 to 33.
// Anything up to 32 ms becomes no delay.
uint64_t Mixer::draw_delay_(bool ambient, int lo, int hi) {
  int ms = 0;
  if (ambient) {
    ms = hi == 33 ? 33 : ranged_(std::min(hi, 33), std::max(hi, 33));
  } else {
    ms = ranged_(lo, hi);
  }
  if (ms <= 32) return 0;
  return static_cast<uint64_t>(ms) * kAudioRate / 1000;
}

// Gain falls linearly with distance: at range 10, distance 5 gives 500, while 9.75 gives 25, which
// is under kAudibleGain and so 0. A global sound with min_volume 20 gets at least 200 at any
// distance. Without a range, or at distance 0 or less, the last line applies.
int Mixer::gain_permille(const MixerSound& s, double distance) {
  if (s.range > 0) {
    const double f = 1.0 - distance / s.range;
    if (f <= 0) {
      if (!s.global) return 0;
      const int g = std::max(0, floor_permille(s.min_volume));
      return g < kAudibleGain ? 0 : g;
    }
    if (f < 1) {
      int g = static_cast<int>(om::ftol(f * 1000.0));
      if (s.global) g = std::max(g, floor_permille(s.min_volume));
      return g < kAudibleGain ? 0 : g;
    }
  }
  // A global sound's min_volume above 100 raises even the full gain: 120 gives 1200.
  return s.global ? std::max(1000, floor_permille(s.min_volume)) : 1000;
}

// Registering a name again replaces its sound. Voices already started keep their own playlist and
// volume, but update_voice looks the sound up by name and so uses the new range. A sound left
// without clips is stored, yet start_ refuses it.
void Mixer::register_sound(const std::string& name, MixerSound sound) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  // The render pass looks clips up on the audio thread, where a bad index must not throw;
  // the bank only grows, so an index valid now stays valid.
  const int count = bank_.count();
  std::erase_if(sound.clips, [count](int c) { return c < 0 || c >= count; });
  sounds_[name] = std::move(sound);
}

const MixerSound* Mixer::sound(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  const auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

// Serials grow with each start, so the lowest is the oldest. Voices already done are passed over,
// as they do not count towards the limit in start_ either.
void Mixer::kill_oldest_with_key_(const std::string& name) {
  auto oldest = voices_.end();
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    if (it->done || it->key != name) continue;
    if (oldest == voices_.end() || it->serial < oldest->serial) oldest = it;
  }
  if (oldest != voices_.end()) voices_.erase(oldest);
}

namespace {

// What start_ chooses before it builds the voice; body and intro later settle what the voice
// repeats when it loops.
struct Playlist {
  std::vector<int> clips;
  int body = -1;       // the chosen body clip, -1 with `all`
  bool intro = false;  // an intro clip leads the list
};

}  // namespace

// Starts one voice and returns its handle, or 0 when the sound is unknown, inaudible or over a
// limit. The public play methods take the lock before calling it.
unsigned Mixer::start_(const std::string& name, double distance, int pan, double scale) {
  const auto found = sounds_.find(name);
  if (found == sounds_.end() || found->second.clips.empty()) return 0;
  const MixerSound& s = found->second;
  int g = gain_permille(s, distance);
  if (g == 0) return 0;
  // Scale can only lower the gain; NaN and values from 1 up leave it alone. The result is not held
  // to kAudibleGain: 100 scaled by 0.25 plays at 25, and only 0 refuses.
  if (!std::isnan(scale) && scale < 1.0) {
    if (scale <= 0) return 0;
    g = static_cast<int>(om::ftol(g * scale));
    if (g == 0) return 0;
  }

  int same = 0;
  int live = 0;
  for (const Voice& v : voices_) {
    if (v.done) continue;
    ++live;
    if (v.key == name) ++same;
  }
  // With interrupt, the new voice takes the place of the sound's oldest one, so the total does not
  // grow and kMaxLiveVoices is not consulted.
  if (s.limit > 0 && same >= s.limit) {
    if (!s.interrupt) return 0;
    kill_oldest_with_key_(name);
  } else if (live >= kMaxLiveVoices) {
    return 0;
  }

  // The playlist: intro, body, outro, each group shrunk to fit the clips there are.
  const int n = static_cast<int>(s.clips.size());
  // At least one body clip is always left, so the draws below have a range to pick from. With
  // attack and decay counts of 2, five clips split 2, 1, 2; three split 2, 1, 0; two split 1, 1,
  // 0; a single clip is all body.
  int head = s.attack ? std::max(s.attack_count, 1) : 0;
  int tail = s.decay ? std::max(s.decay_count, 1) : 0;
  if (head > 0 && n <= head) {
    head = n - 1;
    tail = 0;
  } else if (head > 0 && tail >= n - head) {
    tail = n - head - 1;
  }
  // Covers sounds without an attack, which the branches above leave alone.
  if (head == 0 && n <= tail) tail = n - 1;

  Playlist pl;
  if (head == 0 && tail == 0 && !s.all) {
    pl.body = s.clips[next_rand_() % static_cast<uint32_t>(n)];
    pl.clips.push_back(pl.body);
  } else {
    if (head > 0) {
      pl.clips.push_back(head == 1 ? s.clips[0] : s.clips[next_rand_() % static_cast<uint32_t>(head)]);
      pl.intro = true;
    }
    if (s.all) {
      for (int i = head; i <= n - tail - 1; ++i) pl.clips.push_back(s.clips[i]);
    } else {
      pl.body = s.clips[ranged_(head, n - tail - 1)];
      pl.clips.push_back(pl.body);
    }
    // A sound that loops over all its body clips gets no outro in its list.
    if (tail > 0 && !(s.loop && s.all)) {
      pl.clips.push_back(tail == 1 ? s.clips[n - 1] : s.clips[ranged_(n - tail, n - 1)]);
    }
  }

  Voice v;
  v.key = name;
  v.clip = pl.clips.front();
  v.volume = s.volume;
  // Random variation only lowers the volume: 80 with vshift 20 loses 0 to 20 percent and lands
  // between 64 and 80.
  if (s.vshift > 0) {
    const uint32_t spread = static_cast<uint32_t>(std::min(s.vshift, 100)) + 1;
    const int64_t cut = static_cast<int64_t>(v.volume) * (next_rand_() % spread) / 100;
    v.volume = static_cast<int>(std::max<int64_t>(0, v.volume - cut));
  }
  v.serial = serial_++;
  // Volume is kept apart from the distance gain so that update_voice can work out amp afresh: 80
  // at gain 500 is 40000.
  v.amp = v.volume * g;
  v.bus = std::clamp(s.bus, 0, 2);  // indexes the gain table on the audio thread
  if (s.fshift_min != 0 || s.fshift_max != 0) {
    const int64_t shift = ranged_(s.fshift_min, s.fshift_max);
    // The floor of 10 percent keeps the step above zero for large negative shifts. 100 percent is
    // a step of 65536, so a shift of 50 gives 98304.
    const int64_t percent = std::max<int64_t>(100 + shift, 10);
    v.step = static_cast<uint32_t>(std::min<int64_t>(percent * 65536 / 100, UINT32_MAX));
  }
  v.pan = clamp_pan(pan);
  // With `all` there is no single body clip, hence -2; register_sound drops negative clip numbers,
  // so it cannot be mistaken for one.
  if (s.loop) v.loop_clip = s.all ? -2 : pl.body;
  // Entry 1 is the first after the intro; a list holding nothing else starts over at 0.
  v.loop_start = pl.intro && pl.clips.size() >= 2 ? 1 : 0;
  v.playlist = std::move(pl.clips);
  if (s.predelay || s.ambient) {
    v.delay = draw_delay_(s.ambient, s.delay_min, s.delay_max);
    v.predelay = s.predelay;
    v.ambient = s.ambient;
    v.delay_min = s.delay_min;
    v.delay_max = s.delay_max;
  }
  v.handle = next_handle_;
  // Wraps to 1, because 0 is what start_ returns for no voice.
  next_handle_ = next_handle_ == UINT32_MAX ? 1 : next_handle_ + 1;
  voices_.push_back(std::move(v));
  return voices_.back().handle;
}

bool Mixer::play(const std::string& name, double distance) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return start_(name, distance, kPanCentre, 1.0) != 0;
}

bool Mixer::play_scaled(const std::string& name, double scale) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return start_(name, 0.0, kPanCentre, scale) != 0;
}

unsigned Mixer::play_at(const std::string& name, double distance, int pan) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return start_(name, distance, pan, 1.0);
}

// Moves a voice to a new distance and pan. One that falls silent, or whose sound is no longer
// found, is ended for good: coming back into range takes a new start.
bool Mixer::update_voice(unsigned handle, double distance, int pan) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  for (Voice& v : voices_) {
    if (v.done || v.handle != handle) continue;
    const auto s = sounds_.find(v.key);
    const int g = s == sounds_.end() ? 0 : gain_permille(s->second, distance);
    if (g == 0) {
      v.done = true;
      return false;
    }
    v.amp = v.volume * g;
    v.pan = clamp_pan(pan);
    return true;
  }
  return false;
}

void Mixer::stop_voice(unsigned handle) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  for (Voice& v : voices_) {
    if (v.handle == handle) v.done = true;
  }
}

bool Mixer::voice_alive(unsigned handle) const {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [handle](const Voice& v) { return !v.done && v.handle == handle; });
}

bool Mixer::playing(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [&name](const Voice& v) { return !v.done && v.key == name; });
}

int Mixer::active_voices() const {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  const auto live = [](const Voice& v) { return !v.done; };
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), live));
}

// Erases the voices outright, where stop_voice only marks its voice done.
void Mixer::stop(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  std::erase_if(voices_, [&name](const Voice& v) { return v.key == name; });
}

void Mixer::set_bus_gain(AudioBus bus, int permille) {
  const int b = static_cast<int>(bus);
  if (b < 0 || b >= kAudioBusCount) return;
  std::lock_guard<std::recursive_mutex> lock(mu_);
  // The cap at 1000 means a bus can lower a sound but not boost it.
  bus_gain_[b] = std::clamp(permille, 0, 1000);
}

int Mixer::bus_gain(AudioBus bus) const {
  const int b = static_cast<int>(bus);
  if (b < 0 || b >= kAudioBusCount) return 0;
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return bus_gain_[b];
}

void Mixer::set_music(std::shared_ptr<MusicSource> source) {
  std::shared_ptr<MusicSource> old;
  {
    std::lock_guard<std::recursive_mutex> lock(mu_);
    old = std::exchange(music_, std::move(source));
  }
  // `old` goes here, outside the lock: a stream's destructor joins its decoder thread, and the
  // audio thread must not wait for that.
}

// The returned pointer shares ownership, so the source outlives a set_music call made while the
// caller still holds it.
std::shared_ptr<MusicSource> Mixer::music() const {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return music_;
}

void Mixer::set_next_handle_for_test(uint32_t handle) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  next_handle_ = handle == 0 ? 1 : handle;
}

// Copies the voice while the lock is held; `out` is left untouched when no live voice has the
// handle.
bool Mixer::voice_for_test(unsigned handle, Voice& out) const {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  for (const Voice& v : voices_) {
    if (!v.done && v.handle == handle) {
      out = v;
      return true;
    }
  }
  return false;
}

}  // namespace qv7engine
