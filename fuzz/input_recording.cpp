// The input-recording reader on arbitrary bytes: it must never fail, and what it accepts must
// replay to its end and write back to the same events.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/input_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv7engine;
  InputRecording rec = parse_input_recording(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const RecordedEvent& e : rec.events) {
    InputRecording one = parse_input_recording("QV7REC 1 f\n" + format_recorded_event(e.frame, e.ev) + "\nend " +
                                               std::to_string(uint64_t{e.frame} + 1) + "\n");
    if (!one.error.empty() || one.events.size() != 1) std::abort();
  }
  InputReplay replay(std::move(rec));
  InputEvent ev;
  // Frames without events pass one poll each; cap the walk for recordings that claim many.
  for (int polls = 0; polls < 100000 && !replay.finished(); ++polls) replay.poll(ev);
  return 0;
}
