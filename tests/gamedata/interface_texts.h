#pragma once
// The synthetic game's texts for the interface labels the engine looks up in its string table:
// the shell pages and popups, the in-game menu, the set-up and score pages, the status-line tips,
// the sidebar's and the match's messages and the hotkey names, each a sentence or a word a
// player reads (never the label turned into words).
#include <span>

namespace qv7gamedata {

struct LabelText {
  const char* label;
  const char* text;
};

// Every interface label with its text, labels unique.
std::span<const LabelText> interface_texts();

}  // namespace qv7gamedata
