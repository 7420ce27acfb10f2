/*
 * Checks the audio index reader and the clip decoder against banks that the fixture writer builds
 * in memory. The index bytes go through AudioIdx::load, a clip is looked up by name, and
 * decode_bag_clip turns its part of the bag into 16-bit samples and fills an AudioClipInfo. Error
 * tests start from a good bank and change one thing at a time, so the expected message belongs to
 * that change. The closing tests cover clips too short to decode, 8-bit samples and clips of an
 * unknown kind.
 */
#include "assets/audio_bag.h"

#include <gtest/gtest.h>

#include "tests/fixtures/audio_writer.h"

namespace {

using qv7assets::AudioClipInfo;
using qv7assets::AudioIdx;
using qv7fixtures::BagClipSource;

AudioIdx load_idx(const std::vector<uint8_t>& bytes) { return AudioIdx::load(bytes.data(), bytes.size()); }

// Returns the error text so that whole messages can be compared. Just std::runtime_error is
// caught; an exception of another type would escape and fail the test.
std::string idx_error(const std::vector<uint8_t>& bytes) {
  try {
    load_idx(bytes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// Covers mono and stereo, ADPCM and plain PCM, at several rates and chunk sizes. The last name is
// 16 characters long and fills its field. BadIndexHeaders expects the count 5 in a message, and
// other tests look clips up by name, so a change here reaches them.
std::vector<BagClipSource> sample_clips() {
  return {
      {"mono_adpcm", qv7fixtures::test_waveform(3000, 1, 1), 1, 22050, true, 512},
      {"Stereo_ADPCM", qv7fixtures::test_waveform(2500, 2, 2), 2, 44100, true, 1024},
      {"monopcm", qv7fixtures::test_waveform(777, 1, 3), 1, 11025, false, 0},
      {"stereopcm", qv7fixtures::test_waveform(100, 2, 4), 2, 22050, false, 0},
      {"sixteen_chars_ab", qv7fixtures::test_waveform(9, 1, 5), 1, 22050, true, 36},
  };
}

// ADPCM loses detail, so those clips are compared with the fixture's own reconstruction of the
// encoded data, while PCM must return the source samples exactly.
TEST(AudioBag, DecodesEveryClipTheWriterStored) {
  const auto clips = sample_clips();
  const auto bank = qv7fixtures::make_audio_bank(clips);
  const AudioIdx idx = load_idx(bank.idx);
  ASSERT_EQ(idx.clips().size(), clips.size());

  for (const BagClipSource& src : clips) {
    const qv7assets::BagClip* clip = idx.find(src.name);
    ASSERT_NE(clip, nullptr) << src.name;
    EXPECT_EQ(clip->name, src.name);
    AudioClipInfo info;  // preset as the callers do
    const auto samples = qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), *clip, info);
    EXPECT_EQ(info.sample_rate, static_cast<int32_t>(src.sample_rate)) << src.name;
    EXPECT_EQ(info.channels, src.channels) << src.name;
    EXPECT_EQ(info.bits_per_sample, 16);
    if (src.adpcm) {
      // The bag holds no frame count: the last nibble group's padding frames come out too.
      EXPECT_EQ(samples, qv7fixtures::ima_reconstruction(src.samples, src.channels, src.chunk_size, true))
          << src.name;
    } else {
      EXPECT_EQ(samples, src.samples) << src.name;
    }
  }
}

TEST(AudioBag, NamesCompareWithoutRegardToCase) {
  const auto bank = qv7fixtures::make_audio_bank(sample_clips());
  const AudioIdx idx = load_idx(bank.idx);
  struct Case {
    const char* asked;
    const char* found;  // null: absent
  };
  // Only case is ignored: a trailing blank, a prefix, an empty name and a name one character
  // longer than the field all miss.
  const Case cases[] = {
      {"MONO_ADPCM", "mono_adpcm"}, {"stereo_adpcm", "Stereo_ADPCM"}, {"MonoPcm", "monopcm"},
      {"sixteen_chars_ab", "sixteen_chars_ab"},  // a name filling its field has no terminator
      {"mono_adpcm ", nullptr}, {"mono", nullptr}, {"", nullptr}, {"sixteen_chars_abc", nullptr},
  };
  for (const Case& c : cases) {
    const qv7assets::BagClip* clip = idx.find(c.asked);
    if (c.found == nullptr) {
      EXPECT_EQ(clip, nullptr) << c.asked;
    } else {
      ASSERT_NE(clip, nullptr) << c.asked;
      EXPECT_EQ(clip->name, c.found);
    }
  }
}

TEST(AudioBag, FirstOfTwoClipsWithOneNameWins) {
  // The two clips differ in sample rate, so the rate tells which one the lookup returned.
  const auto bank = qv7fixtures::make_audio_bank({{"twice", qv7fixtures::test_waveform(10, 1), 1, 8000, false, 0},
                                                  {"TWICE", qv7fixtures::test_waveform(10, 1), 1, 9000, false, 0}});
  const AudioIdx idx = load_idx(bank.idx);
  ASSERT_NE(idx.find("twice"), nullptr);
  EXPECT_EQ(idx.find("twice")->sample_rate, 8000u);
}

TEST(AudioBag, BadIndexHeaders) {
  // The changes below follow the 12-byte header: magic at byte 0, version at byte 4 and clip count
  // at byte 8, low byte first.
  const auto good = qv7fixtures::make_audio_bank(sample_clips()).idx;
  auto bad_magic = good;
  bad_magic[0] = 'X';
  auto version = good;
  version[4] = 1;
  auto huge_count = good;
  // All four bytes at 0xFF make the count 4294967295. It must be refused by comparison with the
  // file size, not by trying to read that many clips.
  huge_count[8] = huge_count[9] = huge_count[10] = huge_count[11] = 0xFF;
  // One byte short is enough: the table no longer holds the five clips that the header announces.
  const std::vector<uint8_t> truncated_table(good.begin(), good.end() - 1);

  EXPECT_EQ(idx_error({}), "audio.idx: truncated header");
  // Eleven bytes is one less than the header needs.
  EXPECT_EQ(idx_error(std::vector<uint8_t>(good.begin(), good.begin() + 11)), "audio.idx: truncated header");
  EXPECT_EQ(idx_error(bad_magic), "audio.idx: bad magic");
  EXPECT_EQ(idx_error(version), "audio.idx: unsupported version 1");
  EXPECT_EQ(idx_error(huge_count), "audio.idx: clip count 4294967295 exceeds the file");
  EXPECT_EQ(idx_error(truncated_table), "audio.idx: clip count 5 exceeds the file");
  auto empty = std::vector<uint8_t>(good.begin(), good.begin() + 12);
  // The count was 5, held in its low byte alone, so clearing this byte makes it 0. A bare header
  // with no clips is a valid index.
  empty[8] = 0;
  EXPECT_TRUE(load_idx(empty).clips().empty());
}

TEST(AudioBag, BadClipsAreTheReadersError) {
  const auto bank = qv7fixtures::make_audio_bank(sample_clips());
  const AudioIdx idx = load_idx(bank.idx);
  // A copy, so that each case can change its own clip while the index stays as loaded.
  const qv7assets::BagClip good = *idx.find("mono_adpcm");

  struct Case {
    const char* name;
    qv7assets::BagClip clip;
    std::string error;
  };
  // Applies one change to a fresh copy of the good clip, so cases do not affect each other.
  auto with = [&](auto change) {
    qv7assets::BagClip c = good;
    change(c);
    return c;
  };
  const std::string suffix = " (clip mono_adpcm)";
  // The range cases sit just past the limit: one offset is a byte beyond the bag, and a full-size
  // clip at offset 1 ends a byte too late. 0xFFFFFF00 + 0x200 wraps to 0x100 in 32 bits, so a
  // check on the wrapped sum could take it for an early position. A stereo ADPCM header takes 4
  // bytes per channel, 8 in all, so a chunk of 7 cannot hold one.
  const Case cases[] = {
      {"offset past the bag", with([&](auto& c) { c.offset = static_cast<uint32_t>(bank.bag.size()) + 1; }),
       "audio.bag: clip outside the bag" + suffix},
      {"size past the bag", with([&](auto& c) { c.size = static_cast<uint32_t>(bank.bag.size()); c.offset = 1; }),
       "audio.bag: clip outside the bag" + suffix},
      {"offset and size wrap", with([](auto& c) { c.offset = 0xFFFFFF00u; c.size = 0x200; }),
       "audio.bag: clip outside the bag" + suffix},
      {"chunk size 0", with([](auto& c) { c.chunk_size = 0; }), "audio.bag: bad chunk size 0" + suffix},
      {"chunk below the stereo header", with([](auto& c) { c.chunk_size = 7; c.flags |= qv7assets::kBagClipStereo; }),
       "audio.bag: bad chunk size 7" + suffix},
      {"neither PCM nor ADPCM", with([](auto& c) { c.flags = qv7assets::kBagClip16Bit; }),
       "audio.bag: unsupported format flags 4" + suffix},
  };
  for (const Case& c : cases) {
    // A fresh record per case: its rate must still be 0 after the throw, so the decoder may not
    // fill it before its checks pass.
    AudioClipInfo info;
    try {
      qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), c.clip, info);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.error) << c.name;
    }
    EXPECT_EQ(info.sample_rate, 0) << c.name << ": a failed decode leaves the record alone";
  }
}

