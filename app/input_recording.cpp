/*
 * Writes input events as text lines and reads them back for replay. InputRecorder adds a line per
 * event and closes with the frame count, parse_input_recording() checks each line and stops at the
 * first fault, and InputReplay hands the events out by frame number. The writer and the parser
 * must agree on field order and flag bits, so a change to one needs the same change in the other.
 */
#include "app/input_recording.h"

#include <SDL.h>

#include <charconv>
#include <cstring>

#include "assets/atomic_file.h"
#include "app/version.h"

namespace qv7engine {

namespace {

constexpr int kFlagShift = 1, kFlagCtrl = 2, kFlagAlt = 4, kFlagTouch = 8, kFlagLongPress = 16, kFlagBackKey = 32;
// The sum of the six bits above. parse_event() refuses a larger value, so a new flag has to be
// added here too.
constexpr int kAllFlags = 63;
constexpr int kEventFields = 14;
constexpr char kHex[] = "0123456789abcdef";
// A named key is one of the scenes' own (kKeyOther to kKeyMenuGesture); a key code is a one-byte
// virtual-key code, since the hotkey codes put the modifiers just above that byte: a wider code
// from a file would alias a modified key or overflow once the modifiers are added.
constexpr int kLastNamedKey = kKeyMenuGesture;
constexpr int kLastKeyCode = 0xFF;

template <class T>
bool parse_number(std::string_view s, T& out) {
  // The whole field has to be consumed: "12x" fails, and so do a leading '+', a minus sign for an
  // unsigned type and a value out of range for T.
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits at single spaces; returns the number of fields found (at most `max`).
size_t split(std::string_view line, std::string_view* fields, size_t max) {
  size_t n = 0, pos = 0;
  // The test is <= so that a trailing space yields an empty last field instead of being dropped.
  while (pos <= line.size()) {
    size_t sp = line.find(' ', pos);
    size_t end = sp == std::string_view::npos ? line.size() : sp;
    // Text is left although the array is full. Returning max + 1 tells a line with too many fields
    // from one with exactly max, without writing past the array.
    if (n == max) return max + 1;
    fields[n++] = line.substr(pos, end - pos);
    if (sp == std::string_view::npos) break;
    pos = sp + 1;
  }
  return n;
}

// Reads one event line; an empty return is success, else the reason.
const char* parse_event(std::string_view line, RecordedEvent& out) {
  std::string_view f[kEventFields];
  if (split(line, f, kEventFields) != kEventFields) return "bad field count";
  InputEvent& ev = out.ev;
  int flags = 0;
  if (!parse_number(f[0], out.frame)) return "bad frame";
  if (!parse_number(f[1], ev.kind) || ev.kind < kEvNone || ev.kind > kEvLastKind) return "bad kind";
  if (!parse_number(f[2], ev.x) || !parse_number(f[3], ev.y)) return "bad position";
  if (!parse_number(f[4], ev.button) || ev.button < 0 || ev.button > 1) return "bad button";
  if (!parse_number(f[5], flags) || flags < 0 || flags > kAllFlags) return "bad flags";
  if (!parse_number(f[6], ev.time)) return "bad time";
  if (!parse_number(f[7], ev.key) || !parse_number(f[8], ev.vk)) return "bad key";
  if (ev.key < kKeyOther || ev.key > kLastNamedKey || ev.vk < 0 || ev.vk > kLastKeyCode) return "bad key";
  if (!parse_number(f[9], ev.dx) || !parse_number(f[10], ev.dy)) return "bad motion";
  if (!parse_number(f[11], ev.x0) || !parse_number(f[12], ev.y0)) return "bad origin";
  ev.shift = flags & kFlagShift;
  ev.ctrl = flags & kFlagCtrl;
  ev.alt = flags & kFlagAlt;
  ev.touch = flags & kFlagTouch;
  ev.long_press = flags & kFlagLongPress;
  ev.back_key = flags & kFlagBackKey;
  std::string_view text = f[13];
  if (text != "-") {
    // Two digits make one byte, and at most kInputTextBytes - 1 bytes are accepted, the same limit
    // the writer uses.
    if (text.empty() || text.size() % 2 != 0 || text.size() / 2 >= kInputTextBytes) return "bad text";
    for (size_t i = 0; i < text.size() / 2; ++i) {
      int hi = hex_value(text[2 * i]), lo = hex_value(text[2 * i + 1]);
      // A zero byte is refused because it would end the text early. "4a" gives 4 * 16 + 10 = 74.
      if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return "bad text";
      ev.text[i] = static_cast<char>(hi * 16 + lo);
    }
  }
  return "";
}

}  // namespace

std::string format_recorded_event(uint32_t frame, const InputEvent& ev) {
  int flags = (ev.shift ? kFlagShift : 0) | (ev.ctrl ? kFlagCtrl : 0) | (ev.alt ? kFlagAlt : 0) |
              (ev.touch ? kFlagTouch : 0) | (ev.long_press ? kFlagLongPress : 0) | (ev.back_key ? kFlagBackKey : 0);
  // Thirteen 32-bit numbers of at most 11 characters, each with a space after it, need 156
  // characters, so the line is not cut.
  char buf[256];
  std::snprintf(buf, sizeof buf, "%u %d %d %d %d %d %u %d %d %d %d %d %d ", frame, ev.kind, ev.x, ev.y,
                ev.button != 0 ? 1 : 0, flags, ev.time, ev.key, ev.vk, ev.dx, ev.dy, ev.x0, ev.y0);
  std::string line = buf;
  // The bound keeps the scan inside ev.text even when it has no terminating zero.
  size_t n = strnlen(ev.text, kInputTextBytes - 1);
  if (n == 0) line += '-';
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(ev.text[i]);
    line += kHex[c >> 4];
    line += kHex[c & 15];
  }
  return line;
}

InputRecording parse_input_recording(std::string_view text) {
  InputRecording rec;
  // Sets only the error; events already in rec stay, which is how a damaged file keeps its
  // beginning.
  auto fail = [&rec](size_t line_no, const char* why) {
    rec.error = "input recording: line " + std::to_string(line_no) + ": " + why;
  };
  if (text.substr(0, kInputRecordingMagic.size()) != kInputRecordingMagic) {
    rec.error = "input recording: not a \"QV7REC 1\" file";
    return rec;
  }
  // The rest of the first line is skipped unchecked; the recorder puts its version text there.
  size_t pos = text.find('\n');
  if (pos == std::string_view::npos) {
    fail(1, "truncated");
    return rec;
  }
  ++pos;
  size_t line_no = 1;
  bool ended = false;
  while (pos < text.size()) {
    ++line_no;
    size_t nl = text.find('\n', pos);
    // The recorder ends each line with a line feed, so a line without one was cut short and is
    // refused even if its fields would parse.
    if (nl == std::string_view::npos) {
      fail(line_no, "truncated");
      return rec;
    }
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (ended) {
      fail(line_no, "data after the end line");
      return rec;
    }
    if (line.substr(0, 4) == "end ") {
      uint32_t frames = 0;
      if (!parse_number(line.substr(4), frames)) {
        fail(line_no, "bad end line");
        return rec;
      }
      // Frames count from 0 and this is a total, so it must exceed the last event's frame: an
      // event in frame 9 needs at least 10.
      if (!rec.events.empty() && frames <= rec.events.back().frame) {
        fail(line_no, "end before the last event");
        return rec;
      }
      rec.frames = frames;
      ended = true;
      continue;
    }
    RecordedEvent re;
    const char* why = parse_event(line, re);
    if (*why) {
      fail(line_no, why);
      return rec;
    }
    // Equal frames are fine, as one frame can hold several events. A step back is not: InputReplay
    // only counts upwards and would not meet that frame again.
    if (!rec.events.empty() && re.frame < rec.events.back().frame) {
      fail(line_no, "frames out of order");
      return rec;
    }
    rec.events.push_back(re);
  }
  if (!ended) fail(line_no + 1, "truncated (no end line)");
  return rec;
}

InputRecording read_input_recording(const std::string& path) {
  std::string text;
  switch (qv7assets::read_small_file(path, kMaxInputRecordingBytes, text)) {
    case qv7assets::ReadStatus::ok:
      return parse_input_recording(text);
    case qv7assets::ReadStatus::too_large:
      return InputRecording{{}, 0, "input recording: too large: " + path};
    default:
      return InputRecording{{}, 0, "cannot open file: " + path};
  }
}

InputRecorder::~InputRecorder() {
  // A recorder dropped without finish() still gets its end line, with the smallest count the
  // parser accepts.
  if (file_) finish(last_frame_ + 1);
}

bool InputRecorder::open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    SDL_Log("[record] cannot write %s", path.c_str());
    return false;
  }
  std::fprintf(file_, "%.*s%s\n", static_cast<int>(kInputRecordingMagic.size()), kInputRecordingMagic.data(),
               kVersionText);
  last_frame_ = 0;
  SDL_Log("[record] recording input to %s", path.c_str());
  return true;
}

