#pragma once
// Texts of the game's string tables for the world overlays, looked up in the game folder.
#include <string>
#include <string_view>

namespace qv7engine::camp {

// The label's text as plain ASCII: characters outside printable ASCII become blanks, line feeds
// are kept. The expansion's table ("qv7md.csf" in "langmd.mix", then in "qv7md.mix") is
// searched before the base game's ("qv7.csf" in "language.mix", then in "qv7.mix"). Empty
// when the folder, the tables or the label are missing; never throws.
std::string csf_text(const std::string& data_dir, std::string_view label);

}  // namespace qv7engine::camp
