// Music feeds. A MusicStream decodes its track block by block on a thread of its own and keeps
// about two seconds ahead of the audio thread in a ring; the audio thread only copies out of
// it. The decoder never takes the mixer's or the bank's lock.
#include "audio/music_stream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "assets/wav.h"
#include "engine/world/om.h"

namespace qv7engine {

namespace {

// Linear interpolation from the track's rate to the output rate. `src` holds interleaved
// stereo frames not yet used; `p` is the read position in its frames. The frames passed over
// are removed from `src`.
void resample(std::vector<int16_t>& src, double& p, double step, bool done, std::vector<int16_t>& out) {
  const size_t frames = src.size() / 2;
  while (done ? p < static_cast<double>(frames) : p + 1 < static_cast<double>(frames)) {
    const size_t i0 = static_cast<size_t>(om::ftol(p));
    const size_t i1 = std::min(i0 + 1, frames - 1);
    const double t = p - static_cast<double>(i0);
    for (size_t c = 0; c < 2; ++c) {
      const double a = src[2 * i0 + c];
      const double b = src[2 * i1 + c];
      out.push_back(static_cast<int16_t>(om::ftol(a + (b - a) * t)));
    }
    p += step;
  }
  const size_t used = std::min(static_cast<size_t>(om::ftol(p)), frames);
  src.erase(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(used * 2));
  p -= static_cast<double>(used);
}

}  // namespace

MusicStream::MusicStream(Loader loader) : ring_(kMusicRingSamples, 0) {
  thread_ = std::thread([this, l = std::move(loader)]() mutable { run(std::move(l)); });
}

MusicStream::~MusicStream() {
  stop_ = true;
  // Taking the lock once orders the flag before a decoder that is about to wait for room.
  { std::lock_guard<std::mutex> lock(mu_); }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint64_t MusicStream::read(int16_t* out, uint64_t frames) {
  uint64_t n = 0;
  {
    std::lock_guard<std::mutex> lock(mu_);
    n = std::min<uint64_t>(frames, count_ / 2);
    const size_t samples = static_cast<size_t>(n * 2);
    const size_t first = std::min(samples, ring_.size() - read_pos_);
    std::memcpy(out, ring_.data() + read_pos_, first * sizeof(int16_t));
    std::memcpy(out + first, ring_.data(), (samples - first) * sizeof(int16_t));
    read_pos_ = (read_pos_ + samples) % ring_.size();
    count_ -= samples;
  }
  cv_.notify_all();
  return n;
}

bool MusicStream::finished() const {
  std::lock_guard<std::mutex> lock(mu_);
  return failed_ || (eof_ && count_ == 0);
}

bool MusicStream::wait_ready(int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> lock(mu_);
  cv_.wait_until(lock, deadline, [this] { return ready_ || failed_; });
  return ready_ && !failed_;
}

bool MusicStream::wait_decoded(int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_until(lock, deadline, [this] { return eof_ || count_ == ring_.size(); });
}

void MusicStream::run(Loader loader) {
  std::vector<int16_t> src;
  std::vector<int16_t> out;
  std::vector<int16_t> block;
  try {
    if (!loader) throw std::runtime_error("music: no loader");
    qv7assets::WavImaStream wav;
    wav.open(loader());
    const int rate = wav.sample_rate() > 0 ? wav.sample_rate() : kAudioRate;
    if (rate < kMusicMinRate) throw std::runtime_error("music: sample rate below the format's lowest");
    const bool mono = wav.channels() == 1;
    {
      std::lock_guard<std::mutex> lock(mu_);
      ready_ = true;
    }
    cv_.notify_all();

    const double step = rate / static_cast<double>(kAudioRate);
    double p = 0.0;
    bool done = false;
    while (!stop_) {
      if (!done) {
        done = !wav.next_block(block);
        if (mono) {
          for (const int16_t s : block) {
            src.push_back(s);
            src.push_back(s);
          }
        } else {
          src.insert(src.end(), block.begin(), block.end());
        }
      }
      out.clear();
      if (step == 1.0) {
        out.swap(src);
      } else {
        resample(src, p, step, done, out);
      }

      size_t written = 0;
      {
        std::unique_lock<std::mutex> lock(mu_);
        while (written < out.size()) {
          if (count_ == ring_.size()) {
            cv_.notify_all();  // a waiter for a full ring
            cv_.wait(lock, [this] { return count_ < ring_.size() || stop_; });
          }
          if (stop_) break;
          const size_t n = std::min(ring_.size() - count_, out.size() - written);
          const size_t at = (read_pos_ + count_) % ring_.size();
          const size_t first = std::min(n, ring_.size() - at);
          std::memcpy(ring_.data() + at, out.data() + written, first * sizeof(int16_t));
          std::memcpy(ring_.data(), out.data() + written + first, (n - first) * sizeof(int16_t));
          count_ += n;
          written += n;
        }
      }
      if (stop_) break;
      if (!done) continue;
      // Less than two frames left over cannot be interpolated any further.
      if (src.empty() || (step != 1.0 && src.size() <= 3)) break;
    }
  } catch (...) {
    failed_ = true;
  }
  src = {};
  out = {};
  block = {};
  {
    std::lock_guard<std::mutex> lock(mu_);
    eof_ = true;
  }
  cv_.notify_all();
}

uint64_t PcmMusic::read(int16_t* out, uint64_t frames) {
  std::lock_guard<std::mutex> lock(mu_);
  const uint64_t n = std::min<uint64_t>(frames, (pcm_.size() - pos_) / 2);
  std::memcpy(out, pcm_.data() + pos_, static_cast<size_t>(n * 2) * sizeof(int16_t));
  pos_ += static_cast<size_t>(n * 2);
  return n;
}

}  // namespace qv7engine
