// The presentation's decision trace and the INI value cleaners every presentation and audio
// pass shares. The trace lets the play-script driver and the scene-shot capture check which
// sounds and announcements a match produced and why; the game itself shows none of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv7engine {

// Traced decisions per key: "snd(<name>)", "why(<reason>)", "eva(<name>)", "evareq(<name>)".
extern std::map<std::string, int32_t> g_pres_audio_counts;
// Kept trace lines, "[pres] f=<frame> <message>".
extern std::vector<std::string> g_pres_log;
// Keep every line (the scene-shot capture sets it).
extern bool g_pres_log_on;
// Keep lines up to kPresPlayLogCap (the play-script driver sets it and reads the lines).
extern bool g_pres_play_log;

inline constexpr size_t kPresPlayLogCap = 200000;

// Counts the message by its first word and, when keeping is on, stores its line. Main thread.
void pres_log(long frame, std::string_view message);

// The value up to its first ';', without surrounding white space.
std::string pres_clean(std::string_view value);

// Every byte through toupper.
std::string pres_upper(std::string value);

}  // namespace qv7engine
