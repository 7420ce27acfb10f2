#pragma once
// The texts of the sidebar's tooltips that are built rather than looked up: a cameo's name and
// price, and the power bar's output and drain.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv7engine {

// A tooltip stays this many bytes at most.
inline constexpr std::size_t kTooltipMaxBytes = 159;

// Seconds the pointer (or a finger) must rest before a tooltip shows.
inline constexpr double kTooltipDelay = 0.5;

// `name` + " $" + `cost`, one word a line.
std::string cameo_tooltip_text(std::string_view name, int cost);

// The power text: the string table's `format` with its first two "%d" replaced by `output` and
// `drain` and "%%" by "%"; any other '%' stays as it is, so the table's text can never act as a
// format of its own. At most kTooltipMaxBytes, without blanks next to its line breaks.
std::string power_tooltip_text(std::string_view format, int output, int drain);

}  // namespace qv7engine
