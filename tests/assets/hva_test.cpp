/*
 * Writes animation files from models built in memory, loads them and compares names and matrices
 * section by section. The file is a 24-byte header, 16 bytes for each section name, and then
 * twelve floats for each section of each frame, frame after frame. The damage tests patch counts,
 * lengths or single floats in a good file and expect the loader to refuse it with a particular
 * message.
 */
#include "assets/hva.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/hva_writer.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::HvaModel;
using qv7assets::load_hva;
using qv7test::error_of;
using qv7fixtures::set32;
using qv7fixtures::setf32;

namespace {

HvaModel test_hva(int frames, int sections) {
  HvaModel h;
  h.frame_count = frames;
  for (int s = 0; s < sections; ++s) h.section_names.push_back("section" + std::to_string(s));
  h.frames.resize(size_t(frames));
  for (int f = 0; f < frames; ++f)
    for (int s = 0; s < sections; ++s) {
      qv7assets::HvaSectionXform x;
      // Values are multiples of a quarter, which a float holds exactly at this size, so the tests
      // can compare with plain equality. Frame 1, section 2, element 7 gives 127 * 0.25 - 3 =
      // 28.75.
      for (int k = 0; k < 12; ++k) x.m[size_t(k)] = float(f * 100 + s * 10 + k) * 0.25f - 3.0f;
      h.frames[size_t(f)].push_back(x);
    }
  return h;
}

}  // namespace

TEST(Hva, FramesAndSectionsDecodeInOrder) {
  const HvaModel h = test_hva(3, 4);
  const std::vector<uint8_t> bytes = qv7fixtures::write_hva(h);
  // The vector and the pointer with size are two ways into the loader, and both must give the same
  // model.
  for (const HvaModel& back : {load_hva(bytes), load_hva(bytes.data(), bytes.size())}) {
    EXPECT_EQ(back.frame_count, 3);
    EXPECT_EQ(back.section_names, h.section_names);
    ASSERT_EQ(back.frames.size(), 3u);
    for (size_t f = 0; f < 3; ++f) {
      ASSERT_EQ(back.frames[f].size(), 4u);
      for (size_t s = 0; s < 4; ++s) EXPECT_EQ(back.frames[f][s].m, h.frames[f][s].m) << f << " " << s;
    }
  }
  // Frame 1, section 2, translation y (row 1, column 3): offset 24 + 4 names + (1 * 4 + 2) matrices + 7 floats.
  EXPECT_EQ(load_hva(bytes).frames[1][2].m[7], (100 + 20 + 7) * 0.25f - 3.0f);
}

TEST(Hva, AnimationWithoutFrames) {
  // Without frames the section names must still load, since they come before the matrices.
  const HvaModel back = load_hva(qv7fixtures::write_hva(test_hva(0, 2)));
  EXPECT_EQ(back.frame_count, 0);
  EXPECT_EQ(back.section_names.size(), 2u);
  EXPECT_TRUE(back.frames.empty());
}

TEST(Hva, DamagedFilesAreRejected) {
  const std::vector<uint8_t> good = qv7fixtures::write_hva(test_hva(2, 3));
  // Position of the first matrix: 24 + 48 = 72. Six matrices of 48 bytes follow, so the good file
  // has 360 bytes.
  const size_t matrices = 24 + 3 * 16;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::string error;
  };
  // Offset 16 holds the frame count and 20 the section count. Without sections, 70000 frames fail
  // as implausible but 65536 get as far as the check for missing sections, so the limit on frames
  // is tested first. Asking for 3 frames needs 432 bytes of matrices where 288 are present. The
  // patched floats are element 5 of the first matrix, the very last float of the file, and element
  // 3, the x translation, where 1e12 is refused although it is finite.
  const Case cases[] = {
      {"short header", [](auto& b) { b.resize(23); }, "hva: truncated header"},
      {"frame count huge", [](auto& b) { set32(b, 16, 0xFFFFFFFF); }, "hva: implausible frame count 4294967295"},
      // Many frames of no sections would cost memory without any bytes behind them.
      {"frames without sections", [](auto& b) { set32(b, 16, 70000), set32(b, 20, 0); },
       "hva: implausible frame count 70000"},
      // The 24-byte header alone asked for 65536 empty frames.
      {"frames of no sections", [](auto& b) { b.resize(24), set32(b, 16, 65536), set32(b, 20, 0); },
       "hva: frames without sections"},
      {"section count huge", [](auto& b) { set32(b, 20, 1000); }, "hva: implausible section count 1000"},
      {"names cut", [](auto& b) { b.resize(24 + 2 * 16); }, "hva: truncated section names"},
      {"frames cut", [](auto& b) { b.pop_back(); }, "hva: truncated frame data"},
      {"more frames than data", [](auto& b) { set32(b, 16, 3); }, "hva: truncated frame data"},
      {"NaN", [&](auto& b) { setf32(b, matrices + 5 * 4, std::numeric_limits<float>::quiet_NaN()); },
       "hva: implausible matrix value"},
      {"infinite", [&](auto& b) { setf32(b, b.size() - 4, std::numeric_limits<float>::infinity()); },
       "hva: implausible matrix value"},
      {"huge translation", [&](auto& b) { setf32(b, matrices + 3 * 4, 1e12f); }, "hva: implausible matrix value"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(error_of([&] { load_hva(bytes); }), c.error) << c.name;
  }
}
