#include "game/movies/movie_player.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "assets/bink_audio.h"
#include "audio/audio_mixer.h"
#include "audio/music_stream.h"
#include "render/pres_log.h"

namespace qv7engine {

Mixer* g_movie_mixer = nullptr;

SDL_Rect movie_letterbox(int cw, int ch, int width, int height) {
  if (cw < 1 || ch < 1) {
    cw = 1280;
    ch = 720;
  }
  if (width < 1 || height < 1) return SDL_Rect{0, 0, 0, 0};
  const double s = std::min(static_cast<double>(ch) / height, static_cast<double>(cw) / width);
  return SDL_Rect{static_cast<int>((cw - width * s) / 2), static_cast<int>((ch - height * s) / 2),
                  static_cast<int>(width * s), static_cast<int>(height * s)};
}

MoviePlayer::~MoviePlayer() {
  restore_music();
  stop_worker();
  if (texture_) SDL_DestroyTexture(texture_);
}

void MoviePlayer::stop_worker() {
  // The worker reads the decoder: it stops before the movie it decodes is closed.
  if (async_) async_->shutdown();
  async_.reset();
}

void MoviePlayer::restore_music() {
  if (audio_on_ && g_movie_mixer) g_movie_mixer->set_music(saved_music_);
  audio_on_ = false;
  saved_music_.reset();
}

void MoviePlayer::skip() {
  frame_ = file_.video ? file_.bink->frames : -1;
  restore_music();
}

bool MoviePlayer::start(const std::string& name) {
  stop_worker();
  file_ = MovieFile{};
  elapsed_ = 0.0;
  frame_ = uploaded_ = -1;
  if (!find_movie(name, file_)) {
    SDL_Log("[pres] movie %s unavailable (skipped)", name.c_str());
    pres_log(0, "movie " + name + " unavailable");
    // A file that is there but cannot be shown says why, under its own name.
    movie_log_refused(name, file_.refused);
    return false;
  }
  const qv7assets::BinkFile& bink = *file_.bink;
  frame_time_ = qv7assets::bink_frame_seconds(bink.fps_num, bink.fps_den);
  try {
    file_.video->decode_frame(0);
  } catch (const std::exception& e) {
    SDL_Log("[pres] movie %s undecodable: %s: %s", name.c_str(), file_.source.c_str(), e.what());
    pres_log(0, "movie " + name + " undecodable (" + e.what() + ")");
    file_ = MovieFile{};
    return false;
  }
  frame_ = 0;
  // A texture made for a movie of another size would be read past by the next upload.
  if (texture_ && (texture_w_ != bink.width || texture_h_ != bink.height)) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  async_ = std::make_unique<BinkAsync>(file_.video.get(), bink.frames);
  async_->blocking = g_pres_play_log;
  async_->want(0);
  pres_log(0, "movie " + name + " playing from " + file_.source);

  audio_frames_ = 0;
  std::string refused;
  std::vector<int16_t> pcm = qv7assets::bink_sound_22050_stereo(bink, &refused);
  if (!refused.empty()) pres_log(0, "movie " + name + " " + refused);
  if (pcm.empty()) return true;
  audio_frames_ = pcm.size() / 2;
  pres_log(0, "movie " + name + " audio frames=" + std::to_string(audio_frames_));
  if (!g_movie_mixer) return true;
  // A movie started while another's sound plays (the next of a list) keeps the music that
  // was saved first, so that the music of before the list is the one that comes back.
  if (!audio_on_) saved_music_ = g_movie_mixer->music();
  g_movie_mixer->set_music(std::make_shared<PcmMusic>(std::move(pcm)));
  audio_on_ = true;
  return true;
}

void MoviePlayer::update(double dt) {
  if (!playing()) {
    restore_music();
    return;
  }
  const int frames = file_.bink->frames;
  auto worker_failed = [this] {
    if (!async_) return false;
    std::lock_guard<std::mutex> lock(async_->mu);
    return async_->failed;
  };
  if (worker_failed()) {
    stop_failed(frames);
    restore_music();
    return;
  }
  elapsed_ += dt;
  if (elapsed_ >= frame_time_) {
    while (frame_ < frames && elapsed_ >= frame_time_) {
      elapsed_ -= frame_time_;
      ++frame_;
    }
    if (frame_ < frames && async_) async_->want(frame_);
  }
  if (worker_failed()) stop_failed(frames);
}

// The worker could not decode a frame: the movie ends there, and the log says why.
void MoviePlayer::stop_failed(int frames) {
  std::string why;
  {
    std::lock_guard<std::mutex> lock(async_->mu);
    why = async_->error;
  }
  SDL_Log("[pres] movie %s stopped: %s: %s", file_.name.c_str(), file_.source.c_str(), why.c_str());
  pres_log(0, "movie " + file_.name + " stopped (" + why + ")");
  frame_ = frames;
}

void MoviePlayer::render(SDL_Renderer* r) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (!playing()) return;
  const int w = file_.bink->width, h = file_.bink->height;
  if (!texture_) {
    texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return;
    texture_w_ = w;
    texture_h_ = h;
    uploaded_ = -1;
  }
  if (async_) {
    int ready = -1;
    {
      std::lock_guard<std::mutex> lock(async_->mu);
      ready = async_->ready;
      if (ready >= 0 && ready != uploaded_) rgba_ = async_->back;
    }
    if (ready >= 0 && ready != uploaded_) {
      // A picture of another size is left out, not retried: the texture keeps the last one.
      if (rgba_.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        SDL_UpdateTexture(texture_, nullptr, rgba_.data(), w * 4);
      uploaded_ = ready;
    }
  }
  // Until the first picture is in, the texture holds nothing worth showing: the frame stays black.
  if (uploaded_ < 0) return;
  int cw = 0, ch = 0;
  SDL_RenderGetLogicalSize(r, &cw, &ch);
  const SDL_Rect dst = movie_letterbox(cw, ch, w, h);
  SDL_RenderCopy(r, texture_, nullptr, &dst);
}

}  // namespace qv7engine
