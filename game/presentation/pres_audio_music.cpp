// In-game music: theme tracks allowed for the local side play one at a time from the theme
// archives, in order, repeated or shuffled, and the jukebox asks for one by name.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/settings.h"
#include "assets/wav.h"
#include "game/assets/game_data_access.h"
#include "game/presentation/pres_audio.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// A track whose length is unknown counts as this long.
constexpr double kTrackFallbackSeconds = 180;
constexpr int kShuffleDraws = 999;

std::string clip_file(const PresAudio::Theme& t) { return to_lower(t.sound) + ".wav"; }

bool score_repeat() { return g_user_settings && g_user_settings->IsScoreRepeat; }
bool score_shuffle() { return g_user_settings && g_user_settings->IsScoreShuffle; }

}  // namespace

// Returns the first theme archive with a usable copy of the track, or null, and records the
// outcome in `available`. The index must be in range; allowed() checks that before calling.
const qv7assets::MixFile* PresAudio::theme_source(int index) {
  Theme& t = themes_[size_t(index)];
  const std::string file = clip_file(t);
  for (const qv7assets::MixFile& mix : theme_mixes_) {
    const qv7assets::MixEntry* e = mix.find(file);
    if (!e || e->size < 12) continue;
    if (t.available < 0) {
      qv7assets::MixEntry head = *e;
      // A shortened copy of the entry reads just the header: RIFF at byte 0 and WAVE at byte 8 are
      // enough to reject a foreign file without loading a whole track. Once `available` is 1 this
      // check is skipped.
      head.size = 12;
      std::vector<uint8_t> bytes;
      try {
        bytes = mix.read(head);
      } catch (const std::exception&) {
        continue;
      }
      const bool riff = std::memcmp(bytes.data(), "RIFF", 4) == 0;
      if (!riff || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) continue;
    }
    t.available = 1;
    return &mix;
  }
  t.available = 0;
  return nullptr;
}

bool PresAudio::allowed(int index) {
  if (index < 0 || index >= int(themes_.size())) return false;
  const Theme& t = themes_[size_t(index)];
  if (!t.normal) return false;
  if (!t.side.empty() && t.side != "-1") {
    // An unknown side name stays -1 and so fails against a side_ of 0, 1 or 2.
    int side = -1;
    if (t.side == "allied" || t.side == "tav") side = 0;
    else if (t.side == "soviet" || t.side == "ulm") side = 1;
    else if (t.side == "thirdside") side = 2;
    if (side != side_) return false;
  }
  // A track already found missing is refused without searching the archives again.
  if (t.available == 0) return false;
  return theme_source(index) != nullptr;
}

void PresAudio::play_track(int index, double now) {
  const auto started = std::chrono::steady_clock::now();
  track_ = index;
  const Theme& t = themes_[size_t(index)];
  track_id_ = t.id;
  const qv7assets::MixFile* archive = theme_source(index);
  const qv7assets::MixEntry* entry = archive ? archive->find(clip_file(t)) : nullptr;

  // The mixer is told to drop the old stream before our own reference goes.
  if (ready()) system_->mixer->set_music(nullptr);
  music_.reset();
  if (archive && entry) {
    if (ready()) {
      // The decoder thread reads through a handle of its own, valid whatever becomes of ours.
      music_ = std::make_shared<MusicStream>(
          [mix = *archive, e = *entry]() { return mix.read(e); });
      system_->mixer->set_music(music_);
      // While music_ exists, music_step waits for the stream to finish and does not read this
      // time.
      track_end_ = now + kTrackFallbackSeconds;
    } else {
      // With no mixer the track is only timed, so the playlist still advances: 2,205,000 frames at
      // 22050 Hz last 100 seconds.
      double length = kTrackFallbackSeconds;
      try {
        qv7assets::WavImaStream stream;
        stream.open(archive->read(*entry));
        if (stream.sample_rate() > 0) length = double(stream.frame_count()) / stream.sample_rate();
      } catch (const std::exception&) {
        length = kTrackFallbackSeconds;
      }
      track_end_ = now + length;
    }
  } else {
    track_end_ = now + kTrackFallbackSeconds;
  }

  std::string source = "none";
  if (archive) {
    if (archive == &theme_mixes_.front()) source = theme_mix_;
    else source = theme_mix_ == "theme.mix" ? "thememd.mix" : "theme.mix";
  }
  const auto took = std::chrono::steady_clock::now() - started;
  const double ms = std::chrono::duration<double, std::milli>(took).count();
  char tail[32];
  std::snprintf(tail, sizeof tail, "%.2f", ms);
  pres_log(log_frame_, "music " + t.id + " sound=" + t.sound + " src=" + source + " setup_ms=" + tail);
}

void PresAudio::music_step(double now) {
  if (!music_on_) return;
  // A jukebox request cuts off the current track and does not pass through allowed().
  if (track_request_ >= 0) {
    const int index = track_request_;
    track_request_ = -1;
    play_track(index, now);
    return;
  }
  const int cur = track_;
  if (cur >= 0) {
    if (music_ ? !music_->finished() : track_end_ > now) return;
  }
  const int n = int(themes_.size());
  if (n == 0) {
    music_on_ = false;
    return;
  }
  int next = 0;
  if (cur >= 0 && (themes_[size_t(cur)].repeat || score_repeat())) {
    next = cur;
  } else if (score_shuffle()) {
    bool accepted = false;
    // The draws are bounded because success is not certain: when the only track is the current
    // one, each draw is refused and entry 0 is taken below.
    for (int draw = 0; draw < kShuffleDraws && !accepted; ++draw) {
      shuffle_seed_ = shuffle_seed_ * 1103515245u + 12345u;
      // The low eight bits are dropped, as they are the least random ones of such a generator.
      const int k = int((shuffle_seed_ >> 8) % uint32_t(n));
      if (k != cur && allowed(k)) {
        next = k;
        accepted = true;
      }
    }
    if (!accepted) {
      shuffle_seed_ = shuffle_seed_ * 1103515245u + 12345u;
      next = 0;
    }
  } else {
    next = 0;
    // With 5 tracks and cur 2 this tries 3, 4, 0, 1, 2, so the current track comes last; with no
    // current track it starts at 0.
    for (int step = 1; step <= n; ++step) {
      const int k = ((cur < 0 ? -1 : cur) + step) % n;
      if (allowed(k)) {
        next = k;
        break;
      }
    }
  }
  // Catches the default 0 when no track was accepted, and a repeated track that is not allowed;
  // music then stays off until music_on_ is set again.
  if (next >= n || !allowed(next)) {
    music_on_ = false;
    return;
  }
  play_track(next, now);
}

// Compares ids without regard to case and leaves the playing to the next music_step. An unknown
// name changes nothing; of several equal ids the last one wins.
void PresAudio::jukebox_play(const std::string& name) {
  const std::string wanted = to_lower(name);
  for (size_t i = 0; i < themes_.size(); ++i) {
    if (to_lower(themes_[i].id) == wanted) {
      music_on_ = true;
      track_request_ = int(i);
    }
  }
}

void PresAudio::music_stop() {
  music_on_ = false;
  if (ready()) system_->mixer->set_music(nullptr);
  music_.reset();
}

}  // namespace qv7engine
