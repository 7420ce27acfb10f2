#include <gtest/gtest.h>

#include <thread>

#include "app/settings.h"
#include "game/presentation/pres_audio.h"
#include "render/pres_log.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/presentation/pres_audio_folder.h"

namespace qv7engine {
namespace {

class PresAudioTimed : public ::testing::Test {
 protected:
  PresAudio* front_ = nullptr;
  void open(const qv7gametest::TestFolder& folder, bool ok = true) {
    qv7gametest::write_folder(folder, dir_.path());
    holder_.reset();  // a front is opened once in its life, and lets go of its bundle first
    audio_ = qv7gametest::silent_audio();
    holder_ = std::make_unique<PresAudio>();
    front_ = holder_.get();
    audio_->ok = ok;
    qv7fixtures::capture_log();
    front_->open(dir_.path(), audio_.get(), true);
    qv7fixtures::captured_log();
    g_pres_audio_counts.clear();
    g_pres_log.clear();
    g_pres_log_on = true;
  }
  void SetUp() override { open(qv7gametest::audio_front_folder()); }
  void TearDown() override {
    g_pres_log_on = false;
    g_pres_log.clear();
    g_pres_audio_counts.clear();
    g_user_settings = nullptr;
  }
  // The trace lines since the last call, without their frame prefix.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const std::string& l : g_pres_log) out.push_back(l.substr(l.find(' ', 7) + 1));
    g_pres_log.clear();
    return out;
  }
  using Lines = std::vector<std::string>;

  qv7fixtures::ScratchDir dir_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<PresAudio> holder_;
};

TEST_F(PresAudioTimed, HeldLineSpeaksAtOnceAndTheNextWaitsForTheBusyTime) {
  front_->eva("Short");
  front_->eva("Long");
  EXPECT_EQ(lines(), (Lines{"eva-request Short pending", "eva-play Short clip=evshort len=0.30s",
                            "eva-request Long pending"}));
  EXPECT_DOUBLE_EQ(front_->eva_busy_until_, 0.5);  // a 0.3 s line keeps the channel for 0.5 s
  EXPECT_TRUE(audio_->mixer->eva_active());
  front_->eva_pump(0.49);
  EXPECT_TRUE(lines().empty());
  front_->eva_pump(0.5);
  EXPECT_EQ(lines(), (Lines{"eva-play Long clip=EVLONG len=1.00s"}));
  EXPECT_EQ(audio_->mixer->eva_queued(), 1u);  // the mixer speaks it after the first
  front_->eva("Gone");  // held: the long line keeps the channel a little over 1.5 s
  qv7fixtures::capture_log();
  front_->eva_pump(1.5);
  front_->eva_pump(1.6);
  front_->eva("Gone");
  front_->eva_pump(3.1);
  const std::string err = qv7fixtures::captured_log();
  EXPECT_EQ(err, "[pres-audio] EVA clip evgone unavailable\n");  // reported once
  EXPECT_EQ(lines(), (Lines{"eva-request Gone pending", "eva-play Gone clip=evgone len=1.50s",
                            "eva-request Gone pending", "eva-play Gone clip=evgone len=1.50s"}));
  EXPECT_DOUBLE_EQ(front_->eva_busy_until_, 4.6);
  EXPECT_EQ(g_pres_audio_counts["eva(Gone)"], 2);
  EXPECT_EQ(g_pres_audio_counts["evareq(Gone)"], 2);
}

TEST_F(PresAudioTimed, PriorityDecidesWhatIsHeldOrDropped) {
  front_->eva("Long");  // speaks, busy until 1.0
  lines();
  front_->eva("Short");
  front_->eva("Low");
  front_->eva("Short");
  front_->eva("High");
  EXPECT_EQ(lines(), (Lines{"eva-request Short pending", "eva-request Low dropped", "eva-request Short dropped",
                            "eva-request High pending"}));
  front_->eva("Crit");  // critical: queued, not held
  front_->eva("High");  // the queue is not empty: dropped whatever its priority
  front_->eva_pump(1.1);
  front_->eva_pump(1.59);
  front_->eva_pump(1.6);
  EXPECT_EQ(lines(), (Lines{"eva-request Crit queued", "eva-request High dropped",
                            "eva-play Crit clip=evshort len=0.30s", "eva-play High clip=evshort len=0.30s"}));
}

TEST_F(PresAudioTimed, QueueDedupesOnlyItsLastEntry) {
  front_->eva("Long");
  front_->eva("QA");
  front_->eva("QA");
  front_->eva("QB");
  front_->eva("QA");
  front_->eva("Qi");  // a queued interrupt interrupts nothing
  EXPECT_EQ(lines(), (Lines{"eva-request Long pending", "eva-play Long clip=EVLONG len=1.00s",
                            "eva-request QA queued", "eva-request QA dedupe", "eva-request QB queued",
                            "eva-request QA queued", "eva-request Qi queued"}));
  EXPECT_EQ(front_->eva_requests_.size(), 4u);
  front_->eva("Intr");  // clears queue and held line, stops the channel, speaks now
  EXPECT_EQ(lines(), (Lines{"eva-request Intr interrupt", "eva-play Intr clip=evshort len=0.30s"}));
  EXPECT_TRUE(front_->eva_requests_.empty());
  EXPECT_EQ(audio_->mixer->eva_queued(), 0u);
  EXPECT_TRUE(audio_->mixer->eva_active());
  front_->eva("Nobody");
  EXPECT_EQ(lines(), (Lines{"eva-unknown Nobody"}));
}

TEST_F(PresAudioTimed, SideRecordingsFallBackToTheAlliedOne) {
  front_->side_ = 1;
  front_->eva("Long");
  front_->side_ = 2;
  front_->eva_pump(2);
  front_->eva("Long");
  EXPECT_EQ(lines(), (Lines{"eva-request Long pending", "eva-play Long clip=evlong len=1.00s",
                            "eva-request Long pending", "eva-play Long clip=EVLONG len=1.00s"}));
  // "EVLONG" and "evlong" are two records of one recording.
  EXPECT_EQ(front_->eva_clips_.size(), 2u);
}

// Rotation without an audio device runs on the tracks' own lengths.
TEST_F(PresAudioTimed, TracksRotateInOrder) {
  open(qv7gametest::audio_front_folder(), false);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(i == 3 ? !front_->allowed(i) : front_->allowed(i)) << i;
  front_->music_on_ = true;
  std::vector<int> played;
  for (double now = 0; now < 4.5; now += 0.25) {
    const size_t traced = g_pres_log.size();
    front_->music_step(now);
    if (g_pres_log.size() > traced) played.push_back(front_->track_);
  }
  EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0}));  // 1 s, 1 s and 1.5 s, then round again
  const Lines l = lines();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0].substr(0, l[0].find(" setup_ms=")), "music One sound=one src=theme.mix");
  EXPECT_EQ(l[2].substr(0, l[2].find(" setup_ms=")), "music Three sound=three src=thememd.mix");
}

