// Announcements: queued, held, de-duplicated, interrupted or dropped by priority, spoken one
// at a time with a busy timer so that lines never overlap.
#include <SDL.h>

#include <cstdio>
#include <exception>

#include "assets/wav.h"
#include "game/assets/game_data_access.h"
#include "game/presentation/pres_audio.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// A line that is spoken is never cut shorter than this; a silent one takes kEvaSilentSeconds.
constexpr double kEvaShortestSeconds = 0.5;
constexpr double kEvaSilentSeconds = 1.5;

}  // namespace

// Routes a request by its definition: an INTERRUPT line empties the queue and starts at once,
// QUEUE, QUEUED_INTERRUPT and critical lines wait in order, and the others compete for the single
// pending slot.
void PresAudio::eva(const std::string& name) {
  const auto it = evas_.find(name);
  if (it == evas_.end()) {
    pres_log(log_frame_, "eva-unknown " + name);
    return;
  }
  const Req req{name, it->second.priority, it->second.type};
  if (req.type == kEvaInterrupt) {
    eva_requests_.clear();
    eva_has_pending_ = false;
    eva_busy_until_ = 0;
    if (ready()) system_->mixer->stop_eva();
    pres_log(log_frame_, "eva-request " + name + " interrupt");
    start(req);
    return;
  }
  if (req.type == kEvaQueue || req.type == kEvaQueuedInterrupt || req.priority == kEvaCritical) {
    // Only the newest queued entry is compared: A, A keeps one, while A, B, A keeps all three.
    if (!eva_requests_.empty() && eva_requests_.back().name == name) {
      pres_log(log_frame_, "eva-request " + name + " dedupe");
      return;
    }
    eva_requests_.push_back(req);
    pres_log(log_frame_, "eva-request " + name + " queued");
  } else {
    // A plain line gives way to the queue and takes the slot only from a lower priority: with a 1
    // pending, another 1 is dropped and a 2 replaces it.
    if (!eva_requests_.empty() || (eva_has_pending_ && eva_pending_.priority >= req.priority)) {
      pres_log(log_frame_, "eva-request " + name + " dropped");
      return;
    }
    eva_pending_ = req;
    eva_has_pending_ = true;
    pres_log(log_frame_, "eva-request " + name + " pending");
  }
  // When nothing is being spoken the line starts without waiting for the next pump, timed from the
  // clock the last pump stored.
  eva_decide();
}

void PresAudio::eva_pump(double now) {
  eva_now_ = now;
  eva_decide();
}

// Starts at most one line per call, and only once the busy time has passed; the queue goes before
// the pending line.
void PresAudio::eva_decide() {
  if (eva_busy_until_ > eva_now_) return;
  if (!eva_requests_.empty()) {
    const Req req = eva_requests_.front();
    eva_requests_.pop_front();
    start(req);
  } else if (eva_has_pending_) {
    eva_has_pending_ = false;
    start(eva_pending_);
  }
}

// The name must be in evas_, since at() throws otherwise; eva() checks this before it stores a
// request.
void PresAudio::start(const Req& req) {
  const EvaDef& def = evas_.at(req.name);
  const size_t side = side_ >= 0 && side_ <= 2 ? size_t(side_) : 0;
  const std::string& file = def.files[side].empty() ? def.files[0] : def.files[side];

  auto rec = eva_clips_.find(file);
  // The record is kept even when no archive had the file, so a missing clip is searched for and
  // logged once.
  if (rec == eva_clips_.end()) {
    ClipRec found;
    bool any = false;
    const std::string entry_name = to_lower(file) + ".wav";
    for (const qv7assets::MixFile& mix : bank_mixes_) {
      const qv7assets::MixEntry* e = mix.find(entry_name);
      if (!e) continue;
      std::vector<int16_t> samples;
      try {
        const std::vector<uint8_t> bytes = mix.read(*e);
        qv7assets::WavInfo info;
        samples = qv7assets::load_wav_ima(bytes.data(), bytes.size(), info);
      } catch (const std::exception&) {
        continue;  // a damaged copy: a later archive may hold a good one
      }
      if (samples.empty()) continue;
      // The length is kept even without a mixer, so a line still holds back the next one.
      found.seconds = double(samples.size()) / kAudioRate;
      found.clip = system_ && system_->mixer ? system_->bank.add(std::move(samples)) : -1;
      any = true;
      break;
    }
    if (!any) SDL_Log("[pres-audio] EVA clip %s unavailable", file.c_str());
    rec = eva_clips_.emplace(file, found).first;
  }

  const double seconds = rec->second.seconds;
  const double t = seconds > 0 ? seconds : kEvaSilentSeconds;
  // At time 10 a 2.4 s clip is busy until 12.4, a 0.2 s one until 10.5 and a missing one until
  // 11.5.
  eva_busy_until_ = eva_now_ + (seconds > 0 && seconds < kEvaShortestSeconds ? kEvaShortestSeconds : t);
  char tail[64];
  std::snprintf(tail, sizeof tail, " clip=%s len=%.2fs", file.c_str(), t);
  pres_log(log_frame_, "eva-play " + req.name + tail);
  if (ready() && rec->second.clip >= 0) system_->mixer->play_eva(rec->second.clip);
}

}  // namespace qv7engine
