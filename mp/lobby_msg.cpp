/*
 * Turns lobby messages into 455-byte bodies and back. An encoder starts a BodyWriter with the
 * type, appends its fields in a fixed order and takes the finished body out. The matching decoder
 * pulls the same fields in the same order through a BodyReader, so a change on one side alone
 * shifts everything behind it. Apart from decode_options_chunk and decode_chat, the decoders do
 * not look at the type, so the caller has to choose by body_type first. Chat uses the netcode's
 * own layout instead of these two classes.
 */
#include "mp/lobby_msg.h"

#include <algorithm>

#include "app/utf8_cut.h"
#include "mp/mp_lobby_model.h"
#include "net/byte_order.h"
#include "net/global_msg.h"
#include "net/wire.h"

namespace qv7mp {

namespace {

// Widths are field sizes on the wire, shared by encoder and decoder. A version field of 24 bytes
// carries at most 23 bytes of text, because BodyWriter::fixed keeps the last one for a zero.
constexpr std::size_t kLobbyMsgNameWidth = 20;
constexpr std::size_t kLobbyMsgVersionWidth = 24;
constexpr std::uint64_t kLobbyMsgNameMax = 16;
constexpr std::uint64_t kLobbyMsgVersionMax = 24;
constexpr std::size_t kLobbyMsgChatNameMax = 42;
constexpr std::size_t kLobbyMsgMaxChunks = 255;

// The longest prefix of `text` of at most `max` bytes that ends on a character boundary.
std::string_view lobby_msg_cut(std::string_view text, std::size_t max) {
  // Whole characters are added while they fit. With max 19 and 18 ASCII bytes before a two-byte
  // character, 18 + 2 = 20 is too much, so 18 bytes are kept.
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t n = qv7engine::utf8_char_len(text, end);
    if (end + n > max) break;
    end += n;
  }
  return text.substr(0, end);
}

}  // namespace

// The zero fill makes every byte that is never written read as 0. Only the low byte of the type is
// stored, which gives the right u32 for types up to 255; the largest in LobbyMsgType is 65.
BodyWriter::BodyWriter(std::uint32_t type) : body_(kBodySize, 0) {
  body_[0] = static_cast<std::uint8_t>(type);
}

// The other writers all go through here, so this one bounds check covers them too.
void BodyWriter::u8(std::uint8_t v) {
  if (pos_ < body_.size()) body_[pos_] = v;
  ++pos_;
}

void BodyWriter::u16(std::uint16_t v) {
  // Low byte first: 0x0102 goes out as 02 01, the order read_le expects.
  u8(static_cast<std::uint8_t>(v));
  u8(static_cast<std::uint8_t>(v >> 8));
}

void BodyWriter::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BodyWriter::u64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BodyWriter::bytes(const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) u8(p[i]);
}

void BodyWriter::fixed(std::string_view text, std::size_t width) {
  if (width == 0) return;
  // Cut on a character boundary: half a character would arrive as a broken byte.
  const std::string_view kept = lobby_msg_cut(text, width - 1);
  // Stopping one short of the width leaves room for the closing zero. Padding keeps the next field
  // at the same offset whatever the text: "Bob" in a width of 20 is 3 bytes and 17 zeros.
  for (std::size_t i = 0; i + 1 < width; ++i) u8(i < kept.size() ? static_cast<std::uint8_t>(kept[i]) : 0);
  u8(0);
}

// `n` must not exceed 8, or the shift would reach the 64 bits of the result.
std::uint64_t BodyReader::read_le(std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i, ++pos_) {
    // The position moves on even for missing bytes, so after one read has run off the end each
    // later one fails too. A u32 with only 34 12 left gives 0x1234.
    if (pos_ >= size_) {
      failed_ = true;
      continue;
    }
    v |= static_cast<std::uint64_t>(data_[pos_]) << (8 * i);
  }
  return v;
}

std::uint8_t BodyReader::u8() { return static_cast<std::uint8_t>(read_le(1)); }
std::uint16_t BodyReader::u16() { return static_cast<std::uint16_t>(read_le(2)); }
std::uint32_t BodyReader::u32() { return static_cast<std::uint32_t>(read_le(4)); }
std::uint64_t BodyReader::u64() { return read_le(8); }

// Bytes behind the first zero are dropped but still consumed, which keeps the next field aligned.
// On a short body the text gathered so far is returned, so a caller that needs the whole field
// must ask failed().
std::string BodyReader::fixed(std::size_t width) {
  std::string out;
  bool ended = false;
  for (std::size_t i = 0; i < width; ++i, ++pos_) {
    if (pos_ >= size_) {
      failed_ = true;
      break;
    }
    const std::uint8_t b = data_[pos_];
    if (b == 0) ended = true;
    if (!ended) out += static_cast<char>(b);
  }
  return out;
}

std::uint32_t body_type(const Body& body) { return body.size() < 4 ? 0 : qv7::net::load_u32le(body.data()); }

