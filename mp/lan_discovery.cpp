// LAN beacon and LAN message codecs, the multicast lock hook, the announcer and the browser.
#include "mp/lan_discovery.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

#include "app/utf8_cut.h"

namespace qv7mp {

namespace {

// Bytes before the first text: magic 4, proto 2, kind 1, flags 1, sim version 4, rules crc 4, port
// 2, two player counts, game id 4.
constexpr std::size_t kLanBeaconHeader = 24;
// Bytes before the name: magic 4, proto 2, kind 1, a zero byte, sender 4, seq 2.
constexpr std::size_t kLanMsgHeader = 14;
constexpr std::size_t kLanGameName = 32;
constexpr std::size_t kLanHostName = 16;
constexpr std::size_t kLanMapName = 48;
constexpr std::size_t kLanVersionText = 24;
constexpr std::size_t kLanPlayerName = 16;
constexpr std::size_t kLanChatText = 120;
// Four announcement rounds, so a game or peer stays listed when a few datagrams in a row are lost.
constexpr std::uint64_t kLanExpireMs = 4000;
constexpr std::uint64_t kLanRoundMs = 1000;
constexpr std::uint64_t kLanQueryMs = 5000;
constexpr std::uint64_t kLanTargetsMs = 10000;
constexpr std::size_t kLanMaxAnswered = 64;

// The longest start of the text that fits max bytes without splitting a character.
std::string lan_cut(const std::string& s, std::size_t max) {
  // end moves only by whole characters. With max 16, fifteen ASCII bytes and then a two-byte
  // character stop at 15, since 15 + 2 is over the limit.
  std::size_t end = 0;
  while (end < s.size()) {
    const std::size_t len = qv7engine::utf8_char_len(s, end);
    if (end + len > max) break;
    end += len;
  }
  return s.substr(0, end);
}

// Numbers travel low byte first whatever the machine's own order: 0x1234 is written as 34 12.
void lan_put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void lan_put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The length prefix is one byte, so max must stay below 256; the largest limit in use is 120.
void lan_put_text(std::vector<std::uint8_t>& out, const std::string& s, std::size_t max) {
  const std::string cut = lan_cut(s, max);
  out.push_back(static_cast<std::uint8_t>(cut.size()));
  out.insert(out.end(), cut.begin(), cut.end());
}

std::uint16_t lan_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t lan_u32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift; a plain int would have its sign bit hit by
  // p[3] << 24.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads one length-prefixed text at pos; false for a length above max or past the end.
bool lan_get_text(const std::uint8_t* b, std::size_t n, std::size_t& pos, std::size_t max, std::string& out) {
  if (pos >= n) return false;
  const std::size_t len = b[pos];
  // pos < n was checked above, so n - pos - 1 cannot wrap. With n 30 and pos 24 there is room for
  // the length byte and at most 5 bytes of text.
  if (len > max || len > n - pos - 1) return false;
  out.assign(reinterpret_cast<const char*>(b + pos + 1), len);
  // Control bytes such as line breaks become '?', so a received text stays on one line. The
  // unsigned cast keeps UTF-8 bytes of 128 and up from counting as negative and being replaced.
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  pos += 1 + len;
  return true;
}

// Reads four bytes unconditionally, so callers check the length first.
bool lan_has_magic(const std::uint8_t* b) { return std::memcmp(b, kMagic, 4) == 0; }

void lan_put_magic(std::vector<std::uint8_t>& out) { out.insert(out.end(), kMagic, kMagic + 4); }

// Addresses hold their first octet in the top byte, so this matches all of 127.x.x.x.
bool lan_loopback(std::uint32_t ip) { return (ip >> 24) == 127; }

// A function-local static is built on first use, so the lock works even when it is needed during
// static initialisation.
std::mutex& lock_mu() {
  static std::mutex mu;
  return mu;
}

// count is the number of open holders. The hook hears only the steps from 0 to 1 and from 1 to 0,
// and count is kept even when no hook is set.
struct LanLockState {
  std::function<void(bool)> hook;
  int count = 0;
};

LanLockState& lan_lock_state() {
  static LanLockState state;
  return state;
}

void lan_send_all(qv7::net::UdpSocket& s, const std::vector<std::uint32_t>& targets, std::uint16_t port,
                  const std::vector<std::uint8_t>& bytes) {
  for (const std::uint32_t ip : targets) s.send_to(qv7::net::NetAddr{ip, port}, bytes.data(), bytes.size());
}

// Drops the entry heard longest ago when the list is full, so room is made for a new one.
template <typename T>
void lan_make_room(std::vector<T>& list, std::size_t cap) {
  // Stops at cap - 1 entries, so the caller's push_back brings the list to cap at most. cap must
  // be above zero, as an empty list has no oldest entry to erase.
  while (list.size() >= cap) {
    auto oldest = std::min_element(list.begin(), list.end(),
                                   [](const T& a, const T& b) { return a.last_seen_ms < b.last_seen_ms; });
    list.erase(oldest);
  }
}

}  // namespace

// ---- codecs

std::vector<std::uint8_t> encode_beacon(const LanBeacon& b) {
  // The order and widths of these writes are the wire format. decode_beacon reads the same fields
  // at fixed offsets, so both must change together.
  std::vector<std::uint8_t> out;
  // Enough for the largest beacon, 149 bytes: the 24-byte header, texts of 33, 17, 49 and 25 with
  // their length bytes, and the platform byte.
  out.reserve(160);
  lan_put_magic(out);
  lan_put_u16(out, b.proto);
  out.push_back(b.kind);
  // One bit for each flag: started with cross_platform gives 1 + 4 = 5.
  out.push_back(static_cast<std::uint8_t>((b.started ? 1 : 0) | (b.spare_flag ? 2 : 0) | (b.cross_platform ? 4 : 0)));
  lan_put_u32(out, b.sim_version);
  lan_put_u32(out, b.rules_crc);
  lan_put_u16(out, b.port);
  out.push_back(b.players);
  out.push_back(b.max_players);
  lan_put_u32(out, b.game_id);
  lan_put_text(out, b.game_name, kLanGameName);
  lan_put_text(out, b.host_name, kLanHostName);
  lan_put_text(out, b.map_name, kLanMapName);
  lan_put_text(out, b.version_text, kLanVersionText);
  out.push_back(b.platform);
  return out;
}

// Everything is parsed into a local beacon and moved to out only at the end, so out is unchanged
// whenever this returns false.
bool decode_beacon(const std::uint8_t* bytes, std::size_t n, LanBeacon& out) {
  // The length test comes before the magic test and the fixed-offset reads below, all of which
  // need the full header.
  if (bytes == nullptr || n < kLanBeaconHeader || n > kLanMaxDatagram || !lan_has_magic(bytes)) return false;
  LanBeacon b;
  b.proto = lan_u16(bytes + 4);
  b.kind = bytes[6];
  b.started = (bytes[7] & 1) != 0;
  b.spare_flag = (bytes[7] & 2) != 0;
  b.cross_platform = (bytes[7] & 4) != 0;
  b.sim_version = lan_u32(bytes + 8);
  b.rules_crc = lan_u32(bytes + 12);
  b.port = lan_u16(bytes + 16);
  b.players = bytes[18];
  b.max_players = bytes[19];
  b.game_id = lan_u32(bytes + 20);
  // Stays 0 when the datagram ends before the platform byte.
  b.platform = 0;
  if (b.kind == 1) {
    std::size_t pos = kLanBeaconHeader;
    std::string* texts[] = {&b.game_name, &b.host_name, &b.map_name, &b.version_text};
    const std::size_t limits[] = {kLanGameName, kLanHostName, kLanMapName, kLanVersionText};
    // Only when all four texts were present can the next byte be the platform. Bytes after it are
    // ignored.
    bool complete = true;
    for (int i = 0; i < 4; ++i) {
      // A datagram that ends before a text's length byte leaves that text and the later ones
      // empty.
      if (pos >= n) {
        complete = false;
        break;
      }
      if (!lan_get_text(bytes, n, pos, limits[i], *texts[i])) return false;
    }
    if (complete && pos < n) b.platform = bytes[pos];
  } else if (b.kind != 2) {
    return false;
  }
  out = std::move(b);
  return true;
}

std::vector<std::uint8_t> encode_lobby_msg(const LanLobbyMsg& m) {
  std::vector<std::uint8_t> out;
  out.reserve(160);
  lan_put_magic(out);
  lan_put_u16(out, m.proto);
  out.push_back(m.kind);
  // Byte 7 is a filler that keeps the sender at offset 8; the decoder does not look at it.
  out.push_back(0);
  lan_put_u32(out, m.sender);
  lan_put_u16(out, m.seq);
  lan_put_text(out, m.name, kLanPlayerName);
  if (m.kind == 4) lan_put_text(out, m.text, kLanChatText);
  return out;
}

bool decode_lobby_msg(const std::uint8_t* bytes, std::size_t n, LanLobbyMsg& out) {
  // The extra byte is the name's length, which must be there even for the shortest message.
  if (bytes == nullptr || n < kLanMsgHeader + 1 || n > kLanMaxDatagram || !lan_has_magic(bytes)) return false;
  const std::uint8_t kind = bytes[6];
  if (kind != 3 && kind != 4) return false;
  LanLobbyMsg m;
  m.kind = kind;
  m.proto = lan_u16(bytes + 4);
  m.sender = lan_u32(bytes + 8);
  m.seq = lan_u16(bytes + 12);
  std::size_t pos = kLanMsgHeader;
  if (!lan_get_text(bytes, n, pos, kLanPlayerName, m.name)) return false;
  // A chat that ends right after the name is accepted with an empty text, but a text that is
  // present and malformed refuses the whole message.
  if (kind == 4 && pos < n && !lan_get_text(bytes, n, pos, kLanChatText, m.text)) return false;
  if (m.name.empty()) return false;
  out = std::move(m);
  return true;
}

// ---- multicast lock

void lan_set_multicast_hook(std::function<void(bool)> hook) {
  // The old hook is moved out here and destroyed after the mutex is released, so whatever its
  // destructor does runs outside the lock. A new hook is not told of a lock already held; it hears
  // the next change between 0 and 1.
  std::function<void(bool)> old;
  {
    std::lock_guard<std::mutex> g(lock_mu());
    old = std::exchange(lan_lock_state().hook, std::move(hook));
  }
}

void lan_multicast_acquire() {
  std::lock_guard<std::mutex> g(lock_mu());
  LanLockState& s = lan_lock_state();
  if (s.count++ == 0 && s.hook) s.hook(true);
}

void lan_multicast_release() {
  std::lock_guard<std::mutex> g(lock_mu());
  LanLockState& s = lan_lock_state();
  // A release without a matching acquire is ignored, so the count cannot go negative.
  if (s.count <= 0) return;
  if (s.count-- == 1 && s.hook) s.hook(false);
}

int lan_multicast_count() {
  std::lock_guard<std::mutex> g(lock_mu());
  return lan_lock_state().count;
}

// ---- announcer

LanAnnouncer::~LanAnnouncer() { close(); }

// Can be called repeatedly: lock_held makes sure that each successful open gives back exactly one
// multicast lock.
void LanAnnouncer::close() {
  socket.close();
  if (lock_held) lan_multicast_release();
  lock_held = false;
}

bool LanAnnouncer::open(const LanBeacon& b) {
  // Closing first returns the lock of an earlier open, so reopening does not count twice.
  close();
  beacon = b;
  beacon.kind = 1;
  answered_.clear();
  // Without the discovery port, port 0 lets the system pick one. Announcements still go out from
  // there, but queries sent to the discovery port do not arrive on this socket.
  if (!socket.open(discovery_port, 0, true) && !socket.open(0, 0, false)) return false;
  socket.set_broadcast(true);
  lan_multicast_acquire();
  lock_held = true;
  // Zero means not sent yet, so the first update picks its targets and announces at once.
  last_beacon_ms = 0;
  last_targets_ms = 0;
  return true;
}

void LanAnnouncer::update(std::uint64_t now) {
  if (!socket.is_open()) return;
  std::uint8_t buf[kLanReadBuffer];
  qv7::net::NetAddr from;
  int n = 0;
  // Only a negative result ends the loop. An empty datagram gives 0 and is refused by the decoder,
  // so it cannot hide those queued behind it.
  while ((n = socket.recv_from(from, buf, sizeof buf)) >= 0) {
    LanBeacon q;
    if (!decode_beacon(buf, static_cast<std::size_t>(n), q) || q.kind != 2) continue;
    const Addr src = Addr::of(from);
    // Old entries go first, so both tests below see only the answers of the last second.
    std::erase_if(answered_, [&](const Answered& a) { return now - a.at >= kLanRoundMs; });
    const bool recent =
        std::any_of(answered_.begin(), answered_.end(), [&](const Answered& a) { return a.to == src; });
    // One answer per querying address a second, and no more than a listful a second in all.
    if (recent || answered_.size() >= kLanMaxAnswered) continue;
    answered_.push_back(Answered{src, now});
    const std::vector<std::uint8_t> bytes = encode_beacon(beacon);
    // The answer goes back to the port the query came from, not to the discovery port, so it
    // reaches a browser that could open only its sending socket.
    socket.send_to(from, bytes.data(), bytes.size());
  }
  // The targets are looked up again every ten seconds, so a change of network is picked up while
  // the host keeps announcing.
  if (last_targets_ms == 0 || now - last_targets_ms >= kLanTargetsMs) {
    targets = fixed_targets.empty() ? broadcast_targets() : fixed_targets;
    last_targets_ms = now;
  }
  if (last_beacon_ms == 0 || now - last_beacon_ms >= kLanRoundMs) {
    // The owner may have replaced the beacon since open, so the kind is set again before sending.
    beacon.kind = 1;
    lan_send_all(socket, targets, discovery_port, encode_beacon(beacon));
    last_beacon_ms = now;
  }
}

// ---- browser

LanBrowser::~LanBrowser() { close(); }

void LanBrowser::close() {
  listen_socket.close();
  send_socket.close();
  if (lock_held) lan_multicast_release();
  lock_held = false;
}

bool LanBrowser::open() {
  close();
  bool listen_ok = listen_socket.open(discovery_port, 0, true) && listen_socket.set_broadcast(true);
  bool send_ok = send_socket.open(0, 0, false) && send_socket.set_broadcast(true);
  // One socket is enough: without the listening one, answers still come back to the sending one;
  // without the sending one, announcements can still be heard.
  if (!listen_ok && !send_ok) return false;
  lan_multicast_acquire();
  lock_held = true;
  // Only the games start afresh. Peers, chat and the seen list carry over from an earlier open.
  games.clear();
  last_query_ms = 0;
  // Chosen once per open; unlike the announcer, update does not refresh them.
  targets = fixed_targets.empty() ? broadcast_targets() : fixed_targets;
  return true;
}

// Reads both sockets first, then drops what has gone silent, then sends. In this order an entry
// heard again in this call is refreshed before its age is tested.
void LanBrowser::update(std::uint64_t now) {
  std::uint8_t buf[kLanReadBuffer];
  for (qv7::net::UdpSocket* s : {&listen_socket, &send_socket}) {
    if (!s->is_open()) continue;
    qv7::net::NetAddr from;
    int n = 0;
    while ((n = s->recv_from(from, buf, sizeof buf)) >= 0) take(Addr::of(from), buf, static_cast<std::size_t>(n), now);
  }
  // An entry last heard at 10000 is still listed at 14000 and goes at 14001.
  std::erase_if(games, [&](const LanGame& g) { return now - g.last_seen_ms > kLanExpireMs; });
  std::erase_if(peers, [&](const LanPeer& p) { return now - p.last_seen_ms > kLanExpireMs; });
  if (!send_socket.is_open()) return;
  // Presence needs a name. Without one the browser lists games but stays out of the chat.
  if (!name.empty() && (last_presence_ms == 0 || now - last_presence_ms >= kLanRoundMs)) {
    for (const std::uint32_t ip : targets) send_presence(Addr{ip, discovery_port});
    last_presence_ms = now;
  }
  if (last_query_ms == 0 || now - last_query_ms >= kLanQueryMs) {
    LanBeacon q;
    q.kind = 2;
    q.proto = proto;
    q.sim_version = sim_version;
    q.rules_crc = rules_crc;
    lan_send_all(send_socket, targets, discovery_port, encode_beacon(q));
    last_query_ms = now;
  }
}

// Clearing the time makes the next update announce the new name at once. An empty name also stops
// say and take_lobby.
void LanBrowser::set_presence(const std::string& player_name, std::uint32_t id) {
  name = player_name;
  self_id = id;
  last_presence_ms = 0;
}

void LanBrowser::send_presence(const Addr& to) {
  LanLobbyMsg m;
  m.kind = 3;
  m.proto = proto;
  m.sender = self_id;
  // Receivers check seq only for chat, so presence does not use up a chat number.
  m.seq = 0;
  m.name = name;
  const std::vector<std::uint8_t> bytes = encode_lobby_msg(m);
  send_socket.send_to(to.net(), bytes.data(), bytes.size());
}

void LanBrowser::say(const std::string& text) {
  if (name.empty() || text.empty() || !send_socket.is_open()) return;
  LanLobbyMsg m;
  m.kind = 4;
  m.proto = proto;
  m.sender = self_id;
  m.seq = chat_seq++;
  m.name = name;
  // Cut before it is stored, so the sender's own chat line shows exactly what the others receive.
  m.text = lan_cut(text, kLanChatText);
  const std::vector<std::uint8_t> bytes = encode_lobby_msg(m);
  lan_send_all(send_socket, targets, discovery_port, bytes);
  // Known peers also get the line directly, in case a broadcast does not reach them. A peer that
  // gets both copies drops the second by its sender and seq.
  for (const LanPeer& p : peers) send_socket.send_to(p.addr.net(), bytes.data(), bytes.size());
  chat.push_back(LanChatLine{name, m.text});
  seen.emplace_back(self_id, m.seq);
}

bool LanBrowser::compatible(const LanGame& g, std::uint16_t p, std::uint32_t sv, std::uint32_t crc) {
  return g.beacon.proto == p && g.beacon.sim_version == sv && g.beacon.rules_crc == crc;
}

void LanBrowser::take(const Addr& from, const std::uint8_t* bytes, std::size_t n, std::uint64_t now) {
  if (bytes == nullptr) return;
  // Byte 6 is read only when it exists and picks the decoder; the magic is checked inside each
  // decoder.
  if (n > 6 && (bytes[6] == 3 || bytes[6] == 4)) {
    LanLobbyMsg m;
    if (decode_lobby_msg(bytes, n, m)) take_lobby(from, m, now);
    return;
  }
  LanBeacon b;
  if (!decode_beacon(bytes, n, b) || b.kind != 1) return;
  // The address comes from the datagram but the port from the beacon, since a host announces from
  // a different socket than the one players join.
  const Addr at{from.ip, b.port};
  // Games are matched by id, not address, so one host heard over two paths is a single entry.
  auto it = std::find_if(games.begin(), games.end(), [&](const LanGame& g) { return g.beacon.game_id == b.game_id; });
  if (it != games.end()) {
    // A game heard both through the loopback target and on the network keeps its network
    // address, which is the one others can reach too.
    if (!(lan_loopback(at.ip) && !lan_loopback(it->addr.ip))) it->addr = at;
    it->beacon = std::move(b);
    it->beacon.kind = 1;
    it->last_seen_ms = now;
    return;
  }
  lan_make_room(games, kLanMaxGames);
  games.push_back(LanGame{std::move(b), at, now});
}

void LanBrowser::take_lobby(const Addr& from, const LanLobbyMsg& m, std::uint64_t now) {
  // The browser's own broadcasts can come back to it and are dropped by their sender id.
  if (name.empty() || m.sender == self_id || m.proto != proto) return;
  LanPeer* peer = nullptr;
  for (auto it = peers.rbegin(); it != peers.rend(); ++it) {
    if (it->id == m.sender) {
      peer = &*it;
      break;
    }
  }
  if (peer == nullptr) {
    lan_make_room(peers, kLanMaxPeers);
    // The first message of either kind sets the address; after that only presence changes it.
    peers.push_back(LanPeer{m.name, m.sender, from, now, 0});
    peer = &peers.back();
  }
  peer->name = m.name;
  peer->last_seen_ms = now;
  if (m.kind == 3) {
    peer->addr = from;
    // A presence is answered with a presence, so two browsers would answer each other forever
    // without this limit. Here A announces, B answers, A answers once, and B has already replied
    // within the second.
    if (peer->last_reply_ms == 0 || now - peer->last_reply_ms >= kLanRoundMs) {
      peer->last_reply_ms = now;
      send_presence(from);
    }
    return;
  }
  const std::pair<std::uint32_t, std::uint16_t> key{m.sender, m.seq};
  // A repeated chat has still refreshed last_seen_ms above; only its line is not shown twice.
  if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
  seen.push_back(key);
  while (seen.size() > kLanMaxSeen) seen.erase(seen.begin());
  chat.push_back(LanChatLine{m.name, m.text});
  while (chat.size() > kLanMaxChat) chat.erase(chat.begin());
}

}  // namespace qv7mp
