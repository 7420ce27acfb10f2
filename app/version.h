/*
 * Holds the program's name and version as one text constant.
 */
#pragma once

namespace qv7engine {

inline constexpr const char* kVersionText = "qv7engine 0.1.0";

}  // namespace qv7engine
