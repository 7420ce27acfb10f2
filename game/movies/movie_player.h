// Plays one movie at a time inside any scene: the picture at the movie's frame rate through a
// decode-ahead worker, letterboxed into the logical canvas, and the whole sound track decoded
// up front and handed to the mixer as its music for the length of the movie. The music that
// played before comes back when the movie ends, is skipped or the player goes.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/movies/bink_async.h"
#include "game/movies/movie_file.h"

namespace qv7engine {

class Mixer;
class MusicSource;

// The mixer that movie sound goes through; null plays movies silently. The owners set it
// before they start a movie.
extern Mixer* g_movie_mixer;

// Where a width x height picture goes, fitted and centred in a canvas of cw x ch.
SDL_Rect movie_letterbox(int cw, int ch, int width, int height);

class MoviePlayer {
 public:
  MoviePlayer() = default;
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // Opens the movie and starts it; false (nothing plays) when it is missing or its first frame
  // does not decode.
  bool start(const std::string& name);
  // Advances the picture by dt seconds; the first call after the end gives the music back.
  void update(double dt);
  // Clears the target to black and draws the current picture.
  void render(SDL_Renderer* r);
  // Ends the current movie at once and gives the music back (a key or a click skipped it).
  void skip();
  // Gives the mixer the music saved when the movie's sound went in, if that is still out.
  void restore_music();

  // A movie is open and its current frame lies inside it.
  bool playing() const { return file_.video && frame_ >= 0 && frame_ < file_.bink->frames; }

  int frame() const { return frame_; }
  double elapsed() const { return elapsed_; }
  double frame_time() const { return frame_time_; }
  size_t audio_frames() const { return audio_frames_; }
  bool audio_on() const { return audio_on_; }
  const MovieFile& file() const { return file_; }
  BinkAsync* async() const { return async_.get(); }
  int uploaded() const { return uploaded_; }

 private:
  void stop_worker();
  void stop_failed(int frames);

  MovieFile file_;
  std::unique_ptr<BinkAsync> async_;
  std::vector<uint8_t> rgba_;
  int frame_ = -1;
  int uploaded_ = -1;
  double elapsed_ = 0.0;
  double frame_time_ = 1.0 / 15;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0, texture_h_ = 0;
  size_t audio_frames_ = 0;
  std::shared_ptr<MusicSource> saved_music_;
  bool audio_on_ = false;
};

}  // namespace qv7engine
