#pragma once
// Help for writing the INI files of the synthetic game compactly.

#include <string_view>

#include "tests/fixtures/ini_writer.h"

namespace qv7gamedata {

// Writes each item of a list of "Key=Value" (or "[Section]") items separated by ';' as a line;
// an empty item gives an empty line.
void append_lines(qv7fixtures::IniWriter& out, std::string_view items);

}  // namespace qv7gamedata
