// The game-server link: its requests, the handling of the server's lines and the connection's
// life (hello time-out, pings, rejects and lost connections).
#include "mp/server_link.h"

#include <algorithm>
#include <cstdio>

#include "app/utf8_cut.h"
#include "mp/mini_json.h"

namespace qv7mp {

namespace {

// Integers travel as JSON numbers and are kept as their low 32 bits.
std::int32_t server_link_int(const Json& j, const std::string& key) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(j.i(key, 0)));
}

// Texts from the server are cleaned here. public_ip and relay_token bypass this and are kept
// exactly as received.
std::string server_link_text(const Json& j, const std::string& key) { return clean_server_text(j.s(key, "")); }

ServerRoom server_link_room(const Json& j) {
  ServerRoom r;
  r.code = server_link_text(j, "code");
  r.name = server_link_text(j, "name");
  r.host = server_link_text(j, "host");
  r.map = server_link_text(j, "map");
  r.players = server_link_int(j, "players");
  r.max = server_link_int(j, "max");
  r.started = j.flag("started");
  r.pw = j.flag("pw");
  r.sim = j.u32("sim");
  r.rules = server_link_text(j, "rules");
  r.plat = server_link_int(j, "plat");
  return r;
}

// The writer gathers members only; the enclosing braces are added here.
std::string server_link_wrap(const JsonWriter& w) { return "{" + w.out + "}"; }

}  // namespace

std::string clean_server_text(const std::string& text) {
  std::string kept;
  kept.reserve(text.size() < kServerTextMax ? text.size() : kServerTextMax + 4);
  for (const char ch : text) {
    // Bytes above 0x7F must compare as unsigned: where char is signed they would be negative and
    // be dropped as control characters, breaking every multi-byte character.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) continue;
    kept += ch;
    // Enough to find the cut: a character is at most four bytes.
    if (kept.size() > kServerTextMax + 4) break;
  }
  std::size_t end = 0;
  while (end < kept.size()) {
    const std::size_t len = qv7engine::utf8_char_len(kept, end);
    // Stops before a character that would cross the limit, so the cut never falls inside one: with
    // a single byte left, a two-byte character is dropped whole.
    if (end + len > kServerTextMax) break;
    end += len;
  }
  kept.resize(end);
  return kept;
}

