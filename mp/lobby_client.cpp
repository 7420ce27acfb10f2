/*
 * Runs a player's side of a lobby against one host: it asks to join, mirrors the host's options,
 * watches for silence and turns the start message into a session. update drives it all, draining
 * the channel, passing the host's messages to handle and then checking the timers against whatever
 * state handle left. Joining needs both an accepted slot and a complete set of options, which may
 * arrive in either order. A start likewise waits until the options revision it names is in place.
 */
#include "mp/lobby_client.h"

#include <algorithm>

namespace qv7mp {

namespace {

constexpr std::uint64_t kLobbyClientNameMax = 16;

}  // namespace

LobbyClient::LobbyClient(MpNet& net, std::uint64_t host, const MpIdentity& id)
    : channel(net), host_peer(host), identity(id) {}

void LobbyClient::lost(const char* line) {
  reason = RejectReason::Lost;
  state = ClientState::Failed;
  system_line(line);
}

void LobbyClient::update(std::uint64_t now_ms) {
  now = now_ms;
  // Zero means the first update; the host's silence is counted from here, not from time zero.
  if (last_heard == 0) last_heard = now;
  std::vector<LobbyChannel::In> in;
  std::vector<std::uint64_t> failed;
  channel.poll(now, in, failed);
  for (const LobbyChannel::In& msg : in) {
    // Only the host speaks to a client; anybody else's bodies are not ours to act on.
    if (msg.from != host_peer) continue;
    // Any body from the host is a sign of life, even one that handle ignores.
    last_heard = now;
    if (state != ClientState::Ended && state != ClientState::Failed) handle(msg.data, now);
  }
  const bool host_failed = std::find(failed.begin(), failed.end(), host_peer) != failed.end();

  if (state == ClientState::Joining) {
    // No slot yet, so the request is repeated. Once a slot is given, only the options are missing
    // and the silence limit takes over.
    if (local_slot < 0) {
      // The min keeps the unsigned difference at 0, not a huge number, if the clock is behind
      // join_sent.
      if (join_tries == 0 || now - std::min(now, join_sent) >= kJoinRetryMs) {
        if (join_tries < kJoinTriesMax) {
          MpIdentity id = identity;
          id.name = sanitize_name(identity.name, kLobbyClientNameMax);
          channel.send(host_peer, encode_join(id), false, now);
          ++join_tries;
          join_sent = now;
        } else {
          // Reached a full retry interval after the last request, so that one also has time to be
          // answered.
          lost("No answer from the host.");
        }
      }
    } else if (now > last_heard && now - last_heard > kLobbySilenceMs) {
      lost("Connection to the host was lost.");
    }
  } else if (state == ClientState::Joined) {
    if (host_failed) {
      if (!host_away()) {
        lost("Connection to the host was lost.");
        return;
      }
      // During an announced absence a failed delivery is expected: the channel's state for the
      // host is dropped and the client stays joined.
      channel.forget(host_peer);
    }
    // Silence counts from the later of the last message and the end of the absence: last heard at
    // 10000 and away until 70000 starts the count at 70000.
    const std::uint64_t t = std::max(last_heard, host_away_until);
    if (host_away() || now <= t || now - t <= kLobbySilenceMs) {
      if (now - std::min(now, last_ping) >= kLobbyKeepAliveMs) {
        channel.send(host_peer, simple(static_cast<std::uint32_t>(LobbyMsgType::KeepAlive)), false, now);
        last_ping = now;
      }
    } else {
      lost("Connection to the host was lost.");
    }
  }
}

void LobbyClient::handle(const Body& body, std::uint64_t now_ms) {
  if (body.size() < 4) return;
  switch (static_cast<LobbyMsgType>(body_type(body))) {
    case LobbyMsgType::Accept: {
      // A repeated Accept must not move a player who has already joined.
      if (state != ClientState::Joining) return;
      BodyReader r(body);
      const std::uint8_t slot = r.u8();
      if (slot >= kMpSlots) return;
      local_slot = slot;
      if (revision == 0) return;  // the first options finish the join
      // The options came first. If they do not show this slot as taken by a human yet, the next
      // full options finish the join in take_chunk.
      if (model.slots[slot].kind == SlotKind::Human) {
        state = ClientState::Joined;
        system_line("Joined the game.");
        report_map();
      }
      return;
    }
    case LobbyMsgType::Removed: {
      const auto [why, host_version] = decode_removed(body);
      reason = why;
      error = reject_message(why, identity.version, host_version);
      state = ClientState::Ended;
      system_line(error);
      return;
    }
    case LobbyMsgType::OptionsChunk: take_chunk(body); return;
    case LobbyMsgType::Leave:
      state = ClientState::Ended;
      reason = RejectReason::HostClosed;
      system_line("The host closed the game.");
      return;
    case LobbyMsgType::Start: {
      if (state == ClientState::InGame) return;
      const StartMsg s = decode_start(body);
      start_revision = s.revision;
      start_seed = s.seed;
      // The list is rebuilt without the player's own entry and with the host as slot 0: entries
      // for 1, 2 and 3 seen from slot 2 become 1, 3 and 0.
      start_peers.clear();
      for (const auto& e : s.entries)
        if (e.first != local_slot) start_peers.push_back(e);
      start_peers.emplace_back(0, host_peer);
      if (start_revision == revision && state == ClientState::Joined) apply_start();
      else start_pending = true;
      return;
    }
    case LobbyMsgType::Chat: {
      ChatPacket c;
      if (decode_chat(body, c)) add_chat(ChatLine{c.name, c.text, c.sender_color});
      return;
    }
    case LobbyMsgType::Away: {
      const AwayMsg a = decode_away(body);
      if (!a.back) {
        // away sends its message twice, so a second copy must neither push the deadline back nor
        // print the line again.
        if (host_away_until != 0) return;
        host_away_until = now_ms + static_cast<std::uint64_t>(a.seconds) * 1000;
        system_line("The host is away (" + std::to_string(a.seconds) + " s).");
      } else {
        if (host_away_until == 0) return;
        host_away_until = 0;
        system_line("The host is back.");
      }
      return;
    }
    default: return;
  }
}

void LobbyClient::take_chunk(const Body& body) {
  OptionsChunkMsg c;
  // An equal revision passes, so options that are sent again are still taken; only older ones are
  // refused.
  if (!decode_options_chunk(body, c) || c.revision < revision) return;
  // A new revision or another chunk count throws away the partial set, so chunks of two revisions
  // never mix.
  if (c.revision != pending_revision || chunks.size() != c.count) {
    pending_revision = c.revision;
    chunks.assign(c.count, std::string());
    got.assign(c.count, false);
  }
  chunks[c.index] = std::move(c.text);
  got[c.index] = true;
  // Chunks may arrive in any order and more than once; assembly waits until each index is filled.
  if (!std::all_of(got.begin(), got.end(), [](bool b) { return b; })) return;

  std::string text;
  for (const std::string& part : chunks) text += part;
  chunks.clear();
  got.clear();
  MpLobbyModel fresh;
  // Decoding goes into a separate model, so options that fail to decode leave the current model
  // and revision in place.
  if (!decode_options(text, fresh)) return;
  model = std::move(fresh);
  revision = c.revision;

  if (local_slot >= 0) {
    // Comes before report_map, which reads the player's own slot and would otherwise look at the
    // old place.
    rebind_slot();
    if (state == ClientState::Joining) {
      state = ClientState::Joined;
      system_line("Joined the game.");
    }
    report_map();
  }
  if (start_pending && start_revision == revision && state == ClientState::Joined) {
    start_pending = false;
    apply_start();
  }
}

void LobbyClient::report_map() {
  // Without a map check the map counts as present.
  has_map = map_check ? map_check(model.map) : true;
  if (local_slot < 0 || local_slot >= kMpSlots) return;
  const MpSlot& own = model.slots[static_cast<std::size_t>(local_slot)];
  ready = own.ready != 0;  // the host's view wins
  // Sent only when the host's record differs, so the reports stop once its options show the right
  // value.
  if ((own.has_map != 0) != has_map) send_ready(now);
}

void LobbyClient::apply_start() {
  state = ClientState::InGame;
  // The seed of the start message replaces the one in the options before the session is built from
  // the model.
  model.seed = start_seed;
  build_session(false, start_peers);
}

void LobbyClient::rebind_slot() {
  if (local_slot < 0 || local_slot >= kMpSlots) return;
  // Slots carry only the low 32 bits of the player id.
  const auto tag = static_cast<std::uint32_t>(identity.player_id);
  const MpSlot& cur = model.slots[static_cast<std::size_t>(local_slot)];
  if (cur.kind == SlotKind::Human && cur.tag == tag) return;
  // Slots move when the host changes the map: the player's tag finds its new place.
  for (int i = 0; i < kMpSlots; ++i) {
    const MpSlot& s = model.slots[static_cast<std::size_t>(i)];
    if (s.kind == SlotKind::Human && !s.host && s.tag == tag) {
      local_slot = i;
      return;
    }
  }
}

void LobbyClient::request_slot(int country, int color, int team, int start) {
  if (state != ClientState::Joined) return;
  channel.send(host_peer, encode_slot_request({country, color, team, start}), true, now);
  // The model is not touched: the new choice shows when the host's next options arrive, and the
  // player has to confirm ready again.
  ready = false;
}

void LobbyClient::set_ready(bool on) {
  if (state != ClientState::Joined) return;
  // A player without the map cannot become ready, whatever was asked.
  ready = on && has_map;
  send_ready(now);
}

void LobbyClient::send_ready(std::uint64_t now_ms) {
  channel.send(host_peer, encode_ready(ready, has_map), true, now_ms);
}

void LobbyClient::say(const std::string& text) {
  if (state != ClientState::Joined || text.empty()) return;
  ChatPacket c;
  c.name = sanitize_name(identity.name, kLobbyClientNameMax);
  c.text = text;
  c.sender_color = local_slot >= 0 && local_slot < kMpSlots ? model.slots[static_cast<std::size_t>(local_slot)].color : -1;
  c.game_hash = game_name_hash(game_name);
  // Shown locally at once, without waiting for the host.
  add_chat(ChatLine{c.name, c.text, c.sender_color});
  channel.send(host_peer, encode_chat(c), true, now);
}

void LobbyClient::leave() {
  if (state == ClientState::Joining || state == ClientState::Joined) {
    const Body b = simple(static_cast<std::uint32_t>(LobbyMsgType::Leave));
    // Two copies go out, so the loss of one still lets the host know.
    channel.send(host_peer, b, false, now);
    channel.send(host_peer, b, false, now);
  }
  state = ClientState::Ended;
  reason = RejectReason::None;
}

void LobbyClient::away(bool back, std::uint16_t seconds) {
  if (state != ClientState::Joined) return;
  const Body b = encode_away(back, seconds);
  channel.send(host_peer, b, false, now);
  channel.send(host_peer, b, false, now);
  // Pushes the messages out now, since update may not run again until the player is back.
  if (qv7::net::NetManager* m = channel.net().manager()) m->service();
}

void LobbyClient::resume(std::uint64_t now_ms) {
  now = now_ms;
  // The time spent away must not count as the host's silence, or the next update could end the
  // connection.
  last_heard = std::max(last_heard, now);
  last_ping = 0;
  // Comes before send_ready, so the fresh ready message is not among what is forgotten.
  channel.forget(host_peer);
  if (state == ClientState::Joined) send_ready(now);
}

}  // namespace qv7mp
