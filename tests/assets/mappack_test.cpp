/*
 * Packs generated bytes with the fixture writer, or builds small chunks by hand, and checks what
 * decompress_mappack returns or which error it throws. The hand-built packs go through
 * with_header, so a test can make the sizes in a header disagree with the body after it. Failing
 * cases go through unpack_error, which turns the exception into text that a table can compare.
 */
#include "assets/mappack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fixtures/mappack_writer.h"
#include "tests/fixtures/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qv7assets::MapPackCodec;

std::string unpack_error(const Bytes& packed, MapPackCodec codec, size_t max_output = qv7assets::kMapPackMaxOutput) {
  try {
    qv7assets::decompress_mappack(packed, codec, max_output);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(MapPack, UnpacksChunksOfBothCodecs) {
  const Bytes data = qv7fixtures::match_heavy_bytes(20000, 11);
  for (const MapPackCodec codec : {MapPackCodec::Lzo1x, MapPackCodec::Lcw}) {
    // The 20000 bytes split into three chunks at 8192 (the last holds 3616), twenty at 1000 and a
    // single one at 20000.
    for (size_t chunk : {size_t(8192), size_t(1000), size_t(20000)}) {
      const Bytes packed = qv7fixtures::pack_chunks(data, codec, chunk);
      EXPECT_EQ(qv7assets::decompress_mappack(packed, codec, data.size()), data) << int(codec) << " " << chunk;
    }
  }
  // No input means no chunks, which is a valid empty pack and not a truncated header.
  EXPECT_EQ(qv7assets::decompress_mappack(Bytes{}, MapPackCodec::Lzo1x, 0), Bytes{});
}

TEST(MapPack, CodecNumbersAreFixed) {
  EXPECT_EQ(int(MapPackCodec::Lcw), 0);
  EXPECT_EQ(int(MapPackCodec::Lzo1x), 1);
}

Bytes with_header(size_t packed, size_t unpacked, Bytes body) {
  // Both sizes are 16-bit little-endian, packed size first: with_header(5, 3, ...) starts 05 00 03
  // 00. Higher bits are dropped, so 65535 is the largest size a header can claim.
  body.insert(body.begin(), {uint8_t(packed), uint8_t(packed >> 8), uint8_t(unpacked), uint8_t(unpacked >> 8)});
  return body;
}

TEST(MapPack, EmptyChunksGiveEmptyOutput) {
  // 0xFE is a fill command with a 16-bit count, here zero, so 'z' is written no times before 0x80
  // ends the stream.
  const Bytes packed = with_header(5, 0, {0xFE, 0x00, 0x00, 'z', 0x80});
  EXPECT_EQ(qv7assets::decompress_mappack(packed, MapPackCodec::Lcw, 0), Bytes{});
}

TEST(MapPack, RejectsChunksThatDoNotFit) {
  const Bytes good = qv7fixtures::pack_chunks(qv7fixtures::match_heavy_bytes(9000, 2), MapPackCodec::Lzo1x);
  // 0x83 copies the next three bytes as they are and 0x80 ends the stream, so five packed bytes
  // unpack to three. The cases below vary the claimed sizes around 5 and 3.
  const Bytes lcw_abc = {0x83, 'a', 'b', 'c', 0x80};
  struct Case {
    const char* name;
    Bytes packed;
    MapPackCodec codec;
    size_t max_output;
    std::string error_prefix;
  };
  const Case cases[] = {
      {"header cut", Bytes(good.begin(), good.begin() + 3), MapPackCodec::Lzo1x, 1 << 20, "format5: truncated chunk header"},
      {"second header cut", [&] { Bytes b = with_header(5, 3, lcw_abc); b.push_back(1); return b; }(),
       MapPackCodec::Lcw, 1 << 20, "format5: truncated chunk header"},
      {"body cut", Bytes(good.begin(), good.end() - 1), MapPackCodec::Lzo1x, 1 << 20, "format5: chunk body past end"},
      {"body longer than input", with_header(6, 3, lcw_abc), MapPackCodec::Lcw, 1 << 20, "format5: chunk body past end"},
      {"unpacks short", with_header(5, 4, lcw_abc), MapPackCodec::Lcw, 1 << 20, "format5: chunk unpacks to 3 bytes"},
      {"unpacks long", with_header(5, 2, lcw_abc), MapPackCodec::Lcw, 1 << 20, "lcw: dst overrun"},
      {"claims more than allowed", with_header(5, 65535, lcw_abc), MapPackCodec::Lcw, 1000, "format5: output larger than 1000"},
      {"total more than allowed", good, MapPackCodec::Lzo1x, 8192, "format5: output larger than 8192"},
      {"damaged body", with_header(3, 3, {0x83, 'a', 'b'}), MapPackCodec::Lcw, 1 << 20, "lcw: src overrun"},
  };
  for (const auto& c : cases) {
    const std::string error = unpack_error(c.packed, c.codec, c.max_output);
    // Just the start of the message is compared, since text may follow the prefix. A shorter
    // message fails the comparison, as substr then returns all of it.
    EXPECT_EQ(error.substr(0, c.error_prefix.size()), c.error_prefix) << c.name << ": " << error;
  }
}

// A preview's pack may carry a chunk past the picture, but not a section's worth of them: a
// few hundred empty-bodied chunk headers claiming 64 KB each ask for 16 MB otherwise.
TEST(MapPack, PreviewBoundFollowsThePictureSize) {
  using qv7assets::map_preview_max_output;
  EXPECT_EQ(map_preview_max_output(4, 2), 24 + qv7assets::kMapPackMaxChunk);
  EXPECT_EQ(map_preview_max_output(0, 2), 0u);
  EXPECT_EQ(map_preview_max_output(4, -1), 0u);
  // The product with three bytes a pixel is about 1.4e19, beyond a signed 64-bit integer, yet the
  // result must be the general cap.
  EXPECT_EQ(map_preview_max_output(INT32_MAX, INT32_MAX), qv7assets::kMapPackMaxOutput);
  const size_t picture = 40 * 30 * 3;
  const Bytes raw = qv7fixtures::match_heavy_bytes(picture + 5000, 3);
  const Bytes packed = qv7fixtures::pack_chunks(raw, MapPackCodec::Lzo1x, 1000);
  EXPECT_EQ(unpack_error(packed, MapPackCodec::Lzo1x, map_preview_max_output(40, 30)), "no error");
  Bytes claims;
  for (int i = 0; i < 256; ++i) claims.insert(claims.end(), {0, 0, 0xFF, 0xFF});
  // The 27 characters stop before the limit, whose value depends on kMapPackMaxChunk.
  EXPECT_EQ(unpack_error(claims, MapPackCodec::Lzo1x, map_preview_max_output(40, 30)).substr(0, 27),
            "format5: output larger than");
}

}  // namespace
