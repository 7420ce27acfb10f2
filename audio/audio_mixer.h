// The software mixer: a clip store shared by mixers, named sound definitions, and the voices
// that play them, mixed with one announcement line and a music feed into 22050 Hz 16-bit
// samples. The main thread starts and steers voices; the audio thread renders.
//
// Lock order, never inverted: the mixer's recursive lock, then the bank's lock, then a music
// source's own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qv7engine {

inline constexpr int kAudioRate = 22050;
inline constexpr int kPanLeft = 0;
inline constexpr int kPanCentre = 8192;
inline constexpr int kPanRight = 16384;
inline constexpr int kMaxLiveVoices = 16;

enum class AudioBus : int { Sound = 0, Voice = 1, Music = 2 };
inline constexpr int kAudioBusCount = 3;

// "lowest" 0, "low" 1, "high" 3, "critical" 4 (exact words); anything else 2.
int priority_from_string(const std::string& word);

// Decoded clips, mono 16-bit at the output rate. Clips are only appended, so an index stays
// valid for the bank's lifetime.
class SoundBank {
 public:
  SoundBank() : mu_(std::make_unique<std::mutex>()) {}

  // Takes the samples; returns the new clip's index.
  int add(std::vector<int16_t> samples);
  // Range-checked (throws std::out_of_range). Takes no lock: a caller that can race with
  // add holds lock() (the render pass does).
  const std::vector<int16_t>& pcm(int index) const;
  int count() const;

  std::mutex& lock() const { return *mu_; }
  // Unlocked and non-throwing: the clip, or null for an index outside the bank.
  const std::vector<int16_t>* find_unlocked(int index) const;

 private:
  std::vector<std::vector<int16_t>> clips_;
  std::unique_ptr<std::mutex> mu_;
};

// The settings of one registered sound.
struct MixerSound {
  std::vector<int> clips;   // bank indices; a sound without clips never starts
  int volume = 80;          // percent
  int priority = 1;         // kept for the callers
  int limit = 5;            // live voices at once; 0 or less: unlimited
  bool interrupt = false;   // at the limit the oldest live voice makes room
  bool global = false;      // distance never silences it below min_volume
  double range = 10.0;      // distance of zero gain; 0 or less: no attenuation
  int min_volume = 50;      // percent, floor of a global sound
  int bus = 0;              // AudioBus
  int vshift = 0;           // volume variation, percent
  int fshift_min = 0;       // playback-rate variation, percent, either order
  int fshift_max = 0;
  bool all = false;         // every body clip in order instead of one at random
  bool attack = false;      // the first attack_count clips are intro clips
  bool decay = false;       // the last decay_count clips are outro clips
  int attack_count = 0;
  int decay_count = 0;
  bool loop = false;
  bool predelay = false;    // silence of delay_min..delay_max ms before each play
  bool ambient = false;     // silence of 33..delay_max ms before each play; wins over predelay
  int delay_min = 0;
  int delay_max = 0;
  bool local = false;       // kept for the callers
  bool shroud = false;      // kept for the callers
};

// A music feed. read is called on the audio thread with the mixer lock held; it writes up to
// `frames` interleaved stereo frames and returns how many.
class MusicSource {
 public:
  virtual ~MusicSource() = default;
  virtual uint64_t read(int16_t* out, uint64_t frames) = 0;
};

class Mixer {
 public:
  struct Voice {
    std::string key;
    int clip = -1;
    size_t pos = 0;
    uint32_t frac = 0;
    uint32_t step = 65536;  // 16.16 fixed point
    int amp = 0;            // volume x gain permille; the render divides by 100000
    int volume = 0;
    int bus = 0;
    int pan = kPanCentre;
    uint32_t handle = 0;
    uint64_t serial = 0;
    std::vector<int> playlist;
    size_t next = 1;
    int loop_clip = -1;     // -1 end, -2 playlist again from loop_start, >= 0 that clip again
    size_t loop_start = 0;
    bool done = false;
    uint64_t delay = 0;     // output samples of silence still to play
    bool predelay = false;
    bool ambient = false;
    int delay_min = 0;
    int delay_max = 0;
  };

  Mixer(const SoundBank& bank, unsigned seed);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Clip indices the bank does not hold are dropped (the render pass must never meet one).
  void register_sound(const std::string& name, MixerSound sound);
  const MixerSound* sound(const std::string& name) const;

  bool play(const std::string& name, double distance);
  bool play_scaled(const std::string& name, double scale);
  unsigned play_at(const std::string& name, double distance, int pan);
  bool update_voice(unsigned handle, double distance, int pan);
  void stop_voice(unsigned handle);
  bool voice_alive(unsigned handle) const;
  bool playing(const std::string& name) const;
  int active_voices() const;
  void stop(const std::string& name);

  // A value outside the three buses sets nothing and reads as gain 0.
  void set_bus_gain(AudioBus bus, int permille);
  int bus_gain(AudioBus bus) const;

  // The old source is released after the lock, so its decoder thread is never joined while
  // the audio thread waits for the mixer.
  void set_music(std::shared_ptr<MusicSource> source);
  std::shared_ptr<MusicSource> music() const;

  static int gain_permille(const MixerSound& sound, double distance);

  // The announcement line. A clip the bank does not hold is ignored.
  void play_eva(int clip);
  void stop_eva();
  bool eva_active() const;
  size_t eva_queued() const;

  // Interleaved stereo, left first; the device callback calls it on the audio thread.
  void render_stereo(int16_t* out, uint64_t frames);
  // Mono, integer arithmetic, hard clip.
  void render(int16_t* out, uint64_t samples);

  // Exposed for tests of the handle counter's wrap.
  void set_next_handle_for_test(uint32_t handle);
  // The live voice with this handle, copied; false when none.
  bool voice_for_test(unsigned handle, Voice& out) const;

 private:
  uint32_t next_rand_();
  int ranged_(int a, int b);
  uint64_t draw_delay_(bool ambient, int lo, int hi);
  void kill_oldest_with_key_(const std::string& name);
  unsigned start_(const std::string& name, double distance, int pan, double scale);
  bool next_sample_(Voice& v, int& sample);
  void retire_();
  void advance_eva_(int& sample, bool& has);
  void mix_voice_(Voice& v, float* acc, uint64_t frames);

  const SoundBank& bank_;
  std::map<std::string, MixerSound> sounds_;
  std::vector<Voice> voices_;
  int eva_clip_ = -1;
  size_t eva_pos_ = 0;
  std::deque<int> eva_queue_;
  uint32_t rng_;
  uint64_t serial_ = 0;
  int bus_gain_[kAudioBusCount] = {1000, 1000, 1000};
  uint32_t next_handle_ = 1;
  std::shared_ptr<MusicSource> music_;
  std::vector<int16_t> music_buf_;
  std::vector<float> mix_buf_;  // the stereo sums of one buffer, grown like music_buf_
  mutable std::recursive_mutex mu_;
};

// The soft clip of the stereo render: untouched up to 0.75 of full scale, then bent by tanh
// toward full scale; rounded half to even.
int16_t soft_clip(float x);

}  // namespace qv7engine
