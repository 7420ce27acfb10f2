// A network match in the scene: the hand-over from the lobby and the release after the match,
// the lockstep gate in front of every logic frame with its checksum, and the network work of
// each rendered frame (speed, transport, global messages, away players, departures, leaving).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/scene_driver.h"
#include "app/settings.h"
#include "engine/save/sync_hash.h"
#include "game/campaign/camp_text.h"
#include "game/frontend/front_end.h"
#include "game/paint/production_chrome.h"
#include "game/scene/game_scene.h"
#include "net/net_frame_crc.h"
#include "render/hud_text.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

constexpr std::uint64_t kNetAwayCapSeconds = 300;
constexpr double kNetNoticeSeconds = 8.0;
constexpr std::size_t kNetMessagesKept = 64;

long net_env_desync_at() {
  const char* v = std::getenv("QV7_NET_DESYNC_AT");
  return v == nullptr || v[0] == '\0' ? -1L : std::atol(v);
}

bool net_env_fuzz() {
  const char* v = std::getenv("QV7_NET_FUZZ");
  return v != nullptr && v[0] == '1';
}

int net_clamp_speed(int speed) { return std::clamp(speed, 0, 6); }

}  // namespace

// ---- Hand-over and release -------------------------------------------------------------

void GameScene::net_adopt() {
  if (!g_pending_netplay) return;
  net_ = std::exchange(g_pending_netplay, nullptr);
  // The developer switches are read once a match, so that one process can run several.
  net_desync_at_ = net_env_desync_at();
  net_fuzz_ = net_env_fuzz();
  world_.local_house_ = local_house_;
  net_speed_ = net_clamp_speed(net_->game_speed);
  qv7::net::NetGame& game = *net_->game;
  game.set_speed(net_speed_);
  if (g_user_settings != nullptr) {
    saved_game_speed_ = g_user_settings->GameSpeed;
    g_user_settings->GameSpeed = net_speed_;
  }
  SDL_Log("[net] lockstep match: local house %d, %zu houses, hash every %d frames, max_ahead %u fsr %u",
          local_house_, net_->players.size(), net_->hash_every, game.session().max_ahead(),
          static_cast<unsigned>(game.session().frame_send_rate()));
  net_post("Network game: waiting for every player to finish loading...", 8.0, SDL_Color{0, 0, 0, 0});
}

void GameScene::net_release() {
  if (!net_) return;
  pending_scene_.reset();
  qv7::net::NetGame& game = *net_->game;
  if (!net_exit_done_ && !game.exit_requested()) game.request_exit();
  if (g_user_settings != nullptr && saved_game_speed_ >= 0) g_user_settings->GameSpeed = saved_game_speed_;
  saved_game_speed_ = -1;
  const qv7::net::LockstepSession& s = game.session();
  SDL_Log("[net] pacing: desired fps %u, tick fps %g, max_ahead %u fsr %u", s.fps(), net_tick_fps(),
          s.max_ahead(), static_cast<unsigned>(s.frame_send_rate()));
  SDL_Log("[net] rejected: %d packets, %d events, %d removeplayer", s.counters().packets_rejected,
          s.counters().events_rejected, game.removeplayer_refused());
  if (sync_hashes_ != 0)
    SDL_Log("[net] sync hash: %d computed, avg %g ms, max %g ms; stalls %d", sync_hashes_,
            sync_hash_ms_total_ / sync_hashes_, sync_hash_ms_max_, sync_stalls_);
  std::shared_ptr<NetPlay> lingering = std::move(net_);
  net_.reset();
  g_net_lingering.push_back(LingeringNet{[lingering] { return lingering->game->poll_exit(); }});
}

// The in-game menu offers the network pages in a network match, and "Observe" while the local
// player still plays and more than one human player is left in the match.
void GameScene::net_menu_flags() {
  menu_.network = net_ != nullptr;
  menu_.can_observe = false;
  if (!net_ || observer_ || world_.house_defeated(local_house_)) return;
  if (static_cast<std::size_t>(local_house_) < world_.house_outcome_.size() &&
      world_.house_outcome_[std::size_t(local_house_)] != 0)
    return;
  int playing = 0;
  for (const NetPlayer& p : net_->players)
    if (!p.computer && !world_.house_defeated(p.house) &&
        std::find(houses_out_.begin(), houses_out_.end(), p.house) == houses_out_.end())
      ++playing;
  menu_.can_observe = playing > 1;
}

// ---- Gate ------------------------------------------------------------------------------

