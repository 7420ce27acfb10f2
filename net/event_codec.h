// Frame packets: a 14-byte frame header and as many queued events as fit in one private-channel
// payload. Protocol 0 sends events in their 111-byte raw form; the other protocols send each
// event as its type and the payload bytes it uses, collapse consecutive orders of a group of
// units into one head and 5-byte unit references, and replace a group sent before by a
// reference to one of eight groups that sender and receivers remember alike.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "net/event.h"

namespace qv7::net {

namespace codec_format {
inline constexpr std::size_t kHeaderSize = 14;
inline constexpr std::size_t kPacketCapacity = 558;
inline constexpr std::size_t kHeadSize = 23;   // MEGAMISSION payload
inline constexpr std::size_t kRefSize = 5;     // one unit reference
inline constexpr int kCacheSlots = 8;
inline constexpr std::size_t kEncoderRest = 635;
inline constexpr int kDecoderRefs = 128;
inline constexpr std::size_t kMissionByte = 5;
inline constexpr std::size_t kSlotByte = 6;
inline constexpr std::size_t kJoinFirst = 5;   // mission, (slot), target, destination
inline constexpr std::size_t kJoinEnd = 17;
}  // namespace codec_format

struct FrameHeader {
  std::uint8_t kind = EV_FRAMEINFO;  // or EV_FRAMESYNC
  std::uint8_t flags = 0;
  std::uint8_t player = 0;
  std::uint32_t frame = 0;
  std::uint32_t crc = 0;  // a synchronisation packet carries the session key here
  std::uint16_t count = 0;
  std::uint8_t delay = 0;

  void write(std::uint8_t* out) const;
  void read(const std::uint8_t* in);
};

// The frame outgoing events execute at: frame + max-ahead, rounded up to a multiple of the send
// rate under protocol 2.
std::uint32_t stamp_frame(std::uint32_t frame, std::uint32_t max_ahead, std::uint32_t rate, int protocol);

class EventEncoder {
 public:
  explicit EventEncoder(bool p0_events = false) : p0_events_(p0_events) {}
  void reset();
  bool cache_lookup(std::uint8_t& count, std::size_t& pos, std::uint8_t* head, const std::uint8_t* list,
                    bool apply, std::uint32_t now);
  std::size_t add_compressed(std::deque<Event>& queue, std::uint8_t* packet, std::size_t capacity,
                             std::size_t start, int max_events, std::uint32_t frame, std::int8_t player,
                             std::uint32_t local_frame, std::vector<Event>& sent, std::size_t room,
                             int& written);

 private:
  struct Slot {
    std::uint32_t count = 0;
    std::uint32_t frame = 0;
    TargetRef first;
    std::array<std::uint8_t, codec_format::kEncoderRest> rest{};
  };
  bool p0_events_;
  std::array<Slot, codec_format::kCacheSlots> cache_{};
};

std::size_t encode_raw_events(std::deque<Event>& queue, std::uint8_t* packet, std::size_t capacity,
                              std::size_t start, int max_events, std::uint32_t frame, std::int8_t player,
                              std::vector<Event>& sent, std::size_t room, int& written);

class EventDecoder {
 public:
  explicit EventDecoder(bool p0_events = false) : p0_events_(p0_events) {}
  void reset() { counts_.fill(0); }
  // Events appended; -1 when more than max_events would be. Stops quietly at damage.
  int extract(const std::uint8_t* packet, std::size_t length, std::vector<Event>& out, int max_events);

 private:
  static constexpr int kKeys = codec_format::kCacheSlots * codec_format::kCacheSlots;
  bool p0_events_;
  std::array<std::uint32_t, kKeys> counts_{};
  std::array<std::array<std::uint8_t, codec_format::kDecoderRefs * codec_format::kRefSize>, kKeys> refs_{};
};

int decode_raw_events(const std::uint8_t* packet, std::size_t length, std::vector<Event>& out, int max_events);

}  // namespace qv7::net
