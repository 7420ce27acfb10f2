// Music feeds for the mixer: a track streamed from an IMA-ADPCM WAV by a decoder thread of its
// own, and a piece already decoded in memory.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_mixer.h"

namespace qv7engine {

// Just over two seconds of stereo at the output rate.
inline constexpr size_t kMusicRingSamples = 88202;

// The lowest rate a track may have, the lowest the WAV players of the format handle. Resampling
// a slower track up to the output rate would multiply it (a 1 Hz block turns into 22050 times
// its frames), so such a track fails like a damaged one.
inline constexpr int kMusicMinRate = 8000;

class MusicStream : public MusicSource {
 public:
  using Loader = std::function<std::vector<uint8_t>()>;

  // Starts decoding at once on a thread of its own; the loader runs on that thread. A track
  // whose rate is 0 or less plays at the output rate; one above 0 but below kMusicMinRate fails.
  explicit MusicStream(Loader loader);
  ~MusicStream() override;
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  uint64_t read(int16_t* out, uint64_t frames) override;
  // Failed, or decoded to the end and drained.
  bool finished() const;
  // Waits until the header is read; false when the stream failed or the time ran out.
  bool wait_ready(int milliseconds);
  // Waits until the track is decoded to its end or the ring is full, so that what a reader
  // takes next no longer depends on the decoder thread's pace; false when the time ran out.
  bool wait_decoded(int milliseconds);

 private:
  void run(Loader loader);

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::vector<int16_t> ring_;
  size_t read_pos_ = 0;
  size_t count_ = 0;  // samples, not frames
  bool eof_ = false;
  bool ready_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

// A whole piece of interleaved stereo at the output rate; plays once.
class PcmMusic : public MusicSource {
 public:
  explicit PcmMusic(std::vector<int16_t> pcm) : pcm_(std::move(pcm)) {}
  uint64_t read(int16_t* out, uint64_t frames) override;

 private:
  std::vector<int16_t> pcm_;
  size_t pos_ = 0;
  std::mutex mu_;
};

}  // namespace qv7engine