void InputRecorder::record(uint32_t frame, const InputEvent& ev) {
  if (!file_) return;
  std::string line = format_recorded_event(frame, ev);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  last_frame_ = frame;
}

void InputRecorder::finish(uint32_t frames) {
  if (!file_) return;
  // Keeps the count acceptable to the parser: after an event in frame 9, a call with 9 writes 10.
  if (frames <= last_frame_) frames = last_frame_ + 1;
  std::fprintf(file_, "end %u\n", frames);
  if (std::fclose(file_) != 0) SDL_Log("[record] could not finish the input recording");
  file_ = nullptr;
}

InputReplay::InputReplay(InputRecording recording) : recording_(std::move(recording)) {}

bool InputReplay::poll(InputEvent& ev) {
  if (quit_sent_) return false;
  if (next_ < recording_.events.size()) {
    // The caller has to poll until false once per frame, as that false is what advances frame_.
    // With events in frames 0 and 2 the polls give an event, false, false, then the second event.
    if (recording_.events[next_].frame == frame_) {
      ev = recording_.events[next_++].ev;
      return true;
    }
    ++frame_;
    return false;
  }
  // Every event is out: a whole recording runs on to its last frame; a broken one stops here.
  if (damaged() || frame_ >= recording_.frames) {
    if (damaged()) SDL_Log("[replay] %s; the replay ends here", recording_.error.c_str());
    // Cleared first, so the quit event carries nothing over from the caller's previous event.
    ev = InputEvent{};
    ev.kind = kEvQuit;
    quit_sent_ = true;
    return true;
  }
  ++frame_;
  return false;
}

}  // namespace qv7engine