TEST(AudioBag, StepIndexAbove88IsAnError) {
  auto bank = qv7fixtures::make_audio_bank(sample_clips());
  const AudioIdx idx = load_idx(bank.idx);
  const qv7assets::BagClip* clip = idx.find("Stereo_ADPCM");
  // A block starts with 4 header bytes per channel, the step index being the third. Skipping one
  // block of 1024, the left header of 4 and the 2 sample bytes lands 1030 bytes into the clip.
  // Damaging the second block shows that the check is made beyond the first header as well.
  bank.bag[clip->offset + clip->chunk_size + 4 + 2] = 200;  // second block, right channel
  AudioClipInfo info;
  EXPECT_THROW(qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), *clip, info), std::runtime_error);
}

TEST(AudioBag, EmptyAndTinyClips) {
  qv7assets::BagClip clip;
  clip.name = "tiny";
  clip.flags = qv7assets::kBagClipImaAdpcm;
  clip.chunk_size = 512;
  // The same bytes serve both formats. As an ADPCM header they hold the sample 16, low byte first,
  // then step index 5 and a zero byte; as stereo PCM they are the frame 16, 5. 0xAB is the stray
  // byte at the end.
  const std::vector<uint8_t> bag = {0x10, 0x00, 0x05, 0x00, 0xAB};
  AudioClipInfo info;
  clip.size = 0;
  EXPECT_TRUE(qv7assets::decode_bag_clip(bag.data(), bag.size(), clip, info).empty());
  clip.size = 3;  // less than a block header: nothing to decode
  EXPECT_TRUE(qv7assets::decode_bag_clip(bag.data(), bag.size(), clip, info).empty());
  clip.size = 5;  // a header and a stray byte: the header's sample only
  EXPECT_EQ(qv7assets::decode_bag_clip(bag.data(), bag.size(), clip, info), std::vector<int16_t>{16});
  clip.flags = qv7assets::kBagClipPcm | qv7assets::kBagClip16Bit | qv7assets::kBagClipStereo;
  clip.size = 5;  // one stereo frame and a stray byte
  EXPECT_EQ(qv7assets::decode_bag_clip(bag.data(), bag.size(), clip, info), (std::vector<int16_t>{16, 5}));
}

