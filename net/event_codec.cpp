// Frame header, raw and compressed event packing, and the group caches of both sides.
#include "net/event_codec.h"

#include <algorithm>
#include <cstring>

#include "net/byte_order.h"

namespace qv7::net {

namespace cx = codec_format;
namespace ef = event_format;

// Packs queued events into packets and unpacks them, either raw at 111 bytes each or compressed,
// where consecutive MEGAMISSION orders that differ only in their unit share one head followed by a
// list of unit refs. EventEncoder remembers such lists in slots and sends a repeated one as count
// 0 plus a slot number; EventDecoder keeps the lists per sender and expands them again. A slot
// number therefore means something only if the decoder has already taken in the packet that filled
// the slot. Both encoders stamp frame and player on an event, copy it to sent and then drop it
// from the queue.
void FrameHeader::write(std::uint8_t* out) const {
  out[0] = kind;
  out[1] = flags;
  out[2] = player;
  store_u32le(out + 3, frame);
  store_u32le(out + 7, crc);
  store_u16le(out + 11, count);
  out[13] = delay;
}

// Reads 14 bytes without a length check, so the caller has to make sure they are there.
void FrameHeader::read(const std::uint8_t* in) {
  *this = FrameHeader{};
  kind = in[0];
  flags = in[1];
  player = in[2];
  frame = load_u32le(in + 3);
  crc = load_u32le(in + 7);
  count = load_u16le(in + 11);
  delay = in[13];
}

// Protocol 2 rounds the target frame up to a multiple of rate: frame 100, max_ahead 9 and rate 4
// give x = 112, which stays 112, while max_ahead 8 gives 111 and comes down to 108. A rate of 0
// takes the plain sum, which also avoids dividing by zero.
std::uint32_t stamp_frame(std::uint32_t frame, std::uint32_t max_ahead, std::uint32_t rate, int protocol) {
  if (protocol == 2 && rate > 0) {
    const auto x = static_cast<std::int32_t>(frame + max_ahead + rate - 1);
    const auto r = static_cast<std::int32_t>(rate);
    return static_cast<std::uint32_t>(x - x % r);
  }
  return frame + max_ahead;
}

// Count 0 can't match a group, since lookups need at least two units, and frame 0 marks the slot
// as free. The stale refs can therefore stay.
void EventEncoder::reset() {
  for (Slot& s : cache_) {
    s.count = 0;
    s.frame = 0;
  }
}

// Looks for a slot holding exactly this group of units and returns whether one was found. Without
// apply it is a pure probe. With apply, a hit cuts the list out of the packet and a miss stores
// the group in a slot; either way the slot number goes into the head, and the caller writes count
// to the packet.
bool EventEncoder::cache_lookup(std::uint8_t& count, std::size_t& pos, std::uint8_t* head,
                                const std::uint8_t* list, bool apply, std::uint32_t now) {
  const std::uint32_t n = count;
  // A single unit is neither looked up nor stored, and the decoder leaves its cache alone for
  // count 1 too.
  if (n < 2) return false;
  const TargetRef first = TargetRef::read(head);
  const std::size_t refs = std::min<std::size_t>(cx::kRefSize * (n - 1), cx::kEncoderRest);
  for (int i = 0; i < cx::kCacheSlots; ++i) {
    const Slot& s = cache_[static_cast<std::size_t>(i)];
    // Only the unit refs are compared. Mission and targets may differ, because the head is sent in
    // full even on a hit.
    if (s.count != n || !(s.first == first) || std::memcmp(s.rest.data(), list, refs) != 0) continue;
    if (!apply) return true;
    // A hit on three units takes two refs back off pos, as the first unit lives in the head, and
    // count 0 tells the decoder to replay the slot. The slot keeps its old frame, so its age
    // counts from storing, not from last use.
    pos -= cx::kRefSize * (n - 1);
    count = 0;
    head[cx::kSlotByte] = static_cast<std::uint8_t>(i);
    return true;
  }
  if (!apply) return false;
  int pick = -1;
  for (int i = 0; i < cx::kCacheSlots && pick < 0; ++i) {
    if (cache_[static_cast<std::size_t>(i)].frame == 0) pick = i;
  }
  if (pick < 0) {
    // The slot stored longest ago; slot 0 when every slot lies in the future.
    pick = 0;
    std::int32_t oldest = 0;
    for (int i = 0; i < cx::kCacheSlots; ++i) {
      // The signed difference keeps ages right when the frame counter wraps and makes slots from a
      // later frame negative, so they lose to any positive age.
      const auto age = static_cast<std::int32_t>(now - cache_[static_cast<std::size_t>(i)].frame);
      if (age > oldest) {
        oldest = age;
        pick = i;
      }
    }
  }
  Slot& s = cache_[static_cast<std::size_t>(pick)];
  s.frame = now;
  s.first = first;
  std::memcpy(s.rest.data(), list, refs);
  s.count = n;
  head[cx::kSlotByte] = static_cast<std::uint8_t>(pick);
  return false;
}

namespace {

void event_codec_stamp(Event& e, std::uint32_t frame, std::int8_t player) {
  // The executed mark is local, so it is cleared before the event is copied or packed.
  e.frame = frame;
  e.player = static_cast<std::uint8_t>(player);
  e.flags &= static_cast<std::uint8_t>(~ef::kExecuted);
}

}  // namespace

// Moves events from the front of the queue into the packet from start on and returns the new end.
// It stops at the first event that would exceed capacity, max_events or room; that event stays at
// the front, so order is kept. room limits what this call adds to sent, not its total size.
std::size_t EventEncoder::add_compressed(std::deque<Event>& queue, std::uint8_t* packet,
                                         std::size_t capacity, std::size_t start, int max_events,
                                         std::uint32_t frame, std::int8_t player, std::uint32_t local_frame,
                                         std::vector<Event>& sent, std::size_t room, int& written) {
  written = 0;
  std::size_t pos = start;
  const std::size_t sent_start = sent.size();
  bool open = false;
  bool hit_pending = false;
  std::size_t count_pos = 0;
  std::size_t head_pos = 0;
  std::uint8_t count = 0;
  std::array<std::uint8_t, cx::kJoinEnd - cx::kJoinFirst> prev{};
  bool have_prev = false;

  // Ends the open group: the cache may shorten it and set count to 0, so the count byte is written
  // only after the lookup.
  auto close = [&] {
    if (!open) return;
    cache_lookup(count, pos, packet + head_pos, packet + head_pos + cx::kHeadSize, true, local_frame);
    packet[count_pos] = count;
    open = false;
  };
  // The slot byte between mission and target is skipped, because it belongs to the cache and says
  // nothing about the order.
  auto same_order = [&](const Event& e) {
    return have_prev && e.data[cx::kMissionByte] == prev[0] &&
           std::equal(e.data.begin() + cx::kSlotByte + 1, e.data.begin() + cx::kJoinEnd, prev.begin() + 2);
  };

  while (written < max_events && !queue.empty()) {
    Event& e = queue.front();
    const std::uint8_t t = e.type;
    // A type without a size gives -1, which is raised to 0 so that the cast can't turn it into a
    // huge length.
    const std::size_t s = static_cast<std::size_t>(std::max(0, event_wire_size(t, p0_events_)));
    const bool join = open && t == EV_MEGAMISSION && !hit_pending && same_order(e);
    std::size_t need = cx::kRefSize;
    if (!join) {
      // Closing comes before the capacity check, since a cache hit can move pos back and make room
      // for this event.
      close();
      if (t == EV_MEGAMISSION) {
        // One byte for the type and one for the unit count, then the head.
        need = s + 2;
      } else if (t == EV_ADDPLAYER) {
        need = s + 1 + e.blob.size();
      } else if (t == EV_RESPONSE_TIME) {
        need = 2;
      } else {
        need = s + 1;
      }
    }
    if (pos + need > capacity) break;
    event_codec_stamp(e, frame, player);
    if (sent.size() - sent_start >= room) break;
    sent.push_back(e);
    if (join) {
      packet[count_pos] = ++count;
      std::memcpy(packet + pos, e.data.data(), cx::kRefSize);
      pos += cx::kRefSize;
      // Nothing more can join after the last event of this call, so the group is settled at once.
      if (queue.size() == 1 || written + 1 == max_events) {
        close();
      } else {
        std::size_t probe = pos;
        // Probes on a copy of pos, so the packet stays as it is. If the group now equals a cached
        // one, the next event starts a new group; joining it would lose the hit. With A, B cached,
        // the run A, B, C goes out as a replay of A, B and a separate C.
        hit_pending = cache_lookup(count, probe, packet + head_pos, packet + head_pos + cx::kHeadSize,
                                   false, local_frame);
      }
    } else if (t == EV_MEGAMISSION) {
      packet[pos] = t;
      count_pos = pos + 1;
      count = 1;
      packet[count_pos] = count;
      head_pos = pos + 2;
      // Refs of joining units are appended at pos, while the cache reads them from head_pos +
      // kHeadSize, so kHeadSize has to equal the payload size of MEGAMISSION.
      std::memcpy(packet + head_pos, e.data.data(), cx::kHeadSize);
      pos += need;
      open = true;
      hit_pending = false;
    } else if (t == EV_RESPONSE_TIME) {
      packet[pos] = t;
      packet[pos + 1] = e.data[ef::kResponseTimeByte];
      pos += 2;
    } else if (t == EV_ADDPLAYER) {
      packet[pos] = t;
      store_u32le(packet + pos + 1, static_cast<std::uint32_t>(e.blob.size()));
      if (!e.blob.empty()) std::memcpy(packet + pos + 5, e.blob.data(), e.blob.size());
      pos += need;
    } else {
      packet[pos] = t;
      std::memcpy(packet + pos + 1, e.data.data(), s);
      pos += need;
    }
    std::copy(e.data.begin() + cx::kJoinFirst, e.data.begin() + cx::kJoinEnd, prev.begin());
    have_prev = true;
    queue.pop_front();
    ++written;
  }
  close();
  return pos;
}

// Raw counterpart of add_compressed, with the same limits and queue handling. An ADDPLAYER event
// with a 20-byte blob takes 131 bytes and is packed whole or not at all.
std::size_t encode_raw_events(std::deque<Event>& queue, std::uint8_t* packet, std::size_t capacity,
                              std::size_t start, int max_events, std::uint32_t frame, std::int8_t player,
                              std::vector<Event>& sent, std::size_t room, int& written) {
  written = 0;
  std::size_t pos = start;
  const std::size_t sent_start = sent.size();
  while (written < max_events && !queue.empty()) {
    Event& e = queue.front();
    const std::size_t size = ef::kRawSize + (e.type == EV_ADDPLAYER ? e.blob.size() : 0);
    if (pos + size > capacity) break;
    event_codec_stamp(e, frame, player);
    if (sent.size() - sent_start >= room) break;
    sent.push_back(e);
    e.to_raw(packet + pos);
    if (e.type == EV_ADDPLAYER && !e.blob.empty()) {
      std::memcpy(packet + pos + ef::kRawSize, e.blob.data(), e.blob.size());
    }
    pos += size;
    queue.pop_front();
    ++written;
  }
  return pos;
}

// Appends events to out and returns how many, or -1 once one more than max_events turns up; those
// already appended stay in out. A tail shorter than 111 bytes is ignored.
int decode_raw_events(const std::uint8_t* packet, std::size_t length, std::vector<Event>& out, int max_events) {
  int appended = 0;
  std::size_t pos = 0;
  while (length - pos >= ef::kRawSize) {
    if (packet[pos] == EV_FRAMESYNC) {
      pos += ef::kRawSize;
      continue;
    }
    Event e;
    e.from_raw(packet + pos);
    e.flags &= static_cast<std::uint8_t>(~ef::kExecuted);
    std::size_t blob = 0;
    if (e.type == EV_ADDPLAYER) {
      blob = load_u32le(e.data.data() + ef::kBlobLengthByte);
      // Comparing with the bytes left, rather than adding blob to pos, keeps a huge length from
      // overflowing the check.
      if (blob > length - pos - ef::kRawSize) break;
      e.blob.assign(packet + pos + ef::kRawSize, packet + pos + ef::kRawSize + blob);
      store_u32le(e.data.data(), 0);
    }
    if (appended == max_events) return -1;
    out.push_back(std::move(e));
    ++appended;
    pos += ef::kRawSize + blob;
  }
  return appended;
}

// Walks the packet item by item and returns the number of events appended, or -1 when there are
// more than max_events. At a cut or unreadable item it stops and keeps what came before.
int EventDecoder::extract(const std::uint8_t* packet, std::size_t length, std::vector<Event>& out,
                          int max_events) {
  if (length < cx::kHeaderSize) return 0;
  int appended = 0;
  std::uint8_t player = 0;
  std::uint32_t frame = 0;
  // The sender byte of the packet header selects the cache lists, whatever player a later
  // FRAMEINFO names.
  const std::uint8_t sender = packet[2];
  std::size_t pos = 0;
  // Appends one event of the current item; false when the call's limit is reached.
  auto emit = [&](Event&& e) {
    if (appended == max_events) return false;
    out.push_back(std::move(e));
    ++appended;
    return true;
  };
  while (pos < length) {
    const std::uint8_t t = packet[pos];
    if (t == EV_FRAMESYNC) {
      // At the start of the packet FRAMESYNC is a whole header; further on it is a single byte to
      // step over.
      pos += pos == 0 ? cx::kHeaderSize : 1;
      if (length - pos < cx::kHeaderSize) break;
      continue;
    }
    std::size_t payload = pos + 1;
    std::uint32_t n = 1;
    if (t == EV_FRAMEINFO) {
      if (length - pos < cx::kHeaderSize) break;
      // Player and frame apply to the items that follow, until another FRAMEINFO replaces them.
      // They are 0 before the first one.
      player = packet[pos + 2];
      frame = load_u32le(packet + pos + 3);
      payload = pos + 7;
    } else if (t == EV_MEGAMISSION) {
      if (length - pos < 2) break;
      n = packet[pos + 1];
      payload = pos + 2;
    }
    const int size = event_wire_size(t, p0_events_);
    if (size < 0 || payload + static_cast<std::size_t>(size) > length) break;
    const auto s = static_cast<std::size_t>(size);
    Event e;
    e.type = t;
    e.player = player;
    e.frame = frame;
    std::size_t end = payload + s;
    if (t == EV_RESPONSE_TIME) {
      // The packet holds one byte, which goes back to data[6], where get_response_time reads it.
      e.data[ef::kResponseTimeByte] = packet[payload];
    } else if (t == EV_ADDPLAYER) {
      const std::uint32_t blob = load_u32le(packet + payload);
      if (blob > length - end) break;
      store_u32le(e.data.data() + ef::kBlobLengthByte, blob);
      e.blob.assign(packet + end, packet + end + blob);
      end += blob;
    } else {
      std::memcpy(e.data.data(), packet + payload, s);
    }
    if (t != EV_MEGAMISSION) {
      if (!emit(std::move(e))) return -1;
      pos = end;
      continue;
    }
    const std::uint8_t slot = e.data[cx::kSlotByte];
    // Such a sender or slot has no place in the cache table. A single order needs none and still
    // passes; a group ends decoding.
    if (sender >= cx::kCacheSlots || slot >= cx::kCacheSlots) {
      if (n != 1) break;
      if (!emit(std::move(e))) return -1;
      pos = end;
      continue;
    }
    const std::size_t key = std::size_t{sender} * cx::kCacheSlots + slot;
    auto& refs = refs_[key];
    // Count 0 replays the stored units, each with the mission and targets of the head just read.
    // Fewer than two stored refs means there is no group to replay.
    if (n == 0) {
      if (counts_[key] < 2) break;
      for (std::uint32_t m = 0; m < counts_[key]; ++m) {
        Event member = e;
        std::memcpy(member.data.data(), refs.data() + m * cx::kRefSize, cx::kRefSize);
        if (!emit(std::move(member))) return -1;
      }
      pos = end;
      continue;
    }
    if (n == 1) {
      if (!emit(std::move(e))) return -1;
      pos = end;
      continue;
    }
    // The list is rebuilt from the first unit, which travels in the head and not among the refs
    // behind it.
    counts_[key] = 1;
    std::memcpy(refs.data(), e.data.data(), cx::kRefSize);
    if (end + cx::kRefSize > length) break;
    // The event is moved into out next, so the copy is what the remaining units are built from.
    const Event head = e;
    if (!emit(std::move(e))) return -1;
    bool cut = false;
    for (std::uint32_t r = 0; r + 1 < n; ++r) {
      const std::size_t at = end + r * cx::kRefSize;
      if (at + cx::kRefSize > length) {
        cut = true;
        break;
      }
      // Bounds what is written to the cache; units past the bound are still emitted.
      if (counts_[key] < static_cast<std::uint32_t>(cx::kDecoderRefs)) {
        std::memcpy(refs.data() + counts_[key] * cx::kRefSize, packet + at, cx::kRefSize);
        ++counts_[key];
      }
      Event member = head;
      std::memcpy(member.data.data(), packet + at, cx::kRefSize);
      if (!emit(std::move(member))) return -1;
    }
    if (cut) break;
    // For n = 3 the head carries one unit and two refs follow, so the next item starts two refs
    // behind end.
    pos = end + (n - 1) * cx::kRefSize;
  }
  return appended;
}

}  // namespace qv7::net