Body simple(std::uint32_t type) { return BodyWriter(type).take(); }

// The fields start at offsets 4, 6, 10, 14, 22, 42 and 66, so 67 bytes are used and the rest stays
// 0.
Body encode_join(const MpIdentity& id) {
  BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::Join));
  w.u16(id.protocol);
  w.u32(id.sim_version);
  w.u32(id.rules_crc);
  w.u64(id.player_id);
  w.fixed(sanitize_name(id.name, kLobbyMsgNameMax), kLobbyMsgNameWidth);
  w.fixed(id.version, kLobbyMsgVersionWidth);
  w.u8(id.platform);
  return w.take();
}

JoinMsg decode_join(const Body& body) {
  BodyReader r(body);
  JoinMsg m;
  m.protocol = r.u16();
  m.sim_version = r.u32();
  m.rules_crc = r.u32();
  m.player_id = r.u64();
  // Sanitized again on arrival, since the sender need not have built the body with encode_join.
  m.name = sanitize_name(r.fixed(kLobbyMsgNameWidth), kLobbyMsgNameMax);
  m.version = sanitize_name(r.fixed(kLobbyMsgVersionWidth), kLobbyMsgVersionMax);
  m.platform = r.u8();
  return m;
}

Body encode_accept(std::uint8_t slot) {
  BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::Accept));
  w.u8(slot);
  return w.take();
}

Body encode_removed(RejectReason reason, std::string_view host_version) {
  BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::Removed));
  w.u8(static_cast<std::uint8_t>(reason));
  w.fixed(host_version, kLobbyMsgVersionWidth);
  return w.take();
}

std::pair<RejectReason, std::string> decode_removed(const Body& body) {
  BodyReader r(body);
  // The value is not checked against the enum: an unlisted reason is passed on, and reject_text
  // answers it with an empty text.
  const auto reason = static_cast<RejectReason>(r.u8());
  if (r.failed()) return {RejectReason::None, {}};
  std::string version = r.fixed(kLobbyMsgVersionWidth);
  // A partial version is dropped, but the reason is kept. The version survives only in a body of
  // at least 4 + 1 + 24 = 29 bytes.
  if (r.failed()) version.clear();
  return {reason, sanitize_name(version, kLobbyMsgVersionMax)};
}

bool decode_options_chunk(const Body& body, OptionsChunkMsg& out) {
  // With the size tested first, the header reads below cannot run off the end and need no failed()
  // check.
  if (body.size() < kChunkHeader || body_type(body) != static_cast<std::uint32_t>(LobbyMsgType::OptionsChunk))
    return false;
  BodyReader r(body);
  OptionsChunkMsg m;
  m.revision = r.u32();
  m.index = r.u8();
  m.count = r.u8();
  // In a body of 100 bytes the length may be 88 at most, as 12 + 88 = 100. A count of 0 is refused
  // as well, because no index is below it.
  const std::uint16_t length = r.u16();
  // A length that runs past the body would read bytes that were never sent.
  if (length > kChunkText || kChunkHeader + length > body.size() || m.index >= m.count) return false;
  m.text.assign(reinterpret_cast<const char*>(body.data() + kChunkHeader), length);
  out = std::move(m);
  return true;
}

// Type, revision, seed and count take 13 bytes and each entry 9, so eight entries end at 13 + 72 =
// 85.
Body encode_start(std::uint32_t revision, std::uint32_t seed,
                  const std::vector<std::pair<std::int32_t, std::uint64_t>>& entries) {
  BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::Start));
  w.u32(revision);
  w.u32(seed);
  w.u8(static_cast<std::uint8_t>(entries.size()));
  for (const auto& [slot, peer] : entries) {
    w.u8(static_cast<std::uint8_t>(slot));
    w.u64(peer);
  }
  return w.take();
}

StartMsg decode_start(const Body& body) {
  BodyReader r(body);
  StartMsg m;
  m.revision = r.u32();
  m.seed = r.u32();
  const std::size_t n = std::min<std::size_t>(r.u8(), kStartEntriesMax);
  // The count is only the sender's claim, so each round also asks for the 9 bytes of a whole
  // entry.
  for (std::size_t k = 0; k < n && r.left() >= 9; ++k) {
    // Read in a statement of its own: as two arguments of one call, slot and peer could be read in
    // either order.
    const std::int32_t slot = r.u8();
    m.entries.emplace_back(slot, r.u64());
  }
  return m;
}

Body encode_ready(bool ready, bool has_map) {
  BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::Ready));
  w.u8(ready ? 1 : 0);
  w.u8(has_map ? 1 : 0);
  return w.take();
}

Body encode_slot_request(const SlotRequestMsg& q) {
  BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::SlotRequest));
  // Negative values travel as two's complement: -2 goes out as FE FF FF FF and comes back as -2.
  w.i32(q.country);
  w.i32(q.color);
  w.i32(q.team);
  w.i32(q.start);
  return w.take();
}