// Always 16 digits, padded with zeros: 255 becomes 00000000000000ff.
std::string hex64(std::uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Resolves, starts the stream and queues the hello; the later steps happen in update. A name
// look-up can block here. On failure the reason is in error and no event is queued.
bool ServerLink::connect(const std::string& host, const ServerHello& h) {
  close();
  hello = h;
  state = Resolving;
  if (!resolve(host, kServerPort, server)) {
    state = Failed;
    error = "Cannot find server " + host;
    return false;
  }
  if (!stream.connect(server)) {
    state = Failed;
    error = "Cannot connect to " + server.str();
    return false;
  }
  state = Connecting;
  // Stamped after the look-up, so a slow name server does not use up the time allowed for the
  // hello.
  connect_ms = now_ms();
  char rules[16];
  std::snprintf(rules, sizeof rules, "%08x", static_cast<unsigned>(hello.rules));
  JsonWriter w;
  w.str("t", "hello")
      .str("magic", hello.magic)
      .num("proto", hello.proto)
      .str("ver", hello.ver)
      .u64("sim", hello.sim)
      .str("rules", rules)
      .num("plat", hello.plat)
      .str("pid", hex64(hello.pid))
      .str("nick", hello.nick);
  // Only queued here; it goes out in the first poll that finds the stream connected, ahead of any
  // other request, since those wait for Ready.
  send(server_link_wrap(w));
  return true;
}

// Forgets rooms, the error text and any awaited answer, but leaves events the owner has not yet
// taken in their queue.
void ServerLink::close() {
  stream.close();
  state = Idle;
  rooms.clear();
  error.clear();
  awaiting_since_ms = 0;
}

void ServerLink::await_answer() {
  // Zero means that nothing is awaited, hence the minimum of 1. A running wait is not restarted:
  // with requests at 5000 and 8000 and no line between, it still counts from 5000, so repeated
  // requests cannot put off the time-out.
  if (awaiting_since_ms == 0) awaiting_since_ms = std::max<std::uint64_t>(now_ms(), 1);
}

void ServerLink::list() {
  // Before hello_ok, requests are dropped silently and not queued for later; the other request
  // methods do the same.
  if (!ready()) return;
  send("{\"t\":\"list\"}");
  await_answer();
}

void ServerLink::create(const std::string& name, std::int32_t max, bool private_room, bool pw, const std::string& map,
                        std::uint32_t tunnel_id) {
  if (!ready()) return;
  JsonWriter w;
  w.str("t", "create")
      .str("name", name)
      .num("max", max)
      .boolean("private", private_room)
      .boolean("pw", pw)
      .str("map", map)
      .u64("v3", tunnel_id);
  send(server_link_wrap(w));
  await_answer();
}

// Unlike list, create and join, this does not start the answer clock, so silence after an update
// alone is not taken for a lost server.
void ServerLink::update_room(std::int32_t players, std::int32_t max, const std::string& map, bool started) {
  if (!ready()) return;
  JsonWriter w;
  w.str("t", "update").num("players", players).num("max", max).str("map", map).boolean("started", started);
  send(server_link_wrap(w));
}

void ServerLink::close_room() {
  if (!ready()) return;
  send("{\"t\":\"close\"}");
}

void ServerLink::join(const std::string& code, std::uint32_t tunnel_id, bool port_relay) {
  if (!ready()) return;
  JsonWriter w;
  w.str("t", "join").str("code", code).u64("v3", tunnel_id).str("relay", port_relay ? "port" : "v3");
  send(server_link_wrap(w));
  await_answer();
}

// The line feed is the message boundary on the stream.
void ServerLink::send(const std::string& line) { stream.send(line + "\n"); }

// Turns one line into state changes and at most one event. Text that is not a JSON object, or
// whose "t" is missing or not a string, is ignored without ending the connection.
void ServerLink::on_line(const std::string& line) {
  if (state != Connecting && state != Connected && state != Ready) return;
  Json j;
  if (!json_parse(line, j) || j.kind != Json::Object) return;
  const Json& type = j["t"];
  if (type.kind != Json::String) return;
  const std::string& t = type.text;
  ServerEvent ev;
  if (t == "hello_ok") {
    // Can be reached straight from Connecting, because update handles lines before it records the
    // connection as made.
    state = Ready;
    server_name = server_link_text(j, "server");
    motd = server_link_text(j, "motd");
    v3_port = server_link_int(j, "v3_port");
    public_ip = j.s("public_ip", "");
    ev.kind = ServerEvent::HelloOk;
  } else if (t == "reject") {
    state = Failed;
    ev.kind = ServerEvent::Reject;
    ev.reason = server_link_text(j, "reason");
    ev.text = server_link_text(j, "detail");
    // Prefers the server's own detail text; without one, a reason of "full" gives "The server
    // refused the connection (full)".
    error = !ev.text.empty() ? ev.text : "The server refused the connection (" + ev.reason + ")";
  } else if (t == "rooms") {
    // Each reply replaces the whole list, and one without an array leaves it empty. Entries past
    // kServerMaxRooms are ignored.
    rooms.clear();
    const Json& list = j["rooms"];
    if (list.kind == Json::Array) {
      const std::size_t n = list.items.size() < kServerMaxRooms ? list.items.size() : kServerMaxRooms;
      rooms.reserve(n);
      for (std::size_t k = 0; k < n; ++k) rooms.push_back(server_link_room(list.items[k]));
    }
    ev.kind = ServerEvent::Rooms;
  } else if (t == "created") {
    ev.kind = ServerEvent::Created;
    ev.code = server_link_text(j, "code");
  } else if (t == "joined") {
    ev.kind = ServerEvent::Joined;
    ev.code = server_link_text(j, "code");
    ev.cid = server_link_int(j, "cid");
    ev.host_nick = server_link_text(j, "host_nick");
    ev.host_v3 = j.u32("host_v3");
    ev.relay_port = server_link_int(j, "relay_port");
    ev.relay_token = j.s("relay_token", "");
    // Overwritten only when present: a missing key would read as 0 or empty and wipe out what
    // hello_ok supplied.
    if (j.members.count("v3_port") != 0) v3_port = server_link_int(j, "v3_port");
    if (j.members.count("public_ip") != 0) public_ip = j.s("public_ip", "");
  } else if (t == "peer") {
    ev.kind = ServerEvent::Peer;
    ev.cid = server_link_int(j, "cid");
    ev.nick = server_link_text(j, "nick");
    ev.peer_v3 = j.u32("v3");
    ev.relay_port = server_link_int(j, "relay_port");
    ev.relay_token = j.s("relay_token", "");
  } else if (t == "room_closed") {
    ev.kind = ServerEvent::RoomClosed;
    ev.code = server_link_text(j, "code");
  } else if (t == "error") {
    ev.kind = ServerEvent::Error;
    ev.op = server_link_text(j, "op");
    ev.reason = server_link_text(j, "reason");
  } else if (t == "notice") {
    ev.kind = ServerEvent::Notice;
    ev.text = server_link_text(j, "text");
  } else {
    // An unknown type queues no event, though update has already counted the line as a sign of
    // life.
    return;
  }
  events.push_back(std::move(ev));
}

// Polls the stream, handles its lines, and only then looks at the stream's state and the time
// limits. If the server sends a reject and hangs up within one poll, the reject is read first and
// its reason is what error keeps.
void ServerLink::update(std::uint64_t now) {
  if (state == Idle || state == Failed) return;
  const int polled = stream.poll();
  std::string line;
  // After a reject the link reads no further. Any line shows that the server still answers.
  while (state != Failed && stream.pop_line(line)) {
    awaiting_since_ms = 0;
    on_line(line);
  }
  if (state == Failed) return;
  if (polled == TcpStream::kFailed || polled == TcpStream::kIdle) {
    state = Failed;
    error = !stream.error().empty() ? stream.error() : "Disconnected from the server";
    ServerEvent ev;
    ev.kind = ServerEvent::Disconnected;
    events.push_back(std::move(ev));
    return;
  }
  // The test for Connecting keeps a link that hello_ok has just made Ready from falling back to
  // Connected.
  if (polled == TcpStream::kConnected && state == Connecting) state = Connected;
  if (state == Connecting || state == Connected) {
    // Read from the clock that stamped connect_ms, not from `now`. The comparison before the
    // subtraction keeps the unsigned difference from wrapping to a huge value. This time-out shows
    // in state and error only and queues no event.
    const std::uint64_t t = now_ms();
    if (t > connect_ms && t - connect_ms > kServerHelloTimeoutMs) {
      stream.close();
      state = Failed;
      error = "The server did not answer (" + server.str() + ")";
    }
    return;
  }
  if (state == Ready) {
    // Pings ask for nothing, so only a request the server answers can find it gone quiet.
    const std::uint64_t t = now_ms();
    if (awaiting_since_ms != 0 && t > awaiting_since_ms && t - awaiting_since_ms > answer_timeout_ms) {
      stream.close();
      state = Failed;
      awaiting_since_ms = 0;
      error = std::string(kStoppedAnswering) + " (" + server.str() + ")";
      ServerEvent ev;
      ev.kind = ServerEvent::Disconnected;
      events.push_back(std::move(ev));
      return;
    }
    // The first update in Ready only starts the interval; the first ping follows once more than
    // kServerPingAfterMs has passed. Both times come from the caller's `now`.
    if (last_ping_ms == 0) {
      last_ping_ms = now;
    } else if (now > last_ping_ms && now - last_ping_ms > kServerPingAfterMs) {
      send("{\"t\":\"ping\"}");
      last_ping_ms = now;
    }
  }
}

// Uses the address the server announced, or the one this link connected to when public_ip is empty
// or not a dotted address. A v3_port of 0 gives port 0, which relay_problem reports.
Addr ServerLink::tunnel_addr() const {
  Addr a = server;
  std::uint32_t ip = 0;
  if (!public_ip.empty() && parse_ipv4(public_ip, ip)) a.ip = ip;
  a.port = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v3_port) & 0xFFFFu);
  return a;
}

std::string relay_problem_of(const Addr& relay) {
  // Empty text means the address is usable.
  if (unicast_endpoint(relay)) return {};
  return "The server named an unusable relay address (" + relay.str() + ")";
}

std::string ServerLink::relay_problem() const { return relay_problem_of(tunnel_addr()); }

}  // namespace qv7mp
