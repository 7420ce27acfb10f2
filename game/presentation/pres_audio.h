// The in-game front of the audio system: turns the sound, announcement and theme names of the
// game's INI files into clips in the shared bank and requests to the mixer. One per match,
// owned by the presentation; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/audio_bag.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/sounds.h"
#include "audio/music_stream.h"
#include "game/presentation/audio_system.h"

namespace qv7engine {

struct EvaDef {
  std::array<std::string, 3> files;  // by side: Allied, Russian, Drem
  int priority = 1;                  // LOW 0, NORMAL 1, IMPORTANT 2, CRITICAL 3
  int type = 0;                      // STANDARD 0, QUEUE 1, INTERRUPT 2, QUEUED_INTERRUPT 3
};

inline constexpr int kEvaCritical = 3;
inline constexpr int kEvaStandard = 0;
inline constexpr int kEvaQueue = 1;
inline constexpr int kEvaInterrupt = 2;
inline constexpr int kEvaQueuedInterrupt = 3;

class PresAudio {
 public:
  struct Bank {
    qv7assets::AudioIdx index;   // empty when the archive has none
    std::vector<uint8_t> bag;    // empty when absent
  };
  struct Shot {
    uint32_t handle = 0;
    double x = 0, y = 0;         // map position in cells
    std::string sound;
  };
  struct Req {
    std::string name;
    int priority = 1;
    int type = 0;
  };
  struct ClipRec {
    int clip = -1;               // bank index; -1 missing or no mixer
    double seconds = 0;
  };
  struct Theme {
    std::string id, sound, side, name;
    bool normal = true;
    bool repeat = false;
    int scenario = 0;
    int available = -1;          // -1 not looked up, 0 clip missing, 1 found
  };

  PresAudio() = default;
  PresAudio(const PresAudio&) = delete;
  PresAudio& operator=(const PresAudio&) = delete;
  ~PresAudio();

  // Set-up from the game folder (`data_dir` ends in a separator). Every file is optional; the
  // banks and theme archives are opened only when `load_banks`.
  void open(const std::string& data_dir, AudioSystem* system, bool load_banks);
  // Announcement definitions of another EVA INI for names not known yet.
  void add_eva_fallback(const qv7assets::Ini& ini);
  // Registers the named sound with the mixer on its first use.
  void ensure_sound(const std::string& name);

  // Sound requests; `why` goes into the trace line.
  void play(const std::string& name, const std::string& why);
  void play_scaled(const std::string& name, double scale, const std::string& why);
  void play_at(const std::string& name, double x, double y, const std::string& why);
  // Distance (tile widths) and pan of a map position for a sound; false when it is hidden.
  bool place(const std::string& name, double x, double y, double& distance, int& pan) const;
  uint32_t loop_at(const std::string& name, double x, double y);
  bool update_loop(uint32_t handle, double x, double y);
  void stop_loop(uint32_t handle);
  // Per frame, after the view members are set: positional one-shots follow the view.
  void refresh_shots();

  // Announcements.
  void eva(const std::string& name);
  void start(const Req& req);
  // Per frame with the presentation clock.
  void eva_pump(double now);

  // Music.
  const qv7assets::MixFile* theme_source(int index);
  bool allowed(int index);
  void play_track(int index, double now);
  void jukebox_play(const std::string& name);
  void music_stop();
  // Per frame with the presentation clock.
  void music_step(double now);

  AudioSystem* system_ = nullptr;
  std::unique_ptr<qv7assets::Ini> sound_ini_;
  std::unique_ptr<qv7assets::Sounds> sounds_;
  std::vector<Bank> banks_;
  std::vector<qv7assets::MixFile> bank_mixes_;
  std::vector<qv7assets::MixFile> theme_mixes_;
  std::string theme_mix_ = "theme.mix";
  std::shared_ptr<MusicStream> music_;
  uint32_t shuffle_seed_ = 8272401;
  std::vector<Shot> shots_;
  std::map<uint32_t, std::string> loops_;
  std::function<bool(int, int)> audible_;
  int view_x_ = 0, view_y_ = 0, view_w_ = 0, view_h_ = 0;
  std::set<std::string> registered_;
  std::map<std::string, bool> loop_cache_;
  std::map<std::string, EvaDef> evas_;
  std::map<std::string, ClipRec> eva_clips_;
  std::deque<Req> eva_requests_;
  Req eva_pending_;
  bool eva_has_pending_ = false;
  double eva_busy_until_ = 0;
  double eva_now_ = 0;
  int side_ = 0;
  int log_frame_ = 0;
  std::vector<Theme> themes_;
  int track_ = -1;
  int track_request_ = -1;
  bool music_on_ = false;
  double track_end_ = 0;
  std::string track_id_;

  // The bundle is open with a mixer.
  bool ready() const;

 private:
  void eva_walk(const qv7assets::Ini& ini, bool fallback);
  void theme_walk(const qv7assets::Ini& ini);
  void eva_decide();
  // Distance and pan of a position, steps 4 to 8 of the placement.
  void locate(double x, double y, bool local, double& distance, int& pan) const;
};

// A bank clip as the mixer plays it: mono (frames averaged) at the output rate (linear
// interpolation). `rate` 0 or below leaves the rate as it is.
std::vector<int16_t> pres_mixer_pcm(std::vector<int16_t> samples, int rate, int channels);

}  // namespace qv7engine