// 8-bit clips carry the sample's high byte, unsigned; they come back widened, 128 as silence.
TEST(AudioBag, EightBitPcmDecodes) {
  // Six values make six mono frames or three stereo ones, so both clips can share the same samples
  // and expected result.
  qv7fixtures::BagClipSource mono{"mono8", {0, 256, -256, 32767, -32768, 1000}, 1, 11025, false};
  mono.eight_bit = true;
  qv7fixtures::BagClipSource stereo = mono;
  stereo.name = "stereo8";
  stereo.channels = 2;
  const auto bank = qv7fixtures::make_audio_bank({mono, stereo});
  const AudioIdx idx = load_idx(bank.idx);
  for (const char* name : {"mono8", "stereo8"}) {
    const qv7assets::BagClip* clip = idx.find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(qv7assets::bag_clip_kind(*clip), qv7assets::BagClipKind::Pcm8);
    AudioClipInfo info;
    // The low byte is lost on the way in: 32767 keeps 127 and returns as 127 * 256 = 32512, and
    // 1000 keeps 3 and returns as 768. Multiples of 256 come back unchanged.
    EXPECT_EQ(qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), *clip, info),
              (std::vector<int16_t>{0, 256, -256, 32512, -32768, 768}))
        << name;
    EXPECT_EQ(info.sample_rate, 11025);
    EXPECT_EQ(info.channels, name[0] == 's' ? 2 : 1);
  }
  // Half a stereo frame at the end is dropped.
  qv7assets::BagClip odd = *idx.find("stereo8");
  // A stereo frame takes 2 bytes here, so 5 bytes hold two whole frames, which is 4 samples.
  odd.size = 5;
  AudioClipInfo info;
  EXPECT_EQ(qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), odd, info).size(), 4u);
}

// A bank with a clip of an unknown kind among good ones: the kind says which to skip, and the
// others decode.
TEST(AudioBag, UnknownKindsCanBeSkippedClipByClip) {
  const auto bank = qv7fixtures::make_audio_bank(sample_clips());
  const AudioIdx idx = load_idx(bank.idx);
  std::vector<qv7assets::BagClip> clips = idx.clips();
  // With neither the PCM nor the ADPCM flag set, the kind is Unknown. The change is made in a copy
  // of the clip list.
  clips[0].flags = qv7assets::kBagClip16Bit | qv7assets::kBagClipStereo;
  size_t decoded = 0;
  for (const auto& clip : clips) {
    // Testing the kind first matters because decode_bag_clip throws on such flags.
    if (qv7assets::bag_clip_kind(clip) == qv7assets::BagClipKind::Unknown) continue;
    AudioClipInfo info;
    EXPECT_NO_THROW(qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), clip, info)) << clip.name;
    ++decoded;
  }
  // Four of the five clips must decode, so skipping a good one would fail here too.
  EXPECT_EQ(decoded, clips.size() - 1);
}

}  // namespace
