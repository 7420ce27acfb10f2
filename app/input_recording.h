#pragma once
// Input recordings: the raw input of a session, frame by frame, as text, so that a session can be
// played again exactly (a bug report, a test). The file starts "QV7REC 1 ", then one line per
// event:
//   <frame> <kind> <x> <y> <button> <flags> <time> <key> <vk> <dx> <dy> <x0> <y0> <text>
// (flags: 1 Shift, 2 Ctrl, 4 Alt, 8 touch, 16 long press, 32 back key; key: a named key, 0 to 9;
// vk: a virtual-key code, 0 to 255; text: the UTF-8 bytes in hexadecimal, "-" when empty), and ends with "end <frames>", the number of frames recorded.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/event_source.h"

namespace qv7engine {

inline constexpr std::string_view kInputRecordingMagic = "QV7REC 1 ";
// A recording of hours of input is a few MiB; a larger file is not one of ours.
inline constexpr size_t kMaxInputRecordingBytes = size_t{64} << 20;

struct RecordedEvent {
  uint32_t frame = 0;
  InputEvent ev;
};

struct InputRecording {
  std::vector<RecordedEvent> events;  // in frame order
  uint32_t frames = 0;                // frames the recording covers
  std::string error;                  // why the file ends early; empty when it is whole
};

// The line of one event, without its line feed.
std::string format_recorded_event(uint32_t frame, const InputEvent& ev);
// Reads a recording. Never throws: a damaged or truncated file keeps the events before the
// damage, and `error` says where and what ("input recording: line 7: bad field count").
InputRecording parse_input_recording(std::string_view text);
// Reads a recording file; a file that cannot be read gives an empty recording with an error.
InputRecording read_input_recording(const std::string& path);

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  bool open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  void record(uint32_t frame, const InputEvent& ev);
  // Writes the end line for `frames` frames and closes the file.
  void finish(uint32_t frames);

 private:
  std::FILE* file_ = nullptr;
  uint32_t last_frame_ = 0;
};

// Plays a recording back: each poll yields the events of the current frame, and the false that
// ends a frame moves on to the next. After the last frame (or at the damage in a broken file) it
// yields one quit event, so that the run ends.
class InputReplay : public EventSource {
 public:
  explicit InputReplay(InputRecording recording);
  bool poll(InputEvent& ev) override;

  bool damaged() const { return !recording_.error.empty(); }
  const std::string& error() const { return recording_.error; }
  bool finished() const { return quit_sent_; }
  uint32_t frame() const { return frame_; }

 private:
  InputRecording recording_;
  size_t next_ = 0;
  uint32_t frame_ = 0;
  bool quit_sent_ = false;
};

}  // namespace qv7engine
