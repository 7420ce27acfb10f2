/*
 * Tests two readers of IMA ADPCM sound: load_wav_ima, which decodes a whole file, and
 * WavImaStream, which hands it out block by block. Known waveforms are encoded by the fixture
 * writer and compared with the fixture's own reconstruction, since the coding is lossy and the
 * input samples do not come back. Both readers must agree on the samples. Damaged files are
 * checked by error text, and where sox is installed its encoder and decoder serve as an
 * independent reference.
 */
#include "assets/wav.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/fixtures/audio_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace wav_test {

using qv7assets::WavInfo;
using qv7fixtures::WavImaOptions;

std::vector<int16_t> load(const std::vector<uint8_t>& file, WavInfo& info) {
  return qv7assets::load_wav_ima(file.data(), file.size(), info);
}

// The text "no error" equals none of the expected messages, so a damaged file that decodes fails
// its case.
std::string load_error(const std::vector<uint8_t>& file) {
  WavInfo info;
  try {
    load(file, info);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// One layout to test. The block size is in bytes for all channels together, while frames counts
// one sample per channel.
struct RoundTrip {
  int channels;
  size_t block_align;
  size_t frames;
};

class WavRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(WavRoundTrip, DecodesWhatTheEncoderWrote) {
  const RoundTrip p = GetParam();
  const auto pcm = qv7fixtures::test_waveform(p.frames, p.channels);
  WavImaOptions o;
  o.channels = p.channels;
  o.sample_rate = 44100;
  o.block_align = p.block_align;
  const auto file = qv7fixtures::make_wav_ima(pcm, o);

  WavInfo info;  // preset as the callers do: rate 0, 1 channel, 16 bits
  const auto samples = load(file, info);
  EXPECT_EQ(info.sample_rate, 44100);
  EXPECT_EQ(info.channels, p.channels);
  EXPECT_EQ(info.bits_per_sample, 16);
  // The padding frames of the last nibble group are coded sound too.
  EXPECT_EQ(samples, qv7fixtures::ima_reconstruction(pcm, p.channels, p.block_align, true));
}

// A mono block has a 4-byte header that carries one frame, and each further byte holds two: 1 +
// (512 - 4) * 2 = 1017. Stereo needs 8 header bytes, so a block of 8 holds a single frame and 50
// frames make 50 blocks.
INSTANTIATE_TEST_SUITE_P(Layouts, WavRoundTrip,
                         testing::Values(RoundTrip{1, 512, 5000},   // last block short
                                         RoundTrip{1, 512, 1017},   // exactly one block
                                         RoundTrip{1, 36, 1},       // one frame: the header alone
                                         RoundTrip{2, 1024, 4000},
                                         RoundTrip{2, 2048, 2},
                                         RoundTrip{2, 8, 50}));     // blocks of header only

TEST(Wav, StreamGivesTheSameSamplesBlockByBlock) {
  for (int channels : {1, 2}) {
    const auto pcm = qv7fixtures::test_waveform(3000, channels);
    WavImaOptions o;
    o.channels = channels;
    o.block_align = 256 * static_cast<size_t>(channels);
    // Puts a further chunk in the file that both readers have to step over.
    o.extra_chunk = true;
    auto file = qv7fixtures::make_wav_ima(pcm, o);
    WavInfo info;
    // Must run before the bytes are moved into the stream below.
    const auto whole = load(file, info);

    qv7assets::WavImaStream stream;
    stream.open(std::move(file));
    EXPECT_EQ(stream.channels(), channels);
    EXPECT_EQ(stream.sample_rate(), 22050);
    EXPECT_EQ(stream.frame_count() * static_cast<uint64_t>(channels), whole.size());
    // Each block holds 1 + (256 - 4) * 2 = 505 frames per channel. Five blocks take 2525 of the
    // 3000 frames. The remaining 475 need 1 + 60 * 8 = 481, giving 2525 + 481 = 3006.
    EXPECT_EQ(stream.frame_count(), 3006u);  // 5 blocks of 505, then 1 + 60 groups of 8
    std::vector<int16_t> joined, block;
    int blocks = 0;
    while (stream.next_block(block)) {
      ++blocks;
      EXPECT_LE(block.size(), 505u * static_cast<size_t>(channels));
      joined.insert(joined.end(), block.begin(), block.end());
    }
    // The end is reported by returning false with the buffer emptied, and asking again gives the
    // same answer.
    EXPECT_TRUE(block.empty());
    EXPECT_FALSE(stream.next_block(block));
    EXPECT_EQ(blocks, 6);  // 3000 frames at 505 per block
    EXPECT_EQ(joined, whole);
  }
}

TEST(Wav, FactChunkDoesNotCutTheCodedSound) {
  const auto pcm = qv7fixtures::test_waveform(1000, 1);
  WavImaOptions o;
  WavInfo info;
  const auto with_fact = load(qv7fixtures::make_wav_ima(pcm, o), info);
  o.fact_chunk = false;
  // The samples must be the same with and without the fact chunk, so its value does not trim the
  // padding frames at the end.
  EXPECT_EQ(load(qv7fixtures::make_wav_ima(pcm, o), info), with_fact);
  EXPECT_EQ(with_fact.size(), 1001u);  // 1 + 125 groups of 8
}

TEST(Wav, BadFilesAreTheReadersError) {
  const auto pcm = qv7fixtures::test_waveform(600, 1);
  // Encodes the same sound with one option changed, so each header fault comes from the writer and
  // the rest of the file stays consistent.
  auto with = [&](auto change) {
    WavImaOptions o;
    change(o);
    return qv7fixtures::make_wav_ima(pcm, o);
  };
  auto good = with([](WavImaOptions&) {});

  struct Case {
    std::string name;
    std::vector<uint8_t> file;
    std::string error;
  };
  // A mono block header takes 4 bytes, so a block align of 3 cannot hold one. 1018 is one more
  // than the 1017 frames that fit in a 512-byte block. The first 12 bytes are the RIFF header
  // alone, which is valid but has no chunks after it.
  std::vector<Case> cases = {
      {"block align 0", with([](WavImaOptions& o) { o.block_align = 0; }), "wav: bad block align 0"},
      {"block align below the header", with([](WavImaOptions& o) { o.block_align = 3; }), "wav: bad block align 3"},
      {"no channels", with([](WavImaOptions& o) { o.channels = 0; }), "wav: unsupported channel count 0"},
      {"three channels", with([](WavImaOptions& o) { o.channels = 3; }), "wav: unsupported channel count 3"},
      {"samples per block beyond the block", with([](WavImaOptions& o) { o.samples_per_block = 1018; }),
       "wav: bad samples per block 1018"},
      {"empty", {}, "wav: truncated header"},
      {"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 1), "wav: truncated data chunk"},
      {"only the header", std::vector<uint8_t>(good.begin(), good.begin() + 12), "wav: no data chunk"},
  };
  auto pcm_file = good;
  // The 12-byte RIFF header and the 8-byte chunk header come first, so the format data starts at
  // byte 20.
  pcm_file[20] = 1;  // format tag: plain PCM
  cases.push_back({"not ADPCM", pcm_file, "wav: not IMA-ADPCM (format 1)"});
  auto not_riff = good;
  not_riff[0] = 'X';
  cases.push_back({"not RIFF", not_riff, "wav: not a RIFF WAVE file"});
  auto huge_chunk = good;
  huge_chunk[44] = huge_chunk[45] = huge_chunk[46] = huge_chunk[47] = 0xFF;  // the fact chunk's size
  cases.push_back({"chunk past the end", huge_chunk, "wav: truncated chunk"});

  for (const Case& c : cases) EXPECT_EQ(load_error(c.file), c.error) << c.name;
}

TEST(Wav, StepIndexAbove88IsAnErrorInBothReaders) {
  const auto pcm = qv7fixtures::test_waveform(2000, 1);
  auto file = qv7fixtures::make_wav_ima(pcm, WavImaOptions{});
  // The coded data ends the file, so subtracting its length gives its start, whatever chunks come
  // before it.
  const size_t data = file.size() - qv7fixtures::encode_ima_adpcm(pcm, 1, 512).size();
  // Byte 2 of a mono block header is the step index. The step table has 89 entries, 0 to 88, so 89
  // is the first value outside it.
  file[data + 512 + 2] = 89;  // the second block's step index

  EXPECT_EQ(load_error(file), "wav: step index out of range in the block at byte " + std::to_string(data + 512));

  qv7assets::WavImaStream stream;
  stream.open(file);
  std::vector<int16_t> block;
  // The stream examines a block only when it is asked for, so opening and the first block succeed.
  // A caller must expect an error in the middle of playback, while load_wav_ima refuses the file
  // as a whole.
  EXPECT_TRUE(stream.next_block(block));
  EXPECT_THROW(stream.next_block(block), std::runtime_error);
}

// Files that sox encoded, decoded by sox itself: an encoder and decoder no one here wrote.
class SoxWav : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so check() is not reached with an
    // empty dir_.
    if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    // A folder of its own: tests run as parallel processes, and a name made from the fixture's
    // address can repeat across them (a sanitizer's allocator hands out the same addresses).
    scratch_ = std::make_unique<qv7fixtures::ScratchDir>();
    dir_ = scratch_->path();
  }

  static std::vector<uint8_t> read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Encodes a synthesized sound with sox, lets sox decode that file to raw samples, and compares
  // them with this project's result. The ASSERT lines leave only this function, so it should stay
  // the last step of a test.
  void check(const std::string& synth, int rate, int channels) {
    const auto wav = dir_ / "in.wav";
    const auto raw = dir_ / "out.raw";
    const std::string encode = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                               " -e ima-adpcm '" + wav.string() + "' synth " + synth + " 2>/dev/null";
    // Asks for headerless 16-bit signed little-endian samples, the layout the loop below puts
    // together.
    const std::string decode = "sox '" + wav.string() + "' -e signed-integer -b 16 -L '" + raw.string() + "'";
    ASSERT_EQ(std::system(encode.c_str()), 0) << encode;
    ASSERT_EQ(std::system(decode.c_str()), 0) << decode;

    const auto file = read(wav);
    const auto expected_bytes = read(raw);
    std::vector<int16_t> expected(expected_bytes.size() / 2);
    for (size_t i = 0; i < expected.size(); ++i)
      expected[i] = static_cast<int16_t>(expected_bytes[2 * i] | (expected_bytes[2 * i + 1] << 8));

    WavInfo info;
    const auto samples = load(file, info);
    EXPECT_EQ(info.sample_rate, rate);
    EXPECT_EQ(info.channels, channels);
    ASSERT_EQ(samples.size(), expected.size()) << synth;
    // Mismatches are counted, so a decoding fault gives one failure instead of one for each
    // sample.
    size_t mismatches = 0;
    for (size_t i = 0; i < samples.size(); ++i) mismatches += samples[i] != expected[i];
    EXPECT_EQ(mismatches, 0u) << synth;

    qv7assets::WavImaStream stream;
    stream.open(file);
    EXPECT_EQ(stream.frame_count() * static_cast<uint64_t>(channels), expected.size());
  }

  // Keeps the ScratchDir object alive for the whole test, since dir_ is only its path.
  std::unique_ptr<qv7fixtures::ScratchDir> scratch_;
  std::filesystem::path dir_;
};

TEST_F(SoxWav, MonoSine) { check("0.5 sine 440", 22050, 1); }
// Noise differs from run to run, but both decoders read the same encoded file, so the comparison
// still holds.
TEST_F(SoxWav, MonoLoudNoise) { check("0.37 whitenoise", 22050, 1); }
TEST_F(SoxWav, MonoSquareAtFullScale) { check("0.2 square 300", 44100, 1); }
TEST_F(SoxWav, StereoTwoTones) { check("0.5 sine 440 sine 660", 22050, 2); }
TEST_F(SoxWav, StereoNoise) { check("0.31 whitenoise", 11025, 2); }

}  // namespace wav_test
