// The render side of the mixer: live voices, the announcement line and the music feed mixed
// into output samples. render_stereo runs on the audio thread for every device buffer; it
// holds the mixer lock and then the bank lock for the whole buffer, and never throws.
#include <algorithm>
#include <cmath>

#include "audio/audio_mixer.h"

namespace qv7engine {

namespace {

constexpr double kKnee = 24575.25;      // 0.75 of full scale
constexpr double kHeadroom = 8191.75;   // the remaining 0.25
constexpr uint32_t kUnitStep = 65536;
// A voice that runs through this many empty or used-up clips in one sample has nothing to play.
constexpr int kMaxClipChanges = 4;

}  // namespace

namespace {

// The common case, a value below the knee, without the call and the double arithmetic.
inline int16_t soft_clip_inline(float x) {
  if (std::fabs(x) <= static_cast<float>(kKnee)) return static_cast<int16_t>(std::lrint(x));
  return soft_clip(x);
}

}  // namespace

int16_t soft_clip(float x) {
  double y = x;
  const double a = std::fabs(y);
  if (a > kKnee) {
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
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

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
        const uint32_t acc = v.step + v.frac;
        v.frac = acc & 0xFFFFu;
        v.pos += acc >> 16;
      }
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
      const size_t i = std::min(v.playlist.size() - 1, v.loop_start);
      v.clip = v.playlist[i];
      v.next = i + 1;
      repeat = true;
    } else {
      v.done = true;
      return false;
    }
    if (repeat && (v.predelay || v.ambient)) {
      const uint64_t d = draw_delay_(v.ambient, v.delay_min, v.delay_max);
      if (d > 0) {
        v.delay = d - 1;
        sample = 0;
        return true;
      }
    }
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

// Adds one voice's next `n` frames to the interleaved accumulator. For every frame it does what
// next_sample_ does, a clip run at a time; the additions into each frame happen in the same
// order as a frame-by-frame pass over the voices, so the sums are the same to the bit.
void Mixer::mix_voice_(Voice& v, float* acc, uint64_t n) {
  const float amp = static_cast<float>(v.amp) / 100000.0f;
  const float bus = static_cast<float>(bus_gain_[v.bus]) / 1000.0f;
  const float to_left = std::min(static_cast<float>(kPanRight - v.pan) / 8192.0f, 1.0f);
  const float to_right = std::min(static_cast<float>(v.pan) / 8192.0f, 1.0f);
  auto add = [&](uint64_t i, int sample) {
    const float value = static_cast<float>(sample) * amp * bus;
    acc[2 * i] += value * to_left;
    acc[2 * i + 1] += value * to_right;
  };
  uint64_t i = 0;
  while (i < n && !v.done) {
    if (v.delay > 0) {
      // Silence adds nothing.
      const uint64_t k = std::min(v.delay, n - i);
      v.delay -= k;
      i += k;
      continue;
    }
    const std::vector<int16_t>* clip = bank_.find_unlocked(v.clip);
    const size_t len = clip ? clip->size() : 0;
    if (v.pos < len) {
      const int16_t* src = clip->data();
      if (v.step == kUnitStep) {
        const uint64_t k = std::min<uint64_t>(len - v.pos, n - i);
        for (uint64_t j = 0; j < k; ++j) add(i + j, src[v.pos + j]);
        v.pos += static_cast<size_t>(k);
        i += k;
      } else {
        while (i < n && v.pos < len) {
          add(i, src[v.pos]);
          const uint32_t acc_step = v.step + v.frac;
          v.frac = acc_step & 0xFFFFu;
          v.pos += acc_step >> 16;
          ++i;
        }
      }
      if (v.pos >= len && v.next >= v.playlist.size() && v.loop_clip == -1) v.done = true;
      continue;
    }
    int sample = 0;
    if (next_sample_(v, sample)) add(i, sample);
    ++i;
  }
}

void Mixer::render_stereo(int16_t* out, uint64_t frames) {
  std::lock_guard<std::recursive_mutex> lock(mu_);
  std::lock_guard<std::mutex> bank_lock(bank_.lock());
  uint64_t got = 0;
  if (music_) {
    if (music_buf_.size() < frames * 2) music_buf_.resize(frames * 2);
    got = std::min(music_->read(music_buf_.data(), frames), frames);
  }
  if (mix_buf_.size() < frames * 2) mix_buf_.resize(frames * 2);
  float* acc = mix_buf_.data();
  std::fill(acc, acc + frames * 2, 0.0f);
  // Repeat delays are drawn from the mixer's one generator as the voices reach them; a voice
  // at a time would change the order of those draws, so voices that can draw are mixed a frame
  // at a time with the rest.
  const bool draws = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) {
    return !v.done && (v.predelay || v.ambient) && v.loop_clip != -1;
  });
  if (draws) {
    for (uint64_t i = 0; i < frames; ++i) {
      for (Voice& v : voices_) mix_voice_(v, acc + 2 * i, 1);
    }
  } else {
    for (Voice& v : voices_) mix_voice_(v, acc, frames);
  }

  const float eva_gain = static_cast<float>(bus_gain_[static_cast<int>(AudioBus::Voice)]) / 1000.0f;
  const float music_gain = static_cast<float>(bus_gain_[static_cast<int>(AudioBus::Music)]) / 1000.0f;
  for (uint64_t i = 0; i < frames; ++i) {
    float left = acc[2 * i];
    float right = acc[2 * i + 1];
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
    out[2 * i] = soft_clip_inline(left);
    out[2 * i + 1] = soft_clip_inline(right);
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
      int64_t m = (static_cast<int64_t>(music_buf_[2 * i]) + music_buf_[2 * i + 1]) / 2;
      if (music_gain != 1000) m = m * music_gain / 1000;
      sum += m;
    }
    out[i] = static_cast<int16_t>(std::clamp<int64_t>(sum, -32768, 32767));
  }
  retire_();
}

}  // namespace qv7engine
