// The unit and building selector form H:TYPE[:n] that scripts use to name objects: house, type
// name and which match counting from 0.
#pragma once

#include <string>

namespace qv7engine::play {

// True on success. On false, house and index are unchanged; type may already hold the type text.
bool parse_unit_selector(const std::string& text, int& house, std::string& type, int& index);

}  // namespace qv7engine::play
