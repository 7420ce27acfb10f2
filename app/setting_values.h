#pragma once
// How the settings file spells its values, and how the option sliders map onto settings.
#include <string>
#include <string_view>

namespace qv7engine {

std::string hb_format_bool(bool value);  // "yes" or "no"
std::string hb_format_int(int value);    // decimal
std::string hb_format_float(float value);

// Empty text gives `fallback`; else the first character decides: 1, T, Y true; 0, F, N false.
bool hb_parse_bool(std::string_view text, bool fallback);
// Empty text gives `fallback`; "$1f" and "1fh" are hexadecimal (unreadable hex gives `fallback`);
// anything else reads like atoi, so a word reads as 0.
int hb_parse_int(std::string_view text, int fallback);
// Empty or unreadable text gives `fallback`.
float hb_parse_float(std::string_view text, float fallback);

int detail_to_slider(int detail);
int slider_to_detail(int value);
int scroll_rate_to_slider(int rate);
int slider_to_scroll_rate(int value);
int volume_to_slider(float volume);
float slider_to_volume(int value);
// The gain of a 0..1 volume in permille, rounded and clamped to 0..1000.
int volume_gain_permille(float volume);

}  // namespace qv7engine
