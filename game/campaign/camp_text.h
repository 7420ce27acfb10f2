#pragma once
// The game's string table for campaign and in-game texts: "qv7.csf" loose in the game folder,
// else inside its "language.mix". The table belongs to its folder: asking with another folder
// loads that folder's.
#include <string>
#include <string_view>

#include "assets/csf.h"

namespace qv7engine::camp {

// The table of the folder, or null when neither source holds a readable one.
const qv7assets::CsfStrings* csf(const std::string& data_dir);

// Forgets the loaded table, so that the next lookup reads the folder again.
void csf_forget();

// The label's text as plain ASCII: characters outside printable ASCII become blanks, line feeds
// are kept. The label itself when the table or the label is missing; never throws.
std::string csf_text(const std::string& data_dir, std::string_view label);

}  // namespace qv7engine::camp
