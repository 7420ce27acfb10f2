/*
 * Checks the text format for recorded input from both ends: the recorder writes events tagged with
 * frame numbers, the parser reads them back, and the replay hands them out frame by frame. Damaged
 * input keeps the good events before the damage and yields an error naming the line. A replay
 * finishes by delivering a quit event, after the last frame of a complete recording or right after
 * the good events of a damaged one.
 */
#include "app/input_recording.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_util.h"

namespace input_recording_test {

using namespace qv7engine;

// Gives nearly every field a distinctive value so that a dropped or swapped one shows up. Of the
// flags only ctrl stays unset, which would reveal it being mixed up with another.
InputEvent full_event() {
  InputEvent ev;
  ev.kind = kEvText;
  ev.x = -5;
  ev.y = 719;
  ev.button = 1;
  ev.shift = ev.alt = ev.touch = ev.long_press = ev.back_key = true;
  // Above 2147483647, so the time must not pass through a signed 32-bit number.
  ev.time = 4000000000u;
  ev.key = kKeyEscape;
  ev.vk = 27;
  ev.dx = -3;
  ev.dy = 4;
  ev.x0 = 10;
  ev.y0 = 20;
  // Two-byte UTF-8 letters and a space, which must survive a format whose fields are separated by
  // spaces.
  std::strcpy(ev.text, "\xc3\xa9t\xc3\xa9 ok");
  return ev;
}

// Compares field by field; a field added to InputEvent has to be added here and in full_event, or
// its loss goes unnoticed.
void expect_same(const InputEvent& a, const InputEvent& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.button, b.button);
  EXPECT_EQ(a.shift, b.shift);
  EXPECT_EQ(a.ctrl, b.ctrl);
  EXPECT_EQ(a.alt, b.alt);
  EXPECT_EQ(a.touch, b.touch);
  EXPECT_EQ(a.long_press, b.long_press);
  EXPECT_EQ(a.back_key, b.back_key);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.vk, b.vk);
  EXPECT_EQ(a.dx, b.dx);
  EXPECT_EQ(a.dy, b.dy);
  EXPECT_EQ(a.x0, b.x0);
  EXPECT_EQ(a.y0, b.y0);
  EXPECT_STREQ(a.text, b.text);
}

TEST(InputRecording, RecorderOutputReadsBackEventForEvent) {
  qv7test::TempDir dir;
  std::string path = dir.file("rec.txt");
  InputEvent move;
  move.kind = kEvMouseMove;
  move.x = 100;
  move.y = 200;
  {
    // The inner scope destroys the recorder before the file is read back.
    InputRecorder rec;
    ASSERT_TRUE(rec.open(path));
    rec.record(0, move);
    rec.record(0, full_event());
    rec.record(7, move);
    rec.finish(9);
  }
  std::string text = qv7test::read_text(path);
  EXPECT_EQ(text.rfind("QV7REC 1 qv7engine ", 0), 0u) << text;
  InputRecording r = read_input_recording(path);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.events.size(), 3u);
  // The count given to finish is kept, although the last event is in frame 7.
  EXPECT_EQ(r.frames, 9u);
  EXPECT_EQ(r.events[1].frame, 0u);
  EXPECT_EQ(r.events[2].frame, 7u);
  expect_same(r.events[0].ev, move);
  expect_same(r.events[1].ev, full_event());
}

TEST(InputRecording, RecorderClosedEarlyStillWritesAnEndLine) {
  qv7test::TempDir dir;
  std::string path = dir.file("rec.txt");
  {
    InputRecorder rec;
    ASSERT_TRUE(rec.open(path));
    rec.record(4, full_event());
  }
  InputRecording r = read_input_recording(path);
  EXPECT_EQ(r.error, "");
  // Without finish the count is derived from the last event: frame 4 + 1 = 5 frames.
  EXPECT_EQ(r.frames, 5u);
}

