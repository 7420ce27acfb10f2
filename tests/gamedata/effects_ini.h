#pragma once
// The presentation's rules and art of the synthetic game.

#include <string>

namespace qv7gamedata {

std::string effects_rules_ini();    // appended to rulesmd.ini
std::string effects_art_ini();      // appended to artmd.ini
std::string expansion_rules_ini();  // rules.ini of expand01.mix

}  // namespace qv7gamedata
