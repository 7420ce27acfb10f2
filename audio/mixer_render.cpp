// The render side of the mixer: live voices, the announcement line and the music feed mixed
// into output samples. render_stereo runs on the audio thread for every device buffer; it
// holds the mixer lock and then the bank lock for the whole buffer, and never throws.
#include <algorithm>
#include <cmath>

#include "audio/audio_mixer.h"

namespace qv7engine {

namespace {

// Knee and headroom add up to 32767, the limit the bent curve approaches.
constexpr double kKnee = 24575.25;      // 0.75 of full scale
constexpr double kHeadroom = 8191.75;   // the remaining 0.25
constexpr uint32_t kUnitStep = 65536;
// A voice that runs through this many empty or used-up clips in one sample has nothing to play.
constexpr int kMaxClipChanges = 4;

}  // namespace

int16_t soft_clip(float x) {
  double y = x;
  const double a = std::fabs(y);
  if (a > kKnee) {
    // The slope of tanh is 1 at zero, so the curve joins the straight part without a corner. An
    // input of 32767 lies one headroom above the knee and comes out near 30814.
    const double bent = kKnee + kHeadroom * std::tanh((a - kKnee) / kHeadroom);
    y = x < 0 ? -bent : bent;
  }
  y = std::clamp(y, -32768.0, 32767.0);
  return static_cast<int16_t>(std::nearbyint(y));
}

void Mixer::play_eva(int clip) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  {
    // A clip the bank does not hold would reach the audio thread; refuse it here.
    std::lock_guard<std::mutex> bank_lock(bank_.lock());
    // The inner scope drops the bank lock right after the check. The index stays good afterwards
    // because clips are only appended.
    if (!bank_.find_unlocked(clip)) return;
  }
  if (eva_clip_ == -1) {
    eva_clip_ = clip;
    eva_pos_ = 0;
  } else {
    eva_queue_.push_back(clip);
  }
}

void Mixer::stop_eva() {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  eva_clip_ = -1;
  eva_pos_ = 0;
  eva_queue_.clear();
}

bool Mixer::eva_active() const {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return eva_clip_ != -1;
}

size_t Mixer::eva_queued() const {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  return eva_queue_.size();
}