bool GameScene::net_gate() {
  if (!net_ || net_ended_ || net_left_) return false;
  std::vector<Command> due;
  const qv7::net::NetGame::Step result = net_->game->step([this] { return net_checksum(); }, due);
  if (result == qv7::net::NetGame::Step::Stall) {
    if (!net_stalled_) {
      net_stalled_ = true;
      ++sync_stalls_;
      stall_started_ms_ = net_->now_ms();
    }
    return false;
  }
  if (result != qv7::net::NetGame::Step::Run) {
    net_end(static_cast<int>(result));
    return false;
  }
  net_stalled_ = false;
  stall_started_ms_ = 0;
  for (Command& c : due)
    if (valid_net_command(world_, c)) queue_.push(std::move(c));
  net_gate_hooks();
  return true;
}

// The checksum of the World every peer compares: the full sync hash with the scene's own list
// folded in, or the cheap frame checksum; both with the map's triggers in a campaign match.
// Timed for the match's statistics.
std::uint32_t GameScene::net_checksum() {
  const auto start = std::chrono::steady_clock::now();
  const MapTriggerSystem* triggers = campaign_ ? campaign_->triggers_.get() : nullptr;
  std::uint32_t crc = 0;
  if (net_->full_hash) {
    std::uint64_t h = save::world_sync_hash(world_, triggers);
    for (const std::int32_t v : free_unit_buildings_) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
    crc = static_cast<std::uint32_t>(h >> 32) ^ static_cast<std::uint32_t>(h);
  } else {
    crc = net_frame_crc(world_, &free_unit_buildings_, triggers);
  }
  const double ms =
      static_cast<double>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count()) /
      1e6;
  sync_hash_ms_total_ += ms;
  sync_hash_ms_max_ = std::max(sync_hash_ms_max_, ms);
  ++sync_hashes_;
  return crc;
}

// Developer switches of the run branch and the trail of recorded checksums.
void GameScene::net_gate_hooks() {
  if (net_desync_at_ >= 0 && static_cast<std::uint32_t>(net_desync_at_) == logic_frame_) {
    const int houses = world_.house_count() > 0 ? world_.house_count() : World::kDefaultHouseCount;
    if (local_house_ >= 0 && local_house_ < houses &&
        static_cast<std::size_t>(local_house_) < world_.house_credits_.size())
      world_.house_credits_[std::size_t(local_house_)] += 1.0;
    SDL_Log("[net] TEST: injected a divergence at frame %u", logic_frame_);
    pres_log(0, "net test divergence");
  }
  if (net_fuzz_ && logic_frame_ >= 300 && logic_frame_ <= 2399 && logic_frame_ % 37 == 0)
    net_->game->session().send_test_garbage(static_cast<int>(logic_frame_ / 37));
  const std::uint32_t n = static_cast<std::uint32_t>(std::max(net_->hash_every, 15));
  if (logic_frame_ % n == 0 && logic_frame_ != last_trail_frame_) {
    last_trail_frame_ = logic_frame_;
    SDL_Log("[net] trail f=%u crc=%08x", logic_frame_, net_->game->session().crc_at(logic_frame_));
  }
}

// A network verdict ends the match for good: the end dialog's texts, one log and trace line,
// and a desync report when the peers went apart.
void GameScene::net_end(int result) {
  if (net_ended_) return;
  net_ended_ = true;
  const qv7::net::DesyncRecord& d = net_->game->session().desync();
  switch (result) {
    case 3:
      net_end_title_ = net_text("TXT_SCENARIOS_DO_NOT_MATCH", "Scenarios do not match!");
      net_end_text_ = "The players' game data or map differ, the match cannot start.";
      (void)net_write_desync_dump();
      break;
    case 4:
      net_end_title_ = "Connection failed";
      net_end_text_ = "Not every player made it into the game.";
      break;
    case 2: {
      net_end_title_ = net_text("TXT_OUT_OF_SYNC", "Out of sync!");
      net_end_text_ = "The game is out of sync with " + net_->name_of(d.player) + " (frame " +
                      std::to_string(d.frame) + "). It cannot continue.";
      const std::string report = net_write_desync_dump();
      if (!report.empty()) net_end_text_ += "\nDesync report: " + report;
      break;
    }
    default:
      net_end_title_ = "Network error";
      net_end_text_ = "The match had to end.";
      break;
  }
  const char* name = qv7::net::NetGame::step_name(result);
  SDL_Log("[net] match ended: %s at frame %u (oos house %d frame %u local %u remote %u)", name,
          logic_frame_, d.player, d.frame, d.own_crc, d.peer_crc);
  pres_log(0, std::string("net end ") + name);
}

// A string-table text, or the built-in English one when the table lacks it.
std::string GameScene::net_text(const char* key, const char* fallback) const {
  const std::string s = camp::csf_text(install_dir_, key);
  return s.empty() || s == key ? std::string(fallback) : s;
}

