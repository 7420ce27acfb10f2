// A rules document parsed from text written in the test, with the rules view on it.
#pragma once

#include <string>
#include <utility>

#include "assets/ini.h"
#include "assets/rules.h"

namespace qv7engine::testing {

struct RulesText {
  explicit RulesText(std::string text)
      : ini(qv7assets::Ini::parse(std::move(text))), rules(qv7assets::Rules::load(ini)) {}
  RulesText(const RulesText&) = delete;
  RulesText& operator=(const RulesText&) = delete;

  qv7assets::Ini ini;
  qv7assets::Rules rules;  // refers to `ini`
};

}  // namespace qv7engine::testing
