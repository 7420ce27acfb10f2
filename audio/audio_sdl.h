// The one SDL audio device of the program, shared by every audio bundle alive at the same
// time: each bundle holds an AudioOutput handle; the first open opens the device and the last
// close shuts it. The device renders whichever mixer was pumped last.
#pragma once

#include <atomic>
#include <cstdint>

namespace qv7engine {

class Mixer;

inline constexpr int kAudioBufferFrames = 2048;

class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput() { close(); }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open();
  // Publishes the mixer to the device callback from its next buffer on. Nothing on a closed
  // handle.
  void pump(Mixer& mixer);
  // Withdraws this handle's mixer; once it returns no callback uses it.
  void detach();
  // Withdraws the mixer and closes the handle; the last handle closes the device.
  void close();

  // Whether this handle holds the device open.
  bool is_open() const { return device_ != 0; }

  static void set_paused(bool paused);
  static int open_device_count();
  static int handle_count();
  // 0..1 of the output level, for a window out of focus.
  static void set_focus_gain(float gain);
  static float focus_gain();
  // The raw 0..256 gain the callback applies.
  static int focus_gain_raw();

  static void callback(void* user, uint8_t* stream, int len);

 private:
  uint32_t device_ = 0;
  std::atomic<Mixer*> mixer_{nullptr};
};

}  // namespace qv7engine
