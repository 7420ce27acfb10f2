// The bytes of the lobby conversation between one host and its clients: every message is one
// 455-byte body of the netcode's global channel, its type a u32 at offset 0. Bodies come from
// strangers: readers never read outside the body (missing bytes count as 0 and set a flag) and
// decoders leave their output untouched when they refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv7mp {

using Body = std::vector<std::uint8_t>;

inline constexpr std::size_t kBodySize = 455;
inline constexpr std::size_t kChunkHeader = 12;
inline constexpr std::size_t kChunkText = 443;  // 12 + 443 = 455
inline constexpr std::size_t kStartEntriesMax = 8;
inline constexpr std::uint16_t kAwayMaxSeconds = 300;

enum class LobbyMsgType : std::uint32_t {
  Join = 6,
  Accept = 7,
  Removed = 8,
  OptionsChunk = 9,
  Leave = 10,
  Start = 11,
  Chat = 12,
  KeepAlive = 13,
  Ready = 19,
  SlotRequest = 64,
  Away = 65,
};

struct MpIdentity {
  std::string name;
  std::uint64_t player_id = 0;
  std::uint16_t protocol = 2;
  std::uint32_t sim_version = 0;
  std::uint32_t rules_crc = 0;
  std::string version;
  std::uint8_t platform = 1;  // 1 "PC", 2 "Android", 3 "Android x86"
};

struct ChatPacket {
  std::string name;
  std::uint8_t color = 0;
  std::string text;  // UTF-8
  std::int32_t sender_color = -1;
  std::uint32_t game_hash = 0;
};

struct ChatLine {
  std::string name;  // empty for a system line
  std::string text;
  std::int32_t color = -1;
  friend bool operator==(const ChatLine&, const ChatLine&) = default;
};

enum class RejectReason : std::uint8_t {
  None = 0,
  Version = 1,
  GameData = 2,
  Full = 3,
  Started = 4,
  Kicked = 5,
  HostClosed = 6,
  Lost = 7,
  Platform = 8,
};

// A body under construction: writes past the end are dropped but still advance the position,
// so a writer never grows the body and never fails.
class BodyWriter {
 public:
  explicit BodyWriter(std::uint32_t type);
  void u8(std::uint8_t v);
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void u64(std::uint64_t v);
  void bytes(const std::uint8_t* p, std::size_t n);
  // Exactly `width` bytes: the text cut to width-1 bytes at a character boundary, then zeros.
  void fixed(std::string_view text, std::size_t width);
  void seek(std::size_t pos) { pos_ = pos; }
  std::size_t pos() const { return pos_; }
  Body take() { return std::move(body_); }

 private:
  Body body_;
  std::size_t pos_ = 4;
};

// Reads a received body from offset 4; a read that runs off the end gives 0 for the missing
// bytes (a cut value keeps the low bytes present) and sets `failed`.
class BodyReader {
 public:
  explicit BodyReader(const Body& body) : data_(body.data()), size_(body.size()) {}
  BodyReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::uint64_t u64();
  // Up to `width` bytes; the text before the first 0 among them.
  std::string fixed(std::size_t width);
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return pos_ < size_ ? size_ - pos_ : 0; }
  bool failed() const { return failed_; }

 private:
  std::uint64_t read_le(std::size_t n);
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 4;
  bool failed_ = false;
};

// The u32 type of a body; 0 for a body under 4 bytes.
std::uint32_t body_type(const Body& body);

// A body holding only its type (Leave, KeepAlive).
Body simple(std::uint32_t type);

// --- message fields -------------------------------------------------------------------------

struct JoinMsg {
  std::uint16_t protocol = 0;
  std::uint32_t sim_version = 0;
  std::uint32_t rules_crc = 0;
  std::uint64_t player_id = 0;
  std::string name;     // sanitized to 16
  std::string version;  // sanitized to 24
  std::uint8_t platform = 0;
};

struct OptionsChunkMsg {
  std::uint32_t revision = 0;
  std::uint8_t index = 0;
  std::uint8_t count = 0;
  std::string text;
};

struct StartMsg {
  std::uint32_t revision = 0;
  std::uint32_t seed = 0;
  std::vector<std::pair<std::int32_t, std::uint64_t>> entries;  // (slot, peer id), at most 8
};

struct SlotRequestMsg {
  std::int32_t country = -2;
  std::int32_t color = -2;
  std::int32_t team = -1;
  std::int32_t start = -1;
};

struct AwayMsg {
  bool back = false;
  std::uint16_t seconds = 0;  // at most 300 when read
};

Body encode_join(const MpIdentity& id);
JoinMsg decode_join(const Body& body);
Body encode_accept(std::uint8_t slot);
Body encode_removed(RejectReason reason, std::string_view host_version);
// The reason (None when missing) and the host's version text (empty when cut short).
std::pair<RejectReason, std::string> decode_removed(const Body& body);
// False for a chunk without its 12 header bytes, with a length above 443 or beyond the body,
// or with its index not below its count; `out` is then untouched.
bool decode_options_chunk(const Body& body, OptionsChunkMsg& out);
Body encode_start(std::uint32_t revision, std::uint32_t seed,
                  const std::vector<std::pair<std::int32_t, std::uint64_t>>& entries);
// Takes at most 8 entries and stops at the first one the body cuts.
StartMsg decode_start(const Body& body);
Body encode_ready(bool ready, bool has_map);
Body encode_slot_request(const SlotRequestMsg& r);
SlotRequestMsg decode_slot_request(const Body& body);
Body encode_away(bool back, std::uint16_t seconds);
// A body that ends before the flag counts as going away for 0 seconds.
AwayMsg decode_away(const Body& body);

// The OptionsChunk bodies of one options text: 443 bytes each, one (empty) chunk at least.
// A text too long for 255 chunks gives none.
std::vector<Body> options_bodies(std::uint32_t revision, std::string_view text);

Body encode_chat(const ChatPacket& p);
// False, with `out` untouched, when the body is no Chat message.
bool decode_chat(const Body& body, ChatPacket& out);

std::uint32_t game_name_hash(std::string_view name);

const char* reject_text(RejectReason r);
std::string reject_message(RejectReason r, std::string_view own_version, std::string_view host_version);
// "PC", "Android", "Android x86"; empty for a code without a name.
const char* platform_name(std::uint8_t code);

}  // namespace qv7mp