SlotRequestMsg decode_slot_request(const Body& body) {
  BodyReader r(body);
  SlotRequestMsg q;
  q.country = r.i32();
  q.color = r.i32();
  q.team = r.i32();
  q.start = r.i32();
  return q;
}

Body encode_away(bool back, std::uint16_t seconds) {
  BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::Away));
  w.u8(back ? 1 : 0);
  w.u16(seconds);
  return w.take();
}

AwayMsg decode_away(const Body& body) {
  BodyReader r(body);
  AwayMsg a;
  a.back = r.u8() != 0;
  // 1000 seconds come out as 300. encode_away does not cap, so the limit is applied on reading.
  a.seconds = std::min(r.u16(), kAwayMaxSeconds);
  return a;
}

std::vector<Body> options_bodies(std::uint32_t revision, std::string_view text) {
  // Rounds up: 443 bytes give 1 chunk, 444 give (444 + 442) / 443 = 2. The most that 255 chunks
  // can carry is 112965 bytes.
  const std::size_t count = text.size() <= kChunkText ? 1 : (text.size() + kChunkText - 1) / kChunkText;
  // Index and count travel in one byte each: a longer text cannot be sent whole.
  if (count > kLobbyMsgMaxChunks) return {};
  std::vector<Body> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The cut is by bytes, so a character may be split between two chunks; the parts have to be
    // joined in index order before the text is read.
    const std::string_view part = text.substr(std::min(text.size(), i * kChunkText), kChunkText);
    BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::OptionsChunk));
    w.u32(revision);
    w.u8(static_cast<std::uint8_t>(i));
    w.u8(static_cast<std::uint8_t>(count));
    w.u16(static_cast<std::uint16_t>(part.size()));
    w.bytes(reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
    out.push_back(w.take());
  }
  return out;
}

Body encode_chat(const ChatPacket& p) {
  qv7::net::ChatMessage m;
  // The netcode keeps 42 name bytes; cut here on a character boundary so none is split.
  m.name = std::string(lobby_msg_cut(p.name, kLobbyMsgChatNameMax));
  m.colour = p.color;
  m.text = qv7::net::utf8_to_u16(p.text);
  m.value1 = p.sender_color;
  // The cast keeps all 32 bits, and decode_chat casts them back, so hashes above 0x7FFFFFFF
  // survive the signed field.
  m.value2 = static_cast<std::int32_t>(p.game_hash);
  return qv7::net::encode_chat(m);
}

bool decode_chat(const Body& body, ChatPacket& out) {
  qv7::net::ChatMessage m;
  if (!qv7::net::decode_chat(body.data(), body.size(), m)) return false;
  ChatPacket p;
  p.name = sanitize_name(m.name, kLobbyMsgChatNameMax);
  p.color = m.colour;
  p.text = qv7::net::u16_to_utf8(m.text);
  p.sender_color = m.value1;
  p.game_hash = static_cast<std::uint32_t>(m.value2);
  out = std::move(p);
  return true;
}

// The bytes go in as they are, with no case folding or trimming.
std::uint32_t game_name_hash(std::string_view name) {
  return qv7::net::packet_crc(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
}

const char* reject_text(RejectReason r) {
  switch (r) {
    case RejectReason::Version:
      return "Different game version: you and the host run different builds of the game. Both players need the "
             "same version.";
    case RejectReason::GameData:
      return "Different game data: your rulesmd.ini / artmd.ini / aimd.ini differ from the host's (a mod or other "
             "game files). Both players need the same game data.";
    case RejectReason::Full: return "The game is full.";
    case RejectReason::Started: return "The game has already started.";
    case RejectReason::Kicked: return "You were removed from the game by the host.";
    case RejectReason::HostClosed: return "The host closed the game.";
    case RejectReason::Lost: return "Connection to the host was lost.";
    case RejectReason::Platform:
      return "The host plays on another platform (Windows / Android). Mixed-platform games need the host's "
             "\"Cross-platform (experimental)\" option.";
    // Reached by None and by unlisted values; the result is never null.
    default: return "";
  }
}

std::string reject_message(RejectReason r, std::string_view own_version, std::string_view host_version) {
  // Naming both versions needs the host's, which decode_removed leaves empty for a body cut short;
  // the general text serves then.
  if (r == RejectReason::Version && !host_version.empty())
    return "Different game version: yours is " + std::string(own_version.empty() ? "?" : own_version) +
           ", the host's is " + std::string(host_version) + ". Both players need the same version.";
  return reject_text(r);
}

const char* platform_name(std::uint8_t code) {
  switch (code) {
    case 1: return "PC";
    case 2: return "Android";
    case 3: return "Android x86";
    // Also taken by code 0, which decode_join gives when the platform byte is missing.
    default: return "";
  }
}

}  // namespace qv7mp