void Mixer::retire_() {
  // Rendering only marks voices done; erasing them inside its loop would invalidate the iteration
  // over voices_.
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

// Produces one output sample and advances the voice. False means it has nothing to play and is
// done. Reads the bank without locking, so the caller must hold the bank lock.
bool Mixer::next_sample_(Voice& v, int& sample) {
  if (v.delay > 0) {
    if (v.done) return false;
    --v.delay;
    sample = 0;
    return true;
  }
  if (v.done) return false;
  int changes = 0;
  for (;;) {
    const std::vector<int16_t>* clip = bank_.find_unlocked(v.clip);
    const size_t len = clip ? clip->size() : 0;
    if (v.pos < len) {
      sample = (*clip)[v.pos];
      if (v.step == kUnitStep) {
        ++v.pos;
      } else {
        // The upper 16 bits move the position and the lower 16 carry over. With step 98304 (1.5)
        // and frac 0, pos moves by 1 and frac becomes 32768; the next call sums to 131072, moves
        // by 2 and leaves 0.
        const uint32_t acc = v.step + v.frac;
        v.frac = acc & 0xFFFFu;
        v.pos += acc >> 16;
      }
      // Marked along with the last sample, so the voice is retired after this buffer instead of
      // lingering into the next.
      if (v.pos >= len && v.next >= v.playlist.size() && v.loop_clip == -1) v.done = true;
      return true;
    }
    v.pos = 0;
    v.frac = 0;
    bool repeat = false;
    if (v.next < v.playlist.size()) {
      v.clip = v.playlist[v.next];
      ++v.next;
    } else if (v.loop_clip >= 0) {
      v.clip = v.loop_clip;
      repeat = true;
    } else if (v.loop_clip == -2 && !v.playlist.empty()) {
      // A loop start past the end falls back to the last entry: 5 in a playlist of three gives
      // index 2.
      const size_t i = std::min(v.playlist.size() - 1, v.loop_start);
      v.clip = v.playlist[i];
      v.next = i + 1;
      repeat = true;
    } else {
      v.done = true;
      return false;
    }
    // Only a repeat draws a new pause; moving on through the playlist runs from clip to clip
    // without one.
    if (repeat && (v.predelay || v.ambient)) {
      const uint64_t d = draw_delay_(v.ambient, v.delay_min, v.delay_max);
      if (d > 0) {
        // This call already delivers the first silent sample, so a delay of 3 leaves 2 to count
        // down.
        v.delay = d - 1;
        sample = 0;
        return true;
      }
    }
    // Without this bound a looping empty clip would spin here forever with both locks held.
    if (++changes >= kMaxClipChanges) {
      v.done = true;
      return false;
    }
  }
}

void Mixer::advance_eva_(int& sample, bool& has) {
  has = false;
  if (eva_clip_ == -1) return;
  const std::vector<int16_t>* clip = bank_.find_unlocked(eva_clip_);
  const size_t len = clip ? clip->size() : 0;
  if (eva_pos_ < len) {
    sample = (*clip)[eva_pos_];
    ++eva_pos_;
    has = true;
  }
  // The move to the next clip happens in the call that takes the last sample, so queued clips
  // follow without a gap. An empty clip costs one sample with no announcement.
  if (eva_pos_ >= len) {
    if (eva_queue_.empty()) {
      eva_clip_ = -1;
    } else {
      eva_clip_ = eva_queue_.front();
      eva_queue_.pop_front();
    }
    eva_pos_ = 0;
  }
}

void Mixer::render_stereo(int16_t* out, uint64_t frames) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  std::lock_guard<std::mutex> bank_lock(bank_.lock());
  uint64_t got = 0;
  if (music_) {
    if (music_buf_.size() < frames * 2) music_buf_.resize(frames * 2);
    // The cap keeps a source that reports more frames than asked from causing reads past the
    // buffer.
    got = std::min(music_->read(music_buf_.data(), frames), frames);
  }
  float bus[3];
  for (int b = 0; b < 3; ++b) bus[b] = static_cast<float>(bus_gain_[b]) / 1000.0f;
  const float eva_gain = static_cast<float>(bus_gain_[static_cast<int>(AudioBus::Voice)]) / 1000.0f;
  const float music_gain = static_cast<float>(bus_gain_[static_cast<int>(AudioBus::Music)]) / 1000.0f;
  for (uint64_t i = 0; i < frames; ++i) {
    float left = 0.0f;
    float right = 0.0f;
    for (Voice& v : voices_) {
      int s = 0;
      if (!next_sample_(v, s)) continue;
      // Volume 80 at gain 1000 permille gives an amp of 80000, a factor of 0.8.
      const float value = static_cast<float>(s) * (static_cast<float>(v.amp) / 100000.0f) * bus[v.bus];
      // Panning only lowers the far side. The centre gives 1 on both; pan 4096 gives 1.5 capped to
      // 1 on the left and 0.5 on the right.
      const float to_left = std::min(static_cast<float>(kPanRight - v.pan) / 8192.0f, 1.0f);
      const float to_right = std::min(static_cast<float>(v.pan) / 8192.0f, 1.0f);
      left += value * to_left;
      right += value * to_right;
    }
    int e = 0;
    bool has_eva = false;
    advance_eva_(e, has_eva);
    if (has_eva) {
      const float ev = static_cast<float>(e) * eva_gain;
      left += ev;
      right += ev;
    }
    if (i < got) {
      left += static_cast<float>(music_buf_[2 * i]) * music_gain;
      right += static_cast<float>(music_buf_[2 * i + 1]) * music_gain;
    }
    out[2 * i] = soft_clip(left);
    out[2 * i + 1] = soft_clip(right);
  }
  retire_();
}

void Mixer::render(int16_t* out, uint64_t samples) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  std::lock_guard<std::mutex> bank_lock(bank_.lock());
  uint64_t got = 0;
  if (music_) {
    if (music_buf_.size() < samples * 2) music_buf_.resize(samples * 2);
    got = std::min(music_->read(music_buf_.data(), samples), samples);
  }
  const int voice_gain = bus_gain_[static_cast<int>(AudioBus::Voice)];
  const int music_gain = bus_gain_[static_cast<int>(AudioBus::Music)];
  for (uint64_t i = 0; i < samples; ++i) {
    int64_t sum = 0;
    for (Voice& v : voices_) {
      int s = 0;
      if (!next_sample_(v, s)) continue;
      // Widened first because a full-scale sample times an amp of 100000 exceeds 32 bits. Pan has
      // no effect in mono.
      int64_t c = static_cast<int64_t>(s) * v.amp / 100000;
      const int gain = bus_gain_[v.bus];
      if (gain != 1000) c = c * gain / 1000;
      sum += c;
    }
    int e = 0;
    bool has_eva = false;
    advance_eva_(e, has_eva);
    if (has_eva) sum += voice_gain != 1000 ? static_cast<int64_t>(e) * voice_gain / 1000 : e;
    if (i < got) {
      // Folds the stereo feed to mono by averaging left and right.
      int64_t m = (static_cast<int64_t>(music_buf_[2 * i]) + music_buf_[2 * i + 1]) / 2;
      if (music_gain != 1000) m = m * music_gain / 1000;
      sum += m;
    }
    // The sum stays 64-bit until here, so loud voices can cancel each other before clipping.
    out[i] = static_cast<int16_t>(std::clamp<int64_t>(sum, -32768, 32767));
  }
  retire_();
}

}  // namespace qv7engine
