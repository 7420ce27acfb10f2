/*
 * Checks the base64 decoder against fixed text pairs, against input holding characters it must
 * refuse, and against bytes that the fixture encoder has turned into text.
 */
#include "assets/base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fixtures/base64_encoder.h"
#include "tests/fixtures/sample_data.h"

namespace {

std::string decoded(std::string_view s) {
  const auto bytes = qv7assets::base64_decode(s);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Base64, DecodesStandardText) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TQ==", "M"},
      {"TWE", "Ma"},                 // padding is optional
      {"T", ""},                     // one character holds no whole byte
      {"TW\r\nFu\t TQ", "ManM"},     // white space anywhere is skipped
      {"TQ==TWFu", "M"},             // decoding stops at the first '='
      {"TQ=!!", "M"},                // so nothing after it is looked at
      {"+/+/", "\xfb\xff\xbf"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(decoded(in), out) << in;
}

TEST(Base64, RejectsCharactersOutsideTheAlphabet) {
  // The last entry needs its explicit length of 4: built from the literal alone, the string would
  // end at the zero byte and hold just "TW", which decodes without an error.
  const std::string cases[] = {"TW-u", "TWFu.", "TW_u", "\x80TWFu", std::string("TW\0u", 4)};
  for (const std::string& bad : cases) {
    try {
      qv7assets::base64_decode(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "base64_decode: invalid character in input");
    }
  }
}

TEST(Base64, RoundTripsEncodedBytes) {
  // The sizes leave 0, 1 and 2 bytes over after whole groups of three, for example 4097 = 3 * 1365
  // + 2, so every length of tail makes the round trip.
  for (size_t size : {0, 1, 2, 3, 4, 5, 1000, 4097}) {
    const auto data = qv7fixtures::random_bytes(size, uint32_t(size) + 1);
    EXPECT_EQ(qv7assets::base64_decode(qv7fixtures::base64_encode(data)), data) << size;
  }
}

}  // namespace
