/*
 * Checks that quit_after_load_ms accepts only plain digits, leading zeros included.
 */
#include "app/quit_after_load.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(QuitAfterLoadMs, OnlyAPlainNumberOfMilliseconds) {
  // Nine digits pass and ten give no value, although 1000000000 would still fit a uint32_t.
  const std::pair<const char*, std::optional<uint32_t>> cases[] = {
      {nullptr, std::nullopt}, {"", std::nullopt},        {"500", 500u},          {"0", 0u},
      {"007", 7u},             {"999999999", 999999999u}, {"1000000000", std::nullopt},
      {"-5", std::nullopt},    {"5s", std::nullopt},      {" 5", std::nullopt},   {"1e3", std::nullopt},
  };
  for (const auto& [text, ms] : cases) EXPECT_EQ(qv7engine::quit_after_load_ms(text), ms) << (text ? text : "null");
}

}  // namespace
