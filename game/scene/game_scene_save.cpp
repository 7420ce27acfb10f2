// The match's state as blobs and their hash, the command log's header, hash lines and end line,
// state dumps on request and the replay's checkpoint check.
#include "game/scene/game_scene.h"

#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "app/version.h"
#include "engine/commands/command_log.h"
#include "engine/save/archive.h"
#include "engine/save/host_section.h"
#include "engine/save/record_fields.h"
#include "engine/save/save_access.h"
#include "engine/save/sync_hash.h"
#include "engine/save/trigger_section.h"
#include "game/campaign/campaign_runtime.h"
#include "game/rules/p5_features.h"

namespace qv7engine {

// Reduces the match to bytes and a 64-bit hash, so that a replay can be checked against its
// recording tick by tick. sim_state_blobs lays the simulated state out as named blobs, and
// state_hash folds the same records in the same order without building them, so a change to one
// must be made in the other. While recording, open_command_log writes the header, rec_checkpoint
// adds hash lines and finish_command_log ends the log, all through write_log, which gives up after
// the first failure. While replaying, rec_checkpoint compares hashes with the recorded ones.
std::uint64_t scene_state_hash(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& blobs) {
  std::uint64_t h = kSceneStateHashStart;
  // Only the bytes count, neither blob names nor lengths: "ab","c" hashes like "a","bc", while a
  // change of blob order changes the result.
  for (const auto& blob : blobs)
    for (const std::uint8_t b : blob.second) {
      // XOR before multiply, wrapping at 64 bits, is the FNV-1a order; swapping the two would
      // change the hashes and break the match with recorded ones.
      h ^= b;
      h *= 0x100000001B3ull;
    }
  return h;
}

// apply_save puts each of these fields back, so a field added here has to be restored there too.
save::SceneSave GameScene::scene_record() const {
  save::SceneSave r;
  r.view_x = camera_.x;
  r.view_y = camera_.y;
  r.sidebar_tab = current_tab_;
  r.shown_credits = shown_credits_;
  r.placing_queue = place_category_;
  r.opening_states = free_unit_buildings_;
  return r;
}

std::vector<std::uint8_t> GameScene::world_state_bytes() const { return save::save_world(world_); }

// Holds the full scene record, view and sidebar included, so it is not what state_hash covers.
// save_from_dialog uses its size to estimate the room a save needs.
std::vector<std::uint8_t> GameScene::state_bytes() const {
  std::vector<std::uint8_t> out = world_state_bytes();
  const std::vector<std::uint8_t> scene = save::to_bytes(scene_record());
  out.insert(out.end(), scene.begin(), scene.end());
  return out;
}

namespace {

// What the state covers of the scene: not where the player looks nor what the sidebar shows.
save::SceneSave scene_save_sim_record(const save::SceneSave& full) {
  save::SceneSave sim;
  // The other fields keep their defaults and add the same bytes every time, so a different camera
  // position or open tab does not count as a divergence.
  sim.opening_states = full.opening_states;
  return sim;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> GameScene::sim_state_blobs() const {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> blobs;
  blobs.emplace_back("world", world_state_bytes());
  blobs.emplace_back("scene", save::to_bytes(scene_save_sim_record(scene_record())));
  // Without triggers neither campaign blob is written; state_hash tests the same condition.
  if (campaign_ && campaign_->triggers_) {
    blobs.emplace_back("trig", save::save_triggers(*campaign_->triggers_));
    blobs.emplace_back("host", save::save_host(campaign_->capture()));
  }
  return blobs;
}

// The world's hash seeds the hasher, so the later records continue one running hash, as if all the
// bytes lay in a row.
std::uint64_t GameScene::state_hash() const {
  // The hash of the blobs' bytes, folded straight from the records without building them.
  save::SaveHasher hasher(save::world_save_hash(world_, kSceneStateHashStart));
  save::SceneSave sim = scene_save_sim_record(scene_record());
  save::io(hasher, sim);
  if (campaign_ && campaign_->triggers_) {
    save::io(hasher, *campaign_->triggers_);  // the hasher only reads
    CampaignHostSave host = campaign_->capture();
    save::io(hasher, host);
  }
  return hasher.value();
}

void GameScene::write_log(const std::string& text) {
  // Callers need not check for a log: without one, or after a failed write, the text is dropped.
  if (!cmd_log_ || log_write_failed_) return;
  cmd_log_->write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!*cmd_log_) {
    // A log cut short would replay as a different match: say so once and write no more.
    log_write_failed_ = true;
    SDL_Log("[record] write to the command log failed at tick %u; the log is incomplete", logic_frame_);
  }
}

void GameScene::open_command_log() {
  const std::string path = g_cmd_record_path;
  // Cleared before the file is opened, so a failed open uses up the request as well.
  g_cmd_record_path.clear();  // only the first match after the option records
  if (path.empty()) return;
  auto log = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*log) {
    SDL_Log("[record] cannot open the command log %s; the match is not recorded", path.c_str());
    return;
  }
  // Must come before the header, since write_log drops text while cmd_log_ is null.
  cmd_log_ = std::move(log);
  write_log(command_log_header(kVersionText, save::to_bytes(config_), g_crate_seed_used, kWinW, kWinH));
  SDL_Log("[record] command log -> %s", path.c_str());
  const char* check = std::getenv("QV7_REC_CHECK");
  // The interval in ticks between hash lines; an unset, negative or non-numeric value gives 0,
  // which turns them off.
  rec_check_ = check != nullptr ? std::max(0, std::atoi(check)) : 0;
}

void GameScene::finish_command_log() {
  if (!cmd_log_) return;
  const std::uint64_t hash = state_hash();
  write_log(command_log_end_line(logic_frame_, hash));
  if (!log_write_failed_) {
    // The stream buffers its output, so a failed write may only show once it is flushed.
    cmd_log_->flush();
    if (!*cmd_log_) {
      log_write_failed_ = true;
      SDL_Log("[record] write to the command log failed at its end line; the log is incomplete");
    }
  }
  if (log_write_failed_) return;  // no end report for a log that is cut
  char line[128];
  std::snprintf(line, sizeof(line), "[record] end tick=%u commands=%u state_hash=%016" PRIx64, logic_frame_,
                recorded_commands_, hash);
  SDL_Log("%s", line);
}

void GameScene::rec_checkpoint() {
  const char* dump = std::getenv("QV7_REC_DUMP");
  // The remembered tick keeps a second call on the same tick from dumping again; the checkpoint
  // below is guarded the same way.
  if (dump != nullptr && std::atoi(dump) == static_cast<std::int64_t>(logic_frame_) &&
      static_cast<std::int64_t>(logic_frame_) != rec_dump_frame_) {
    rec_dump_frame_ = logic_frame_;
    const char* prefix = std::getenv("QV7_REC_DUMP_PREFIX");
    // Recording and replay get separate names, such as state.record.world.bin and
    // state.replay.world.bin, so the blobs of one tick can be compared to find the part that
    // differs.
    const std::string base = std::string(prefix != nullptr ? prefix : "state") + (replaying_ ? ".replay" : ".record");
    for (const auto& blob : sim_state_blobs()) {
      std::ofstream out(base + "." + blob.first + ".bin", std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(blob.second.data()), static_cast<std::streamsize>(blob.second.size()));
    }
  }
  // The interval is tested before the modulo, which would otherwise divide by zero. With 300,
  // ticks 300 and 600 get a line.
  if (cmd_log_ && rec_check_ > 0 && logic_frame_ % static_cast<std::uint32_t>(rec_check_) == 0 &&
      logic_frame_ != rec_check_frame_) {
    rec_check_frame_ = logic_frame_;
    write_log(command_log_checkpoint_line(logic_frame_, state_hash()));
  }
  if (!replaying_) return;
  // Relies on checkpoints in ascending order of frame. With checkpoints at 100 and 200 and a call
  // at tick 150, the first is passed over uncompared and the second waits.
  while (replay_checkpoint_next_ < replay_checkpoints_.size() &&
         logic_frame_ >= replay_checkpoints_[replay_checkpoint_next_].frame) {
    const ReplayCheckpoint& cp = replay_checkpoints_[replay_checkpoint_next_++];
    // After the first divergence the remaining checkpoints are used up without hashing, so only
    // the first is reported.
    if (cp.frame != logic_frame_ || replay_diverged_) continue;
    char hash[24];
    // The hashes are compared as text, so the recorded one must also be 16 lower-case digits with
    // leading zeros: 0x1f reads 000000000000001f.
    std::snprintf(hash, sizeof(hash), "%016" PRIx64, state_hash());
    if (cp.hash == hash) continue;
    replay_diverged_ = true;
    char line[128];
    std::snprintf(line, sizeof(line), "[replay] first divergence at checkpoint tick %u: %s recorded %s", cp.frame,
                  hash, cp.hash.c_str());
    replay_divergence_ = line;
    SDL_Log("%s", line);
  }
}

}  // namespace qv7engine
