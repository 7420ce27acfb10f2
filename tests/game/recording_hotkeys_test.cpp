// An input recording's keys as the match's hotkey handling takes them: the reader bounds the key
// codes, so the table's lookup, which adds the modifiers to the code, never overflows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_recording.h"
#include "engine/input/hotkeys.h"

namespace recording_hotkeys_test {

using namespace qv7engine;

// A recording's keys go to the hotkey table as the match takes them: the highest key code with
// every modifier and a bound key look up, and a key code of INT_MAX with every modifier (whose
// hotkey code would overflow) never reaches the table: the replay ends at its line.
TEST(InputReplay, AKeyCodePastOneByteNeverReachesTheHotkeyLookup) {
  const HotkeyTable table = HotkeyTable::defaults();
  InputReplay replay(parse_input_recording("QV7REC 1 t\n"
                                           "0 5 0 0 0 7 0 9 255 0 0 0 0 -\n"
                                           "1 5 0 0 0 0 0 0 49 0 0 0 0 -\n"
                                           "2 5 0 0 0 7 0 0 2147483647 0 0 0 0 -\n"
                                           "end 3\n"));
  std::vector<HotBinding> looked_up;
  InputEvent ev;
  for (int polls = 0; polls < 100 && !replay.finished(); ++polls)
    if (replay.poll(ev) && ev.kind == kEvKey) looked_up.push_back(table.lookup(ev.vk, ev.shift, ev.ctrl, ev.alt));
  EXPECT_TRUE(replay.finished());
  EXPECT_EQ(replay.error(), "input recording: line 4: bad key");
  EXPECT_EQ(looked_up, (std::vector<HotBinding>{HotBinding{}, HotBinding{HotCmd::TeamSelect, 1}}));
}

}  // namespace recording_hotkeys_test
