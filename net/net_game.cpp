// The network game over its lockstep session and the manager's global channel.
#include "net/net_game.h"

#include <algorithm>

#include "net/byte_order.h"
#include "net/command_bridge.h"

namespace qv7::net {

namespace mf = msg_format;

// Runs a networked match on top of a lockstep session: local commands go in through issue, and
// step returns the commands of all players for the frame that is ready. The caller repeats step
// while it returns Stall, and after Run applies the commands before stepping again, because the
// next step may checksum the world. Chat, beacons and away notices bypass the lockstep and travel
// on the manager's global channel to poll_global. Leaving means request_exit first, then poll_exit
// until it returns true.
std::pair<std::uint32_t, std::uint32_t> net_clamped_timing(std::int32_t frame_send_rate, std::int32_t max_ahead) {
  const auto rate = static_cast<std::uint32_t>(std::clamp(frame_send_rate, 1, 30));
  auto ahead = static_cast<std::uint32_t>(std::clamp(max_ahead, 1, 255));
  // Rounds up to a multiple of the send rate, so rate 4 with ahead 10 gives 12; the next line caps
  // rate 4 at 252.
  ahead = (ahead + rate - 1) / rate * rate;
  ahead = std::min(ahead, (rate + 249) / rate * rate);
  return {rate, ahead};
}

// The frames between two checksums. Peers need the same interval, because step repeats the old
// checksum in between and theirs would otherwise differ at the same frame.
std::int32_t net_default_hash_every(bool full_hash) { return full_hash ? 15 : 1; }

NetGame::NetGame(NetManager& manager, NetGameConfig c)
    : manager_(manager),
      self_id_(c.self_id),
      players_(c.players),
      peers_(c.peers),
      host_id_(c.host_id),
      master_id_(c.host_id),
      hash_every_(std::max(c.hash_every, 1)),
      hold_ms_(c.hold_ms),
      mode_(c.mode),
      speed_(std::clamp(c.game_speed, 0, 6)) {
  for (const NetPeer& p : peers_) manager_.create_connection(p.player, p.addr);
  manager_.set_timing(ChannelTiming{std::max<std::uint32_t>(30, manager_.response_time() + 2), 0xFFFFFFFFu, 600});
  if (master_id_ < 0) {
    // Without a host the lowest human id decides, so that no player may remove another alone.
    master_id_ = self_id_;
    for (const NetPeer& p : peers_) master_id_ = std::min(master_id_, p.player);
  }
  const auto [rate, ahead] = net_clamped_timing(c.frame_send_rate, c.max_ahead);
  LockstepConfig lc;
  lc.mode = c.mode;
  lc.protocol = 2;
  lc.self_id = self_id_;
  lc.players = players_;
  lc.timing_master = c.timing_master;
  lc.master_id = master_id_;
  lc.max_ahead = ahead;
  lc.frame_send_rate = rate;
  lc.game_speed = std::clamp(c.game_speed, 0, 6);
  lc.check_from = c.check_from;
  session_ = std::make_unique<LockstepSession>(manager_, lc);
  // The callback holds this, so the object must stay at its address while the session lives.
  // Removals collect in removed_ until take_removed empties it.
  session_->set_on_removed([this](int player, bool announced) { removed_.emplace_back(player, announced); });
}

void NetGame::feed_backlog() {
  while (!backlog_.empty() && session_->queue_local(backlog_.front())) backlog_.pop_front();
}

bool NetGame::issue(const qv7engine::Command& command) {
  qv7engine::Command c = command;
  c.house = static_cast<std::int8_t>(self_id_);
  bool all = true;
  // An event goes straight to the session only while the backlog is empty, or it would overtake
  // older ones. Past kBacklogLimit events are dropped and the result is false, though the others
  // stay queued.
  for (Event& e : to_events(c)) {
    // An order for more units than the send queue holds keeps its rest for the next packets.
    if (backlog_.empty() && session_->queue_local(e)) continue;
    if (backlog_.size() >= kBacklogLimit) {
      all = false;
      continue;
    }
    backlog_.push_back(std::move(e));
  }
  return all;
}

NetGame::Step NetGame::step(const CrcProvider& provider, std::vector<qv7engine::Command>& out) {
  out.clear();
  // Stays true through stalls, so repeated calls for one frame neither checksum the world nor
  // begin the frame again.
  if (!frame_begun_) {
    feed_backlog();
    const std::uint32_t frame = session_->frame();
    // The first frame is always checksummed. With an interval of 15 the provider then runs at
    // frames 15, 30 and so on, and the frames between send last_crc_ again.
    if (!crc_valid_ || frame % static_cast<std::uint32_t>(hash_every_) == 0) {
      last_crc_ = provider ? provider() : 0;
      ++provider_calls_;
      crc_valid_ = true;
    }
    session_->begin_frame(last_crc_);
    frame_begun_ = true;
  }
  switch (session_->poll()) {
    case LockstepSession::kRun: break;
    case LockstepSession::kStall:
      // Before the first frame, other players may still be loading. For hold_ms_ from the first
      // stall, hold_wait keeps restarting the session's wait clock; after that the session's own
      // timeouts count.
      if (session_->frame() == 0) {
        const std::uint32_t now = manager_.now_ms();
        if (!hold_started_) {
          hold_started_ = true;
          hold_start_ = now;
        }
        if (static_cast<std::int64_t>(now - hold_start_) < hold_ms_) session_->hold_wait();
      }
      return Step::Stall;
    case LockstepSession::kMismatch: return Step::ScenarioMismatch;
    case LockstepSession::kFailed: return Step::Failed;
    case LockstepSession::kTimeout: return Step::Timeout;
    default: return Step::OutOfSync;
  }
  std::vector<NetCommand> records;
  for (const ExecItem& item : session_->exec()) {
    NetCommand r;
    if (!event_to_command(item.event, r)) continue;
    if (r.type == EV_REMOVEPLAYER && !removeplayer_allowed(r.value, r.player)) {
      ++removeplayer_refused_;
      continue;
    }
    records.push_back(std::move(r));
  }
  out = from_net(records);
  // Stamped before end_frame closes the frame, so the commands carry the number of the frame they
  // belong to.
  for (qv7engine::Command& c : out) c.frame = session_->frame();
  session_->end_frame();
  frame_begun_ = false;
  return Step::Run;
}

const char* NetGame::step_name(Step s) { return step_name(static_cast<int>(s)); }

const char* NetGame::step_name(int s) {
  static constexpr const char* kStepNames[] = {"run", "stall", "out-of-sync", "scenario-mismatch", "timeout", "failed"};
  return s >= 0 && s < 6 ? kStepNames[s] : "?";
}

// Players may remove themselves, the master may remove anyone, and anyone may remove the master,
// who could otherwise never be removed once gone. With master 0, player 1 removing 2 is refused,
// but removing 0 is allowed. Only the fixed player list and master_id_ decide, so peers with the
// same setup reach the same verdict.
bool NetGame::removeplayer_allowed(int removed, int issuer) const {
  const auto in = [this](int id) { return std::find(players_.begin(), players_.end(), id) != players_.end(); };
  if (!in(removed) || !in(issuer)) return false;
  return removed == issuer || issuer == master_id_ || removed == master_id_;
}

void NetGame::request_exit() {
  if (exit_requested_) return;
  exit_requested_ = true;
  session_->request_exit();
}

// Without an earlier request_exit there is nothing to wait for, and the answer is true at once.
bool NetGame::poll_exit() { return exit_requested_ ? session_->poll_exit() : true; }

std::vector<std::pair<int, bool>> NetGame::take_removed() { return std::exchange(removed_, {}); }

const NetPeer* NetGame::peer_of(int player) const {
  for (const NetPeer& p : peers_) {
    if (p.player == player) return &p;
  }
  return nullptr;
}

// peers_ keeps players who have left, so the session must confirm that the connection still
// exists.
bool NetGame::is_remote(int player) const { return peer_of(player) && session_->has_peer(player); }

void NetGame::drop_player(int player) {
  if (is_remote(player)) session_->destroy_connection(player, true);
}

int NetGame::house_of(const PeerAddr& addr) const {
  for (const NetPeer& p : peers_) {
    if (p.addr == addr) return p.player;
  }
  return -1;
}

// A null recipients list means every peer still connected; an empty list reaches nobody.
void NetGame::send_to_peers(const MsgBytes& body, bool want_ack, const std::vector<int>* recipients) {
  for (const NetPeer& p : peers_) {
    if (!session_->has_peer(p.player)) continue;
    if (recipients && std::find(recipients->begin(), recipients->end(), p.player) == recipients->end()) continue;
    manager_.send_global(body.data(), body.size(), want_ack, &p.addr);
  }
  manager_.service();
}

void NetGame::send_chat(const std::string& name, const std::string& text, std::int32_t value,
                        const std::vector<int>* recipients) {
  ChatMessage m;
  m.name = name;
  m.text = utf8_to_u16(text);
  m.value1 = value;
  send_to_peers(encode_chat(m), true, recipients);
}

void NetGame::send_beacon(const BeaconMsg& m) {
  BeaconMsg copy = m;
  copy.player = static_cast<std::int8_t>(self_id_);
  send_to_peers(encode_beacon_msg(copy), true, nullptr);
}

void NetGame::send_away(bool back, std::uint32_t seconds) {
  const MsgBytes body = encode_away(AwayNotice{back, self_id_, seconds});
  for (const NetPeer& p : peers_) {
    if (!session_->has_peer(p.player)) continue;
    // Each peer is sent the notice twice, first without and then with a request for
    // acknowledgement, so a receiver may see it twice.
    manager_.send_global(body.data(), body.size(), false, &p.addr);
    manager_.send_global(body.data(), body.size(), true, &p.addr);
  }
  manager_.service();
}

void NetGame::poll_global(std::vector<NetChat>& chats, std::vector<AwayNotice>& aways,
                          std::vector<BeaconMsg>& beacons) {
  manager_.service();
  ReceivedPacket p;
  while (manager_.get_global(p)) {
    // In a match only the peers speak: the sender is known by its address, and its player
    // id and name come from the peer table, never from the packet.
    const int sender = house_of(p.from);
    // Drops packets from unknown addresses and those too short for the four-byte id read below.
    if (sender < 0 || p.payload.size() < 4) continue;
    const std::uint8_t* b = p.payload.data();
    const std::size_t n = p.payload.size();
    const auto id = static_cast<std::int32_t>(load_u32le(b));
    if (id == mf::kChatId) {
      ChatMessage m;
      if (!decode_chat(b, n, m)) continue;
      const NetPeer* peer = peer_of(sender);
      // The name inside the packet is used only when the peer table has none for this sender.
      chats.push_back(NetChat{sender, peer && !peer->name.empty() ? peer->name : m.name, u16_to_utf8(m.text), m.value1});
    } else if (id == mf::kAwayId || id == mf::kBackId) {
      AwayNotice a;
      if (!decode_away(b, n, a)) continue;
      a.player = sender;
      aways.push_back(a);
    } else if (id == mf::kBeaconPlace || id == mf::kBeaconRemove || id == mf::kBeaconLabel) {
      BeaconMsg m;
      if (!decode_beacon_msg(b, n, m)) continue;
      m.player = static_cast<std::int8_t>(sender);
      if (const NetPeer* peer = peer_of(sender); peer && !peer->name.empty()) m.name = peer->name;
      beacons.push_back(std::move(m));
    } else if (id == mf::kLeftId) {
      // The sender comes from the address, so a player can only announce its own leaving. This
      // queues a removal event, which removeplayer_allowed accepts if this player is the master or
      // the leaver was.
      session_->destroy_connection(sender, true);
    }
  }
}

// Beacons that arrive during this call are taken off the channel and lost, so callers that need
// them must use the other overload.
void NetGame::poll_global(std::vector<NetChat>& chats, std::vector<AwayNotice>& aways) {
  std::vector<BeaconMsg> dropped;
  poll_global(chats, aways, dropped);
}

}  // namespace qv7::net