// ---- The network work of a rendered frame ----------------------------------------------

void GameScene::net_frame() {
  if (!net_) return;
  qv7::net::NetGame& game = *net_->game;
  if (g_user_settings != nullptr && g_user_settings->GameSpeed != net_speed_ && !net_left_) {
    const int wanted = net_clamp_speed(g_user_settings->GameSpeed);
    g_user_settings->GameSpeed = net_speed_;
    Command c;
    c.type = EventType::GameSpeed;
    c.value = wanted;
    issue(std::move(c));
  }
  if (net_->transport) net_->transport->tick(net_->now_ms());

  std::vector<qv7::net::NetChat> chats;
  std::vector<qv7::net::AwayNotice> aways;
  std::vector<qv7::net::BeaconMsg> beacons;
  game.poll_global(chats, aways, beacons);
  for (const qv7::net::BeaconMsg& m : beacons) net_beacon_message(m);
  for (const qv7::net::NetChat& m : chats) net_chat_message(m);
  const std::uint64_t now = net_->now_ms();
  net_away_notices(aways, now);

  std::erase_if(away_players_, [&](const std::pair<int, std::uint64_t>& a) {
    return a.second <= now || !game.is_remote(a.first);
  });
  if (!away_players_.empty() || now < hold_until_ms_) game.session().hold_wait();

  for (const auto& [house, lost] : game.take_removed())
    SDL_Log("[net] connection to house %d %s", house, lost ? "lost" : "closed");

  if (net_exit_done_ && !net_ended_ && (net_left_ || game.connected_players() < 2) && !next_scene_) {
    next_scene_ = pending_scene_ ? std::move(pending_scene_) : make_main_menu_scene(no_audio_);
    if (!next_scene_) quit_ = true;
  }
}

void GameScene::net_away_notices(const std::vector<qv7::net::AwayNotice>& aways, std::uint64_t now) {
  for (const qv7::net::AwayNotice& a : aways) {
    ++away_notices_;
    std::erase_if(away_players_, [&](const std::pair<int, std::uint64_t>& e) { return e.first == a.player; });
    // A peer's word on how long it stays away holds everyone's wait clock only so long.
    if (!a.back)
      away_players_.emplace_back(a.player, now + 1000 * std::min<std::uint64_t>(a.seconds, kNetAwayCapSeconds));
    const std::string name = net_->name_of(a.player);
    net_post(a.back ? name + " is back." : name + " paused the game (app in the background).", kNetNoticeSeconds,
             house_colour(a.player));
    pres_log(0, std::string("net away ") + (a.back ? "back " : "away ") + std::to_string(a.player));
    SDL_Log("[net] %s house %d (%u s)", a.back ? "back" : "away", a.player, a.seconds);
  }
}

double GameScene::net_tick_fps() const {
  if (!net_) return 15.0;
  const qv7::net::LockstepSession& s = net_->game->session();
  return net_tick_rate(s.fps(), net_->game->mode(), s.max_ahead(), s.peer_lag_frames());
}

// What a command does in a network match besides its World effect: the agreed speed and the
// departures, at the same frame on every peer.
void GameScene::net_command_effects(const Command& c) {
  if (!net_) return;
  if (c.type == EventType::GameSpeed) {
    net_speed_ = net_clamp_speed(c.value);
    net_->game->set_speed(net_speed_);
    if (g_user_settings != nullptr) g_user_settings->GameSpeed = net_speed_;
    SDL_Log("[net] game speed %d (house %d) at frame %u", net_speed_, c.house, logic_frame_);
  } else if (c.type == EventType::Exit) {
    net_house_left(c.house, true);
  } else if (c.type == EventType::RemovePlayer) {
    net_house_left(c.value, false);
  }
}

// ---- Messages and colours --------------------------------------------------------------

void GameScene::net_post(const std::string& text, double seconds, SDL_Color colour) {
  // Peers can say a lot in a long match: only the latest lines are kept for the panel.
  if (net_messages_.size() >= kNetMessagesKept) net_messages_.erase(net_messages_.begin());
  net_messages_.push_back(NetMessage{text, seconds, colour});
}

double GameScene::net_message_seconds() const { return std::max(4.0, 60.0 * rules_.general_double("MessageDelay", 0.6)); }

SDL_Color GameScene::house_colour(int house) const {
  SDL_Color c = chrome_house_colour(world_, house);
  c.a = 255;
  return c;
}

std::string GameScene::net_local_name() const { return net_ ? net_->name_of(local_house_) : std::string(); }

}  // namespace qv7engine
