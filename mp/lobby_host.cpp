/*
 * Runs the host's end of a lobby around one model, which clients change only by request. `update`
 * is the pump: it handles arrived messages, drops failed and silent peers, publishes the model if
 * it is dirty, and after `start` builds the session. Edits go through `changed`, which raises the
 * revision and leaves the sending to the next `update`. The peer map ties each network id to a
 * slot number, so a seat that moves or empties must change in both the map and the model. Sends
 * outside `update` mostly use the time it last stored in `now`.
 */
#include "mp/lobby_host.h"

#include <algorithm>

namespace qv7mp {

namespace {

constexpr std::uint64_t kLobbyHostNameMax = 16;

bool lobby_host_valid(int slot) { return slot >= 0 && slot < kMpSlots; }

bool lobby_host_is_player(const MpSlot& s) { return s.kind == SlotKind::Human || s.kind == SlotKind::Computer; }

void lobby_host_reset(MpSlot& s, SlotKind kind) {
  s = MpSlot{};
  s.kind = kind;
}

// The bound is restored after each push, so the 257th entry pushes out the oldest. What is
// forgotten this way can be announced or answered again as if new.
template <typename T>
void lobby_host_remember(std::deque<T>& memory, T value) {
  memory.push_back(std::move(value));
  while (memory.size() > kRefusalMemory) memory.pop_front();
}

}  // namespace

// ---- LobbyBase

void LobbyBase::add_chat(const ChatLine& line) {
  chat.push_back(line);
  while (chat.size() > kChatLinesMax) chat.pop_front();
}

void LobbyBase::system_line(const std::string& text) { add_chat(ChatLine{"", text, -1}); }

// Host and client both end here. The options text is encoded from the model as it stands, so the
// final seed must already be in the model, and resolve_session comes last because it works on the
// filled session.
void LobbyBase::build_session(bool is_host, const SlotPeers& peers) {
  session = MpSessionConfig{};
  session.lobby = model;
  session.options_text = encode_options(model);
  session.seed = model.seed;
  session.host = is_host ? 1 : 0;
  session.local_slot = local_slot;
  session.peers = peers;
  resolve_session(session, kSessionCountryCount);
  session_built = true;
}

// ---- LobbyHost

LobbyHost::LobbyHost(MpNet& net, const MpIdentity& id, const MpLobbyModel& initial)
    : channel(net), identity(id) {
  // Whatever the initial model holds in slot 0, the host takes it as a ready human with the map.
  // The tag keeps only the low 32 bits of the player id.
  model = initial;
  MpSlot& own = model.slots[0];
  own.kind = SlotKind::Human;
  own.name = sanitize_name(identity.name, kLobbyHostNameMax);
  own.ready = 1;
  own.host = 1;
  own.has_map = 1;
  own.tag = static_cast<std::uint32_t>(identity.player_id);
  local_slot = 0;
  revision = 1;
}

std::string LobbyHost::slot_name(int slot) const {
  return lobby_host_valid(slot) ? model.slots[static_cast<std::size_t>(slot)].name : std::string();
}

void LobbyHost::say_log(const std::string& text) {
  if (log) log(text);
}

void LobbyHost::unready_clients() {
  for (MpSlot& s : model.slots)
    if (s.kind == SlotKind::Human && !s.host) s.ready = 0;
}

// Pass true when an edit alters the terms others agreed to, which clears every client's ready
// flag. Three changes between two updates raise revision 5 to 8 but cause one broadcast, carrying
// 8.
void LobbyHost::changed(bool unready) {
  if (unready) unready_clients();
  ++revision;
  dirty = true;
}

void LobbyHost::send_all(const Body& body, bool reliable) {
  for (const auto& [id, p] : peers) channel.send(id, body, reliable, now);
}

// A result of 0 means no peer sits there, as with the host's own slot, a computer or an empty
// slot.
std::uint64_t LobbyHost::peer_of_slot(int slot) const {
  for (const auto& [id, p] : peers)
    if (p.slot == slot) return id;
  return 0;
}

void LobbyHost::update(std::uint64_t now_ms) {
  now = now_ms;
  std::vector<LobbyChannel::In> in;
  std::vector<std::uint64_t> failed;
  channel.poll(now, in, failed);
  // Messages come before the timeout checks, so a peer whose packet has just arrived has a fresh
  // last_heard and is not dropped as silent.
  for (const LobbyChannel::In& msg : in) handle(msg.from, msg.data, now, msg.id);

  for (std::uint64_t id : failed) {
    // A peer that is away keeps its seat. Only the channel's state for it is discarded, and its
    // return notice brings it the full options again.
    const auto it = peers.find(id);
    if (it == peers.end() || !excused(it->second)) drop_peer(id, " lost connection.");
    else channel.forget(id);
  }

  // The ids are collected first because drop_peer erases from `peers`, which would break the loop
  // running over it.
  std::vector<std::uint64_t> silent;
  for (auto& [id, p] : peers) {
    // Silence counts from the end of an announced absence if that is later: a peer away until
    // 60000 is dropped only after 75000, unless it is heard from.
    const std::uint64_t t = std::max(p.last_heard, p.away_until);
    if (!excused(p) && now > t && now - t > kLobbySilenceMs) {
      silent.push_back(id);
      continue;
    }
    // The min keeps the unsigned subtraction from wrapping to a huge value if last_ping lies ahead
    // of `now`.
    if (!excused(p) && now - std::min(now, p.last_ping) >= kLobbyKeepAliveMs) {
      channel.send(id, simple(static_cast<std::uint32_t>(LobbyMsgType::KeepAlive)), false, now);
      p.last_ping = now;
    }
  }
  for (std::uint64_t id : silent) drop_peer(id, " timed out.");

  // After the start nothing more is published, because the Start message names the revision that
  // `start` has already sent.
  if (dirty && !started) {
    broadcast_options(now);
    dirty = false;
  }

  if (started && !session_built) {
    bool idle = true;
    for (const auto& [id, p] : peers) idle = idle && channel.idle_to(id);
    // The session waits until the channel is idle towards every peer, but no longer than 3000 ms,
    // so one unresponsive peer cannot hold up the game. With no peers, `idle` stays true and the
    // session is built at once.
    if (idle || now - std::min(now, start_time) >= kLobbySessionWaitMs) {
      SlotPeers list;
      for (const auto& [id, p] : peers) list.emplace_back(p.slot, id);
      build_session(true, list);
    }
  }
}

void LobbyHost::handle(std::uint64_t peer, const Body& body, std::uint64_t now_ms, std::uint32_t id) {
  const std::uint32_t type = body_type(body);
  const auto it = peers.find(peer);
  // Any body from a seated peer counts as a sign of life, before its type is examined. For a
  // KeepAlive, which ends in the default case, this is the whole effect.
  if (it != peers.end()) it->second.last_heard = now_ms;
  if (type == static_cast<std::uint32_t>(LobbyMsgType::Join)) {
    handle_join(peer, body, now_ms);
    return;
  }
  // Only a Join counts from a stranger.
  if (it == peers.end()) return;
  Peer& p = it->second;
  if (!lobby_host_valid(p.slot)) return;
  MpSlot& slot = model.slots[static_cast<std::size_t>(p.slot)];

  switch (static_cast<LobbyMsgType>(type)) {
    // drop_peer erases the entry that `p` refers to, so nothing may touch `p` afterwards.
    case LobbyMsgType::Leave: drop_peer(peer, " left the game."); return;
    case LobbyMsgType::Chat: {
      ChatPacket c;
      if (!decode_chat(body, c) || c.text.empty()) return;
      // The host's view of who spoke, not the sender's claim.
      c.name = slot.name;
      c.sender_color = slot.color;
      c.game_hash = game_name_hash(game_name);
      add_chat(ChatLine{c.name, c.text, c.sender_color});
      const Body relay = encode_chat(c);
      for (const auto& [id, other] : peers)
        if (id != peer) channel.send(id, relay, true, now);
      return;
    }
    case LobbyMsgType::Ready: {
      if (started) return;
      // A Ready older than the newest one taken says nothing new (a has-map report resent
      // after the Ready pressed later must not undo it); one older than the newest
      // SlotRequest still carries the newest has-map report, but the request decided ready.
      if (!p.map.current(id)) return;
      // Say SlotRequest 12 was taken and Ready 10 arrives late: 10 - 12 is negative, so
      // decides_ready is false. The has-map flag is still updated, while the ready flag stays as
      // the request left it.
      const bool decides_ready = p.ready.current(id);
      p.map.take(id);
      if (decides_ready) p.ready.take(id);
      BodyReader r(body);
      const std::uint8_t ready = r.u8() != 0 ? 1 : 0;
      const std::uint8_t has_map = r.u8() != 0 ? 1 : 0;
      const std::uint8_t asked = decides_ready ? ready : slot.ready;
      // A repeat that changes nothing ends here, which spares a new revision and a broadcast to
      // everyone.
      if (slot.ready == asked && slot.has_map == has_map) return;
      // Ready counts only together with the map: a client that reports ready without it is stored
      // as not ready.
      slot.ready = asked && has_map ? 1 : 0;
      slot.has_map = has_map;
      changed(false);
      return;
    }
    case LobbyMsgType::SlotRequest: {
      if (started) return;
      // Every request carries the whole seat, so one older than the newest taken is stale.
      if (!p.seat.current(id)) return;
      p.seat.take(id);
      const SlotRequestMsg q = decode_slot_request(body);
      if (q.color < 0) {
        slot.color = -2;
      } else {
        // The clamped colour is the one checked: a request of 9 asks for 7.
        const int want = std::min(q.color, 7);
        if (color_owner(model, want, p.slot) < 0) {
          slot.color = want;
        } else if (slot.color != want) {
          // Only the asking player is told, and it keeps its former colour. The start, country and
          // team of the same request are still applied below.
          ChatPacket c;
          c.text = "The requested color is already taken.";
          c.sender_color = -1;
          c.game_hash = game_name_hash(game_name);
          channel.send(peer, encode_chat(c), true, now);
        }
      }
      // A start that is taken or beyond the map's player count is ignored, and the slot keeps the
      // one it had.
      if (q.start < 0) slot.start = -1;
      else if (q.start < model.map.max_players && start_owner(model, q.start, p.slot) < 0) slot.start = q.start;
      slot.country = q.country < 0 ? -2 : q.country;
      slot.team = q.team < 0 ? -1 : std::min(q.team, 3);
      // The player pressed Ready after this request when a newer Ready was taken already.
      if (p.ready.current(id)) {
        p.ready.take(id);
        slot.ready = 0;
      }
      changed(false);
      return;
    }
    case LobbyMsgType::Away: {
      const AwayMsg a = decode_away(body);
      const std::string name = slot.name;
      if (!a.back) {
        // Until a return clears away_until, further notices are ignored, so a duplicate neither
        // extends the absence nor prints a second line.
        if (p.away_until != 0) return;
        p.away_until = now_ms + static_cast<std::uint64_t>(a.seconds) * 1000;
        system_line(name + " is away (" + std::to_string(a.seconds) + " s).");
        say_log(name + " away");
      } else {
        if (p.away_until == 0) return;
        p.away_until = 0;
        system_line(name + " is back.");
        // Bodies queued during the absence may have been discarded by `update`, so the whole
        // options are sent again instead of relying on the channel.
        send_options(peer, now_ms);
        say_log(name + " back");
      }
      return;
    }
    default: return;
  }
}

void LobbyHost::handle_join(std::uint64_t peer, const Body& body, std::uint64_t now_ms) {
  const JoinMsg join = decode_join(body);
  if (const auto it = peers.find(peer); it != peers.end()) {
    // Its Accept was lost: the same slot again, with the whole options.
    channel.send(peer, encode_accept(static_cast<std::uint8_t>(it->second.slot)), true, now);
    send_options(peer, now);
    return;
  }
  // One player id holds one seat. A Join with the id of a seated player from another address
  // is a copy replayed from elsewhere, or the same player's program started again while its
  // first address still holds the seat: it is not answered, so a real player keeps knocking
  // and takes the seat once the first address has left or timed out.
  for (const auto& [id, p] : peers)
    if (p.player_id == join.player_id) return;
  RejectReason reason = RejectReason::None;
  int slot = -1;
  // The first failed test decides the reason, so a player with another version hears about that
  // even when the lobby is full. `slot` is assigned in the last test and is valid only if no
  // reason was found.
  if (join.protocol != identity.protocol || join.sim_version != identity.sim_version) reason = RejectReason::Version;
  else if (join.rules_crc != identity.rules_crc) reason = RejectReason::GameData;
  else if (join.platform != identity.platform && !model.options.cross_platform) reason = RejectReason::Platform;
  else if (started || session_built) reason = RejectReason::Started;
  else if ((slot = first_open_slot(model)) < 0) reason = RejectReason::Full;
  if (reason != RejectReason::None) {
    refuse(peer, join, reason);
    return;
  }

  MpSlot& s = model.slots[static_cast<std::size_t>(slot)];
  // The reset clears what an earlier occupant left, such as colour and start. The map flag stays 0
  // until the newcomer's own Ready reports it.
  lobby_host_reset(s, SlotKind::Human);
  s.name = join.name.empty() ? "Player" : join.name;
  s.has_map = 0;
  s.tag = static_cast<std::uint32_t>(join.player_id);
  // The peer is stored before `changed` is called, so the next broadcast includes the newcomer and
  // comes after its Accept. Setting both times to now keeps it from looking silent since time 0.
  Peer& added = peers[peer];
  added.slot = slot;
  added.last_heard = added.last_ping = now_ms;
  added.player_id = join.player_id;
  channel.send(peer, encode_accept(static_cast<std::uint8_t>(slot)), true, now);
  system_line(s.name + " joined the game.");
  say_log(s.name + " joined from " + channel.net().describe(peer));
  changed(false);
}

void LobbyHost::refuse(std::uint64_t peer, const JoinMsg& join, RejectReason reason) {
  // A stranger who keeps knocking gets one answer a second, not a reliable body per knock.
  const auto answered = std::find_if(refusals_answered.begin(), refusals_answered.end(),
                                     [&](const auto& e) { return e.first == peer; });
  // Answered at 4000, a stranger knocking at 4300 gets nothing and at 5000 gets an answer again.
  if (answered == refusals_answered.end() || now - std::min(now, answered->second) >= kRefusalAnswerMs) {
    // Erasing before adding keeps one entry per address and moves it to the newest end, so active
    // knockers are forgotten last.
    if (answered != refusals_answered.end()) refusals_answered.erase(answered);
    lobby_host_remember(refusals_answered, std::make_pair(peer, now));
    channel.send(peer, encode_removed(reason, identity.version), true, now);
  }

  if (reason == RejectReason::Platform) {
    // The chat line is tied to the player id, not the address, so knocking again from elsewhere
    // does not repeat it.
    if (std::find(platform_told.begin(), platform_told.end(), join.player_id) != platform_told.end()) return;
    lobby_host_remember(platform_told, join.player_id);
    const std::string name = join.name.empty() ? "Player" : join.name;
    const std::string platform = platform_name(join.platform);
    const std::string who = platform.empty() ? name : name + " (" + platform + ")";
    system_line(who + " tried to join: turn on \"Cross-platform (exp.)\" to admit other platforms.");
    say_log(who + " refused: other platform");
    return;
  }
  // Refusals for a started or full lobby are answered to the player but leave no line in the
  // host's chat.
  if (reason == RejectReason::Version || reason == RejectReason::GameData) {
    // The reason is part of the key, so a player who fixes the version and then fails on game data
    // is announced a second time.
    const auto key = std::make_pair(join.player_id, reason);
    if (std::find(refusals_told.begin(), refusals_told.end(), key) != refusals_told.end()) return;
    lobby_host_remember(refusals_told, key);
    const std::string name = join.name.empty() ? "A player" : join.name;
    const std::string line =
        name + " could not join: " +
        (reason == RejectReason::Version
             ? "different game version (theirs: " + (join.version.empty() ? std::string("?") : join.version) + ")."
             : std::string("different game data (rulesmd / artmd / aimd.ini)."));
    system_line(line);
    say_log(line);
  }
}

void LobbyHost::drop_peer(std::uint64_t peer, const std::string& suffix) {
  const auto it = peers.find(peer);
  if (it == peers.end()) return;
  // The slot number is copied out because the next line destroys the entry. Likewise the name is
  // read below before the slot is reset, since the reset empties it.
  const int slot = it->second.slot;
  peers.erase(it);
  channel.forget(peer);
  if (slot >= 1 && slot < kMpSlots && model.slots[static_cast<std::size_t>(slot)].kind == SlotKind::Human) {
    const std::string line = slot_name(slot) + suffix;
    system_line(line);
    say_log(line);
    lobby_host_reset(model.slots[static_cast<std::size_t>(slot)], SlotKind::Open);
    changed(false);
  }
}

void LobbyHost::send_options(std::uint64_t peer, std::uint64_t now_ms) {
  for (const Body& b : options_bodies(revision, encode_options(model))) channel.send(peer, b, true, now_ms);
}

void LobbyHost::broadcast_options(std::uint64_t now_ms) {
  const std::vector<Body> bodies = options_bodies(revision, encode_options(model));
  for (const auto& [id, p] : peers)
    for (const Body& b : bodies) channel.send(id, b, true, now_ms);
}

void LobbyHost::set_slot(int slot, int country, int color, int team, int start) {
  if (started || !lobby_host_valid(slot)) return;
  MpSlot& s = model.slots[static_cast<std::size_t>(slot)];
  if (!lobby_host_is_player(s)) return;
  s.team = team < 0 ? -1 : std::min(team, 3);
  s.country = country < 0 ? -2 : country;
  // If another slot owns the wanted colour, this one silently keeps its own. Values above 7 are
  // treated as 7, both in the ownership check and when stored.
  if (color < 0) s.color = -2;
  else if (color_owner(model, std::min(color, 7), slot) < 0) s.color = std::min(color, 7);
  else s.color = s.color < 0 ? -2 : std::min(s.color, 7);
  int st = start;
  if (st >= 0 && start_owner(model, st, slot) >= 0) st = s.start;
  s.start = st < 0 ? -1 : std::min(st, std::max(0, model.map.max_players - 1));
  // Editing the host's own row leaves the clients' ready flags alone, while editing any other row
  // clears them all.
  changed(slot != 0);
}

void LobbyHost::set_slot_kind(int slot, SlotKind kind, int difficulty) {
  if (started || slot < 1 || slot >= kMpSlots) return;
  MpSlot& s = model.slots[static_cast<std::size_t>(slot)];
  // Humans enter a slot only by joining, so this call can neither create one nor reset one that is
  // seated.
  if (s.kind == SlotKind::Human && kind == SlotKind::Human) return;
  if (s.kind != SlotKind::Human && kind == SlotKind::Human) return;
  // The kick must come before the reset: it tells the player and removes the peer entry, which
  // would otherwise keep pointing at a slot now closed or held by a computer.
  if (s.kind == SlotKind::Human) kick(slot);
  lobby_host_reset(s, kind);
  s.difficulty = difficulty == 1 ? 1 : difficulty > 1 ? 2 : 0;
  changed(true);
}

void LobbyHost::set_options(const MpOptions& options) {
  if (started) return;
  model.options = options;
  changed(true);
}

void LobbyHost::set_mode(int mode, bool computers_allowed, bool teams_allowed) {
  if (started) return;
  model.mode = mode;
  // Only computer slots are opened up; closed slots and humans stay as they are.
  if (!computers_allowed)
    for (int i = 1; i < kMpSlots; ++i)
      if (model.slots[static_cast<std::size_t>(i)].kind == SlotKind::Computer)
        lobby_host_reset(model.slots[static_cast<std::size_t>(i)], SlotKind::Open);
  if (!teams_allowed)
    for (MpSlot& s : model.slots) s.team = -1;
  changed(true);
}

bool LobbyHost::set_map(const MpMap& map) {
  const int n = std::clamp(map.max_players, 1, kMpSlots);
  // The refusal comes before any change to the model, so a false result leaves the lobby exactly
  // as it was.
  if (started || n < player_count(model)) return false;
  // This must be read before the new map overwrites the old count, because the reopening step
  // below compares the two.
  const int old_n = std::clamp(model.map.max_players, 1, kMpSlots);
  model.map.file = map.file;
  model.map.digest = map.digest;
  model.map.max_players = map.max_players;
  model.map.size = map.size;
  model.map.map_flag = map.map_flag;

  // Players in slots the new map lacks move down, to an open slot first and to a closed one
  // otherwise. Going from 4 players to 2, whoever sits in slot 3 can only move to slot 1.
  for (int from = n; from < kMpSlots; ++from) {
    MpSlot& s = model.slots[static_cast<std::size_t>(from)];
    if (!lobby_host_is_player(s)) continue;
    int to = -1;
    for (int i = 1; i < n && to < 0; ++i)
      if (model.slots[static_cast<std::size_t>(i)].kind == SlotKind::Open) to = i;
    for (int i = 1; i < n && to < 0; ++i)
      if (model.slots[static_cast<std::size_t>(i)].kind == SlotKind::Closed) to = i;
    // The player count fits the map, so a place exists; a host slot of 0 is never moved.
    if (to < 0) continue;
    model.slots[static_cast<std::size_t>(to)] = s;
    // The peer entry must follow its player, or that client's later requests would edit the slot
    // it left.
    for (auto& [id, p] : peers)
      if (p.slot == from) p.slot = to;
    lobby_host_reset(s, SlotKind::Open);
  }
  for (int i = n; i < kMpSlots; ++i) lobby_host_reset(model.slots[static_cast<std::size_t>(i)], SlotKind::Closed);
  // Growing from 2 to 4 players opens slots 2 and 3, while a slot below the old count that the
  // host closed stays closed.
  if (n > old_n)
    for (int i = old_n; i < n; ++i)
      if (model.slots[static_cast<std::size_t>(i)].kind == SlotKind::Closed)
        lobby_host_reset(model.slots[static_cast<std::size_t>(i)], SlotKind::Open);
  for (MpSlot& s : model.slots) {
    if (s.start >= n) s.start = -1;
    // A client's flag spoke for the previous map, so each client must report again for this one.
    if (s.kind == SlotKind::Human && !s.host) s.has_map = 0;
  }
  changed(true);
  return true;
}

void LobbyHost::kick(int slot) {
  if (slot < 1 || slot >= kMpSlots) return;
  for (auto it = peers.begin(); it != peers.end(); ++it) {
    if (it->second.slot != slot) continue;
    channel.send(it->first, encode_removed(RejectReason::Kicked, ""), true, now);
    system_line(slot_name(slot) + " was removed from the game.");
    // Not forgotten: the Removed body stays queued until it is acknowledged.
    peers.erase(it);
    // Erasing has invalidated the iterator, so the loop must stop here.
    break;
  }
  // This also runs when no peer matched, so kicking a computer just opens its slot, without a chat
  // line.
  lobby_host_reset(model.slots[static_cast<std::size_t>(slot)], SlotKind::Open);
  changed(false);
}

void LobbyHost::say(const std::string& text) {
  if (text.empty()) return;
  const MpSlot& own = model.slots[0];
  // The host is not among its own peers, so its line is added here and sent to the others
  // separately.
  add_chat(ChatLine{own.name, text, own.color});
  ChatPacket c;
  c.name = own.name;
  c.text = text;
  c.sender_color = own.color;
  c.game_hash = game_name_hash(game_name);
  send_all(encode_chat(c), true);
}

StartCheck LobbyHost::start(std::uint32_t seed) {
  const StartCheck v = can_start(model);
  // A second call after the start returns the check's result and sends nothing.
  if (v != StartCheck::Ok || started) return v;
  model.seed = seed;
  // The model is sent at once, not left to `update`, so that the options with the seed go out
  // before the Start that names their revision. Clearing `dirty` drops any pending broadcast,
  // which this one already covers.
  ++revision;
  broadcast_options(now);
  dirty = false;
  SlotPeers entries;
  for (const auto& [id, p] : peers) entries.emplace_back(p.slot, id);
  send_all(encode_start(revision, seed, entries), true);
  started = true;
  start_time = now;
  return StartCheck::Ok;
}

void LobbyHost::close() {
  const Body leave = simple(static_cast<std::uint32_t>(LobbyMsgType::Leave));
  // The peers are cleared right after, so nobody would follow up a lost packet. The unreliable
  // notice is therefore sent twice.
  send_all(leave, false);
  send_all(leave, false);
  peers.clear();
}

void LobbyHost::away(bool back, std::uint16_t seconds) {
  const Body b = encode_away(back, seconds);
  send_all(b, false);
  send_all(b, false);
  // Servicing the network here pushes the notices out without waiting for another `update`, which
  // may not come soon if the host is pausing.
  if (qv7::net::NetManager* m = channel.net().manager()) m->service();
}

void LobbyHost::resume(std::uint64_t now_ms) {
  now = now_ms;
  for (auto& [id, p] : peers) {
    // A last_ping of 0 makes a KeepAlive due at the next `update`, and raising last_heard keeps
    // the host's own absence from counting as the clients' silence.
    p.last_ping = 0;
    p.last_heard = std::max(p.last_heard, now);
    channel.forget(id);
  }
  // Forgetting the channel state may have discarded unsent options, so the next `update` sends
  // them whole, under the same revision, unless the game has started.
  dirty = true;
}

}  // namespace qv7mp