TEST(InputRecording, DamageKeepsTheEventsBeforeItAndSaysWhere) {
  const std::string head = "QV7REC 1 test\n0 4 1 2 0 0 0 0 0 0 0 0 0 -\n";
  struct Case {
    std::string text;
    size_t events;
    const char* error;
  };
  // Several values sit just past a limit: key code 256 does not fit one byte, and named key 10
  // follows the last valid 9. A line without its newline counts as truncated even when its fields
  // are complete, since the cut may have shortened the last one. "end 0" fails because an event in
  // frame 0 needs at least one frame.
  const Case cases[] = {
      {"QV7REC 2\n", 0, "input recording: not a \"QV7REC 1\" file"},
      {"", 0, "input recording: not a \"QV7REC 1\" file"},
      {"QV7REC 1 no line end", 0, "input recording: line 1: truncated"},
      {head, 1, "input recording: line 3: truncated (no end line)"},
      {head + "1 4 1 2 0 0 0 0 0 0 0 0 0 -", 1, "input recording: line 3: truncated"},
      {head + "1 4 1 2 0 0 0 0 0 0 0 0 -\n", 1, "input recording: line 3: bad field count"},
      {head + "1 4 1 2 0 0 0 0 0 0 0 0 0 - x\n", 1, "input recording: line 3: bad field count"},
      {head + "1 99 1 2 0 0 0 0 0 0 0 0 0 -\n", 1, "input recording: line 3: bad kind"},
      {head + "1 4 1 2 2 0 0 0 0 0 0 0 0 -\n", 1, "input recording: line 3: bad button"},
      {head + "1 4 1 2 0 64 0 0 0 0 0 0 0 -\n", 1, "input recording: line 3: bad flags"},
      {head + "1 4 1x 2 0 0 0 0 0 0 0 0 0 -\n", 1, "input recording: line 3: bad position"},
      // A key code is one byte and a named key one of the scenes' ten: wider ones would alias or
      // overflow the hotkey codes, which put the modifiers above that byte.
      {head + "1 5 0 0 0 7 0 0 2147483647 0 0 0 0 -\n", 1, "input recording: line 3: bad key"},
      {head + "1 5 0 0 0 0 0 0 256 0 0 0 0 -\n", 1, "input recording: line 3: bad key"},
      {head + "1 5 0 0 0 0 0 0 -1 0 0 0 0 -\n", 1, "input recording: line 3: bad key"},
      {head + "1 5 0 0 0 0 0 10 65 0 0 0 0 -\n", 1, "input recording: line 3: bad key"},
      {head + "1 5 0 0 0 0 0 -2147483648 65 0 0 0 0 -\n", 1, "input recording: line 3: bad key"},
      {head + "-1 4 1 2 0 0 0 0 0 0 0 0 0 -\n", 1, "input recording: line 3: bad frame"},
      {head + "1 6 0 0 0 0 0 0 0 0 0 0 0 4\n", 1, "input recording: line 3: bad text"},
      {head + "1 6 0 0 0 0 0 0 0 0 0 0 0 4100\n", 1, "input recording: line 3: bad text"},
      {head + "1 6 0 0 0 0 0 0 0 0 0 0 0 " + std::string(64, 'a') + "\n", 1, "input recording: line 3: bad text"},
      {"QV7REC 1 t\n5 4 1 2 0 0 0 0 0 0 0 0 0 -\n" "4 4 1 2 0 0 0 0 0 0 0 0 0 -\n", 1,
       "input recording: line 3: frames out of order"},
      {head + "end 0\n", 1, "input recording: line 3: end before the last event"},
      {head + "end x\n", 1, "input recording: line 3: bad end line"},
      {head + "end 3\n0 4 1 2 0 0 0 0 0 0 0 0 0 -\n", 1, "input recording: line 4: data after the end line"},
  };
  for (const Case& c : cases) {
    InputRecording r = parse_input_recording(c.text);
    EXPECT_EQ(r.error, c.error) << c.text;
    // Checked along with the error, because the events before the damage remain usable.
    EXPECT_EQ(r.events.size(), c.events) << c.text;
  }
}

TEST(InputRecording, UnreadableFileIsAnError) {
  qv7test::TempDir dir;
  EXPECT_EQ(read_input_recording(dir.file("none")).error, "cannot open file: " + dir.file("none"));
}

// Polls one frame's events; the false at the end moves the replay to the next frame.
std::vector<int> frame_kinds(InputReplay& replay) {
  std::vector<int> kinds;
  InputEvent ev;
  while (replay.poll(ev)) kinds.push_back(ev.kind);
  return kinds;
}

TEST(InputReplay, YieldsEachFramesEventsThenQuitsAfterTheLastFrame) {
  // "end 4" means frames 0 to 3. Frame 0 gives two events, frame 1 none, frame 2 the key and frame
  // 3 none; the fifth round of polling gives the quit.
  InputReplay replay(parse_input_recording(
      "QV7REC 1 t\n0 4 1 1 0 0 0 0 0 0 0 0 0 -\n0 2 1 1 0 0 0 0 0 0 0 0 0 -\n2 5 0 0 0 0 0 8 27 0 0 0 0 -\nend 4\n"));
  EXPECT_EQ(frame_kinds(replay), (std::vector<int>{kEvMouseMove, kEvMouseDown}));
  EXPECT_EQ(frame_kinds(replay), (std::vector<int>{}));
  EXPECT_EQ(frame_kinds(replay), (std::vector<int>{kEvKey}));
  EXPECT_EQ(frame_kinds(replay), (std::vector<int>{}));
  // Running out of frames is not enough: the replay is finished only once the quit has been
  // delivered.
  EXPECT_FALSE(replay.finished());
  EXPECT_EQ(frame_kinds(replay), (std::vector<int>{kEvQuit}));
  EXPECT_TRUE(replay.finished());
  EXPECT_FALSE(replay.damaged());
  EXPECT_EQ(frame_kinds(replay), (std::vector<int>{}));
}

TEST(InputReplay, DamagedRecordingQuitsRightAfterItsGoodEvents) {
  InputReplay replay(parse_input_recording("QV7REC 1 t\n1 4 1 1 0 0 0 0 0 0 0 0 0 -\n3 4 garbage\nend 9\n"));
  EXPECT_EQ(frame_kinds(replay), (std::vector<int>{}));
  EXPECT_EQ(frame_kinds(replay), (std::vector<int>{kEvMouseMove, kEvQuit}));
  EXPECT_TRUE(replay.damaged());
  EXPECT_EQ(replay.error(), "input recording: line 3: bad field count");
}

}  // namespace input_recording_test
