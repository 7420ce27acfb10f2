// Byte layouts of the in-game global messages and their text conversion.
#include "net/global_msg.h"

#include <algorithm>

#include "net/byte_order.h"

namespace qv7::net {

namespace mf = msg_format;

namespace {

// Turns the message structs into little-endian byte layouts and back, and converts text between
// UTF-8 and UTF-16. The encoders start from a zero-filled buffer and write fields at fixed
// offsets, so unwritten bytes and string terminators are already zero. The decoders check the
// length and the 32-bit id first and return false before touching the output when either does not
// fit. Offsets are repeated in encoder and decoder, so a moved field must be changed in both.
void msg_put_i32(MsgBytes& b, std::size_t at, std::int32_t v) { store_u32le(b.data() + at, static_cast<std::uint32_t>(v)); }
std::int32_t msg_get_i32(const std::uint8_t* b, std::size_t at) { return static_cast<std::int32_t>(load_u32le(b + at)); }

// Text beyond the limit is cut and no terminator is written; callers pass a limit smaller than the
// field so that a zero byte of the fresh buffer ends it.
void msg_put_name(MsgBytes& b, std::size_t at, const std::string& s, std::size_t limit) {
  const std::size_t n = std::min(s.size(), limit);
  std::copy_n(s.begin(), n, b.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string msg_get_name(const std::uint8_t* b, std::size_t at, std::size_t limit) {
  std::string s;
  for (std::size_t i = 0; i < limit && b[at + i] != 0; ++i) s.push_back(static_cast<char>(b[at + i]));
  return s;
}

void msg_put_u16(MsgBytes& b, std::size_t at, const std::u16string& s, std::size_t limit) {
  const std::size_t n = std::min(s.size(), limit);
  for (std::size_t i = 0; i < n; ++i) store_u16le(b.data() + at + 2 * i, s[i]);
}

std::u16string msg_get_u16(const std::uint8_t* b, std::size_t at, std::size_t limit) {
  std::u16string s;
  for (std::size_t i = 0; i < limit; ++i) {
    const std::uint16_t u = load_u16le(b + at + 2 * i);
    if (u == 0) break;
    s.push_back(static_cast<char16_t>(u));
  }
  return s;
}

}  // namespace

MsgBytes encode_chat(const ChatMessage& m) {
  MsgBytes b(mf::kBodySize, 0);
  msg_put_i32(b, 0, mf::kChatId);
  // The name takes at most bytes 4 to 45, which leaves byte 46 as the terminator ahead of the
  // colour at 47.
  msg_put_name(b, 4, m.name, 42);
  b[47] = m.colour;
  // 111 units fill bytes 48 to 269; the zero unit at 270 ends the text just before value1 at 272.
  msg_put_u16(b, 48, m.text, 111);
  msg_put_i32(b, 272, m.value1);
  msg_put_i32(b, 276, m.value2);
  return b;
}

bool decode_chat(const std::uint8_t* b, std::size_t n, ChatMessage& out) {
  if (n < 280 || msg_get_i32(b, 0) != mf::kChatId) return false;
  out = ChatMessage{};
  out.name = msg_get_name(b, 4, 43);
  out.colour = b[47];
  out.text = msg_get_u16(b, 48, 112);
  out.value1 = msg_get_i32(b, 272);
  out.value2 = msg_get_i32(b, 276);
  return true;
}

MsgBytes encode_kick_vote(const KickVote& v) {
  MsgBytes b(mf::kBodySize, 0);
  msg_put_i32(b, 0, mf::kKickVoteId);
  msg_put_name(b, 4, v.name, 19);
  msg_put_i32(b, 47, v.value1);
  msg_put_i32(b, 51, v.value2);
  return b;
}

bool decode_kick_vote(const std::uint8_t* b, std::size_t n, KickVote& out) {
  if (n < 55 || msg_get_i32(b, 0) != mf::kKickVoteId) return false;
  out.name = msg_get_name(b, 4, 20);
  out.value1 = msg_get_i32(b, 47);
  out.value2 = msg_get_i32(b, 51);
  return true;
}

MsgBytes encode_away(const AwayNotice& a) {
  MsgBytes b(mf::kBodySize, 0);
  // Both ids are below 256, so writing the low byte alone gives the 32-bit id that decode_away
  // reads.
  b[0] = static_cast<std::uint8_t>(a.back ? mf::kBackId : mf::kAwayId);
  msg_put_i32(b, 4, a.player);
  store_u32le(b.data() + 8, a.seconds);
  return b;
}

bool decode_away(const std::uint8_t* b, std::size_t n, AwayNotice& out) {
  if (n < 12) return false;
  const std::int32_t id = msg_get_i32(b, 0);
  if (id != mf::kAwayId && id != mf::kBackId) return false;
  out.back = id == mf::kBackId;
  out.player = msg_get_i32(b, 4);
  out.seconds = load_u32le(b + 8);
  return true;
}

MsgBytes encode_beacon_msg(const BeaconMsg& m) {
  const bool label = m.kind == mf::kBeaconLabel;
  MsgBytes b(label ? mf::kBodySize : mf::kBeaconShortSize, 0);
  msg_put_i32(b, 0, m.kind);
  msg_put_name(b, 4, m.name, 42);
  if (label) {
    b[47] = m.slot;
    b[48] = static_cast<std::uint8_t>(m.player);
    // 127 units end at byte 302, and the zero unit at 303 completes the 305 bytes the decoder asks
    // for.
    msg_put_u16(b, 49, m.label, 127);
    return b;
  }
  // A removal leaves the coordinate bytes zero, so slot and player sit at 59 and 60 for both short
  // kinds.
  if (m.kind == mf::kBeaconPlace) {
    msg_put_i32(b, 47, m.x);
    msg_put_i32(b, 51, m.y);
    msg_put_i32(b, 55, m.z);
  }
  b[59] = m.slot;
  b[60] = static_cast<std::uint8_t>(m.player);
  return b;
}

bool decode_beacon_msg(const std::uint8_t* b, std::size_t n, BeaconMsg& out) {
  if (n < 4) return false;
  const std::int32_t kind = msg_get_i32(b, 0);
  if (kind != mf::kBeaconPlace && kind != mf::kBeaconRemove && kind != mf::kBeaconLabel) return false;
  if (n < (kind == mf::kBeaconLabel ? 305u : mf::kBeaconShortSize)) return false;
  out = BeaconMsg{};
  out.kind = kind;
  out.name = msg_get_name(b, 4, 43);
  if (kind == mf::kBeaconLabel) {
    out.slot = b[47];
    out.player = static_cast<std::int8_t>(b[48]);
    out.label = msg_get_u16(b, 49, 127);
  } else {
    if (kind == mf::kBeaconPlace) {
      out.x = msg_get_i32(b, 47);
      out.y = msg_get_i32(b, 51);
      out.z = msg_get_i32(b, 55);
    }
    out.slot = b[59];
    out.player = static_cast<std::int8_t>(b[60]);
  }
  // The slot is tested after the fields are stored, so a false result here leaves out changed,
  // unlike the early returns above.
  return out.slot < 3;
}

std::u16string utf8_to_u16(const std::string& s) {
  std::u16string out;
  const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t c = p[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
    } else if ((c & 0xE0) == 0xC0) {
      if (i + 1 < n) {
        out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (p[i + 1] & 0x3F)));
        i += 2;
      } else {
        out.push_back(u'?');
        ++i;
      }
    } else if ((c & 0xF0) == 0xE0) {
      if (i + 2 < n) {
        // The marker bits of the lead byte fall off in the cast to 16 bits: E2 82 AC gives
        // 0xE20AC, kept as 0x20AC.
        out.push_back(static_cast<char16_t>((c << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
        i += 3;
      } else {
        // A sequence cut off by the end costs one question mark per remaining byte, as the loop
        // then meets its continuation bytes alone: E2 82 becomes two.
        out.push_back(u'?');
        ++i;
      }
    } else if ((c & 0xF8) == 0xF0) {
      // A character above U+FFFF would need a surrogate pair; it becomes one question mark
      // instead. The step of 4 may pass the end, which the loop condition absorbs.
      out.push_back(u'?');
      i += 4;
    } else {
      out.push_back(u'?');
      ++i;
    }
  }
  return out;
}

std::string u16_to_utf8(const std::u16string& s) {
  std::string out;
  for (char16_t u16 : s) {
    const auto u = static_cast<std::uint32_t>(u16);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // Surrogates are not paired up, so one character above U+FFFF turns into two question marks
      // here.
      out.push_back('?');
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

}  // namespace qv7::net