TEST_F(PresAudioTimed, SideTagsAndSkippedTracks) {
  front_->themes_[0].side = "soviet";
  front_->themes_[1].side = "ulm";
  front_->themes_[2].side = "allied";
  front_->side_ = 1;
  EXPECT_TRUE(front_->allowed(0));
  EXPECT_TRUE(front_->allowed(1));
  EXPECT_FALSE(front_->allowed(2));
  front_->themes_[0].side = "martian";
  EXPECT_FALSE(front_->allowed(0));
  front_->themes_[2].side = "-1";
  EXPECT_TRUE(front_->allowed(2));
  EXPECT_FALSE(front_->allowed(-1));
  EXPECT_FALSE(front_->allowed(4));

  qv7gametest::TestFolder folder = qv7gametest::audio_front_folder();
  folder.members["theme.mix"] = {{"one.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}},
                                 {"two.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 0}}};
  PresAudio other;
  qv7gametest::write_folder(folder, dir_.path());
  qv7fixtures::capture_log();
  other.open(dir_.path(), audio_.get(), true);
  qv7fixtures::captured_log();
  EXPECT_FALSE(other.allowed(0));  // 11 bytes
  EXPECT_FALSE(other.allowed(1));  // no RIFF/WAVE header
  EXPECT_EQ(other.themes_[0].available, 0);
  EXPECT_TRUE(other.allowed(2));
}

TEST_F(PresAudioTimed, JukeboxRepeatAndShuffle) {
  open(qv7gametest::audio_front_folder(), false);
  front_->jukebox_play("qUIET");  // not in the rotation, but the jukebox plays it
  EXPECT_TRUE(front_->music_on_);
  front_->music_step(0);
  EXPECT_EQ(front_->track_id_, "Quiet");
  front_->themes_[3].repeat = true;
  front_->music_step(1);  // 2000 frames at 11025 Hz: ended, but a repeat must still be allowed
  EXPECT_FALSE(front_->music_on_);

  Settings settings;
  settings.IsScoreShuffle = true;
  g_user_settings = &settings;
  front_->themes_[1].normal = front_->themes_[2].normal = false;  // only track 0 left
  front_->jukebox_play("one");
  front_->music_step(2);
  const uint32_t seed = front_->shuffle_seed_;
  front_->music_step(3.5);
  EXPECT_EQ(front_->track_, 0);  // 999 draws refused, then track 0 again
  uint32_t want = seed;
  for (int i = 0; i < 1000; ++i) want = want * 1103515245u + 12345u;
  EXPECT_EQ(front_->shuffle_seed_, want);

  front_->music_stop();
  EXPECT_FALSE(front_->music_on_);
  front_->music_step(10);
  EXPECT_EQ(front_->track_, 0);
  front_->jukebox_play("nothing");
  EXPECT_FALSE(front_->music_on_);
}

TEST_F(PresAudioTimed, StreamedTrackEndsWhenItsStreamDrains) {
  front_->music_on_ = true;
  front_->music_step(0);
  ASSERT_TRUE(front_->music_);
  EXPECT_EQ(audio_->mixer->music(), front_->music_);
  EXPECT_DOUBLE_EQ(front_->track_end_, 180);
  ASSERT_TRUE(front_->music_->wait_ready(5000));
  const std::shared_ptr<MusicStream> stream = front_->music_;
  std::vector<int16_t> buf(2 * 4096);
  uint64_t frames = 0;
  bool stepped_at_end = false;
  while (!stream->finished()) {
    const uint64_t got = stream->read(buf.data(), 4096);
    frames += got;
    if (got == 0) std::this_thread::yield();
    if (stream->finished()) break;
    front_->music_step(1);
    // While the stream plays, the step waits. The decoder thread may reach the end between the
    // check above and the step's own, and the step then moves on rightly; it may also reach it
    // just after the step's check, and the step has waited: only the track tells which. A stream
    // that has ended stays ended, so a step that moved on must find it so.
    if (front_->track_ != 0) {
      ASSERT_TRUE(stream->finished());
      stepped_at_end = true;
      break;
    }
  }
  EXPECT_GE(frames, 22050u);  // the last ADPCM block ends on a group of eight frames
  EXPECT_LT(frames, 22050u + 8);
  if (!stepped_at_end) front_->music_step(1);
  EXPECT_EQ(front_->track_, 1);
}

}  // namespace
}  // namespace qv7engine
