// Raw form, payload sizes and typed builders of lockstep events.
#include "net/event.h"

#include <algorithm>
#include <cstring>

#include "net/byte_order.h"

namespace qv7::net {

namespace ef = event_format;

// Builds, reads, compares and serialises lockstep events whose type-specific fields sit at fixed
// offsets in one 104-byte payload. The ev:: builders start from make, write their fields and leave
// the other bytes zero; each get_ reader repeats the offsets of its builder, so the two have to
// change together. to_raw and from_raw carry the whole payload behind a 7-byte prefix, while this
// table tells how many payload bytes count for a type, for wire_equal and, through
// event_wire_size, for compressed packets. ADDPLAYER alone also owns a blob, whose length is
// mirrored in the payload.
const std::array<std::uint8_t, kEventTypeCount> kEventPayloadSize = {
    0, 5, 5, 4, 23, 24, 5, 5, 0, 5,     // EMPTY .. DEPLOY
    5, 16, 0, 4, 12, 12, 12, 5, 8, 0,   // DETONATE .. EXIT
    16, 5, 5, 4, 4, 0, 0, 1, 7, 0,      // ANIMATION .. SAVEGAME
    10, 4, 5, 2, 0, 4, 4, 104, 64, 0,   // ARCHIVE .. ABOUTTOEXIT
    4, 5, 10, 0, 5, 4, 12};             // FALLBACKHOST .. ABANDON_ALL

namespace {

// Indexed by type value, so the order has to follow EventType and kEventPayloadSize; an entry
// inserted in the middle would shift the names after it.
constexpr const char* kNames[kEventTypeCount] = {
    "EMPTY",         "POWERON",       "POWEROFF",     "ALLY",          "MEGAMISSION",
    "MEGAMISSION_F", "IDLE",          "SCATTER",      "DESTRUCT",      "DEPLOY",
    "DETONATE",      "PLACE",         "OPTIONS",      "GAMESPEED",     "PRODUCE",
    "SUSPEND",       "ABANDON",       "PRIMARY",      "SPECIAL_PLACE", "EXIT",
    "ANIMATION",     "REPAIR",        "SELL",         "SELLCELL",      "SPECIAL",
    "FRAMESYNC",     "MESSAGE",       "RESPONSE_TIME", "FRAMEINFO",    "SAVEGAME",
    "ARCHIVE",       "ADDPLAYER",     "TIMING",       "PROCESS_TIME",  "PAGEUSER",
    "REMOVEPLAYER",  "LATENCYFUDGE",  "MEGAFRAMEINFO", "PACKETTIMING", "ABOUTTOEXIT",
    "FALLBACKHOST",  "ADDRESSCHANGE", "PLANCONNECT",  "PLANCOMMIT",    "PLANNODEDELETE",
    "ALLCHEER",      "ABANDON_ALL"};

// There is no bounds check: the offset has to leave four bytes, so 100 is the last valid one in
// the 104-byte payload.
std::uint32_t event_u32(const Event& e, std::size_t o) { return load_u32le(e.data.data() + o); }
void event_set_u32(Event& e, std::size_t o, std::uint32_t v) { store_u32le(e.data.data() + o, v); }

}  // namespace

// Value 47 is a gap between the table and RESPONSETIME2 (48), so it yields "?" like the values
// above 48.
const char* event_type_name(std::uint8_t type) {
  if (type < kEventTypeCount) return kNames[type];
  if (type == EV_RESPONSETIME2) return "RESPONSETIME2";
  return "?";
}

// Zero is a valid size, as for EMPTY, and differs from -1, at which the compressed decoder stops.
// RESPONSETIME2 has a size only while p0_events is on, so both peers need the same setting.
int event_wire_size(std::uint8_t type, bool p0_events) {
  if (type < kEventTypeCount) return kEventPayloadSize[type];
  if (type == EV_RESPONSETIME2 && p0_events) return 2;
  return -1;
}

// A ref takes five bytes, the id in 0 to 3 and the kind in 4, which is why neighbouring refs in
// the payloads lie five apart.
TargetRef TargetRef::read(const std::uint8_t* p) { return TargetRef{load_u32le(p), p[4]}; }

void TargetRef::write(std::uint8_t* p) const {
  store_u32le(p, id);
  p[4] = kind;
}

// Writes exactly 111 bytes: type, flags, player, four bytes of frame, then the payload. The blob
// is left to the caller, which appends it behind them.
void Event::to_raw(std::uint8_t* out) const {
  out[0] = type;
  out[1] = flags;
  out[2] = player;
  store_u32le(out + 3, frame);
  std::memcpy(out + ef::kDataOffset, data.data(), ef::kDataSize);
  // The length comes from the blob itself, whatever data holds: a 20-byte blob puts 20 at raw
  // offset 11 (7 + 4), and the four bytes before it go out as zero.
  if (type == EV_ADDPLAYER) {
    store_u32le(out + ef::kDataOffset, 0);
    store_u32le(out + ef::kDataOffset + ef::kBlobLengthByte, static_cast<std::uint32_t>(blob.size()));
  }
}

void Event::from_raw(const std::uint8_t* raw) {
  *this = Event{};
  type = raw[0];
  // Flags are taken over unchanged, the executed mark included; decode_raw_events clears that bit
  // afterwards.
  flags = raw[1];
  player = raw[2];
  frame = load_u32le(raw + 3);
  std::memcpy(data.data(), raw + ef::kDataOffset, ef::kDataSize);
}

std::int32_t Event::i32(std::size_t o) const { return static_cast<std::int32_t>(event_u32(*this, o)); }
std::uint16_t Event::u16(std::size_t o) const { return load_u16le(data.data() + o); }
// Coordinates pass through unsigned 16-bit values and back, so negative ones survive: -1 travels
// as 0xFFFF.
CellXY Event::cell(std::size_t o) const {
  return CellXY{static_cast<std::int16_t>(load_u16le(data.data() + o)),
                static_cast<std::int16_t>(load_u16le(data.data() + o + 2))};
}
void Event::set_i32(std::size_t o, std::int32_t v) { event_set_u32(*this, o, static_cast<std::uint32_t>(v)); }
void Event::set_u16(std::size_t o, std::uint16_t v) { store_u16le(data.data() + o, v); }
void Event::set_cell(std::size_t o, CellXY c) {
  store_u16le(data.data() + o, static_cast<std::uint16_t>(c.x));
  store_u16le(data.data() + o + 2, static_cast<std::uint16_t>(c.y));
}

// Flags are left out, so an event already marked executed still equals its copy from the wire.
bool Event::wire_equal(const Event& other, bool p0_events) const {
  if (type != other.type || player != other.player || frame != other.frame) return false;
  std::size_t from = 0;
  // Stays in force for types without a size, such as 47, which are then compared over the whole
  // payload.
  std::size_t size = ef::kDataSize;
  // Its one byte sits at data[6], so the table size of 1 counted from offset 0 would compare the
  // wrong byte.
  if (type == EV_RESPONSE_TIME) {
    from = ef::kResponseTimeByte;
    size = 1;
  } else if (type == EV_ADDPLAYER) {
    // Compares just the length in data[4] to data[7]; the blob contents follow in the return
    // below.
    from = ef::kBlobLengthByte;
    size = 4;
  } else if (type < kEventTypeCount) {
    size = kEventPayloadSize[type];
  } else if (type == EV_RESPONSETIME2 && p0_events) {
    size = 2;
  }
  if (!std::equal(data.begin() + from, data.begin() + from + size, other.data.begin() + from)) return false;
  return type != EV_ADDPLAYER || blob == other.blob;
}

namespace ev {

// The player is cut to one byte, so -1 becomes 255. Most builders pass frame 0, because the
// encoders stamp frame and player when the event is packed.
Event make(std::uint8_t type, int player, std::uint32_t frame) {
  Event e;
  e.type = type;
  e.player = static_cast<std::uint8_t>(player);
  e.frame = frame;
  return e;
}

Event whom(std::uint8_t type, int player, const TargetRef& t) {
  Event e = make(type, player, 0);
  t.write(e.data.data());
  return e;
}

Event int_event(std::uint8_t type, int player, int value) {
  Event e = make(type, player, 0);
  e.set_i32(0, value);
  return e;
}

// Layout: whom at 0, mission 5, cache slot 6, target 7, dest 12, extra 17, flag 22, together the
// 23 bytes in the size table. For groups the encoder replaces the slot byte in the packet.
Event mega_mission(int player, const MegaMission& m) {
  Event e = make(EV_MEGAMISSION, player, 0);
  m.whom.write(&e.data[0]);
  e.data[5] = m.mission;
  e.data[6] = m.cache_slot;
  m.target.write(&e.data[7]);
  m.dest.write(&e.data[12]);
  m.extra.write(&e.data[17]);
  e.data[22] = m.extra_flag ? 1 : 0;
  return e;
}

MegaMission get_mega_mission(const Event& e) {
  MegaMission m;
  m.whom = TargetRef::read(&e.data[0]);
  m.mission = e.data[5];
  m.cache_slot = e.data[6];
  m.target = TargetRef::read(&e.data[7]);
  m.dest = TargetRef::read(&e.data[12]);
  m.extra = TargetRef::read(&e.data[17]);
  m.extra_flag = e.data[22] != 0;
  return m;
}

// Has no cache slot byte, so target starts at 6 instead of 7, and the two integers end the payload
// at 24 bytes.
Event mega_mission_f(int player, const MegaMissionF& m) {
  Event e = make(EV_MEGAMISSION_F, player, 0);
  m.whom.write(&e.data[0]);
  e.data[5] = m.mission;
  m.target.write(&e.data[6]);
  m.dest.write(&e.data[11]);
  e.set_i32(16, m.aux1);
  e.set_i32(20, m.aux2);
  return e;
}

MegaMissionF get_mega_mission_f(const Event& e) {
  MegaMissionF m;
  m.whom = TargetRef::read(&e.data[0]);
  m.mission = e.data[5];
  m.target = TargetRef::read(&e.data[6]);
  m.dest = TargetRef::read(&e.data[11]);
  m.aux1 = e.i32(16);
  m.aux2 = e.i32(20);
  return m;
}

Event production(std::uint8_t type, int player, const Production& p) {
  Event e = make(type, player, 0);
  event_set_u32(e, 0, p.rtti);
  event_set_u32(e, 4, p.index);
  event_set_u32(e, 8, p.flag);
  return e;
}

Production get_production(const Event& e) {
  return Production{event_u32(e, 0), event_u32(e, 4), event_u32(e, 8)};
}

// The first 12 bytes are a production payload; the cell behind them makes 16.
Event place(int player, const Place& p) {
  Event e = production(EV_PLACE, player, Production{p.rtti, p.index, p.flag});
  e.set_cell(12, p.cell);
  return e;
}

Place get_place(const Event& e) {
  return Place{event_u32(e, 0), event_u32(e, 4), event_u32(e, 8), e.cell(12)};
}

Event special_place(int player, const SpecialPlace& p) {
  Event e = int_event(EV_SPECIAL_PLACE, player, p.value);
  e.set_cell(4, p.cell);
  return e;
}

SpecialPlace get_special_place(const Event& e) { return SpecialPlace{e.i32(0), e.cell(4)}; }

Event animation(int player, const Animation& a) {
  Event e = make(EV_ANIMATION, player, 0);
  event_set_u32(e, 0, a.value);
  event_set_u32(e, 4, a.rtti);
  event_set_u32(e, 8, a.anim1);
  event_set_u32(e, 12, a.anim2);
  return e;
}

Animation get_animation(const Event& e) {
  return Animation{event_u32(e, 0), event_u32(e, 4), event_u32(e, 8), event_u32(e, 12)};
}

Event sell_cell(int player, CellXY c) {
  Event e = make(EV_SELLCELL, player, 0);
  e.set_cell(0, c);
  return e;
}

Event two_targets(std::uint8_t type, int player, const TargetRef& a, const TargetRef& b) {
  Event e = make(type, player, 0);
  a.write(&e.data[0]);
  b.write(&e.data[5]);
  return e;
}

// Behind the 7-byte event prefix, crc, count and delay land on offsets 7, 11 and 13, the same
// places FrameHeader uses.
Event frame_info(int player, std::uint32_t frame, const FrameInfo& f) {
  Event e = make(EV_FRAMEINFO, player, frame);
  event_set_u32(e, 0, f.crc);
  e.set_u16(4, f.count);
  e.data[6] = f.delay;
  return e;
}

FrameInfo get_frame_info(const Event& e) { return FrameInfo{event_u32(e, 0), e.u16(4), e.data[6]}; }

Event timing(int player, const Timing& t) {
  Event e = make(EV_TIMING, player, 0);
  e.set_u16(0, t.fps);
  e.set_u16(2, t.max_ahead);
  e.data[4] = t.frame_send_rate;
  return e;
}

Timing get_timing(const Event& e) { return Timing{e.u16(0), e.u16(2), e.data[4]}; }

Event process_time(int player, std::uint16_t v) {
  Event e = make(EV_PROCESS_TIME, player, 0);
  e.set_u16(0, v);
  return e;
}

Event response_time(int player, std::uint8_t v) {
  Event e = make(EV_RESPONSE_TIME, player, 0);
  e.data[ef::kResponseTimeByte] = v;
  return e;
}

std::uint8_t get_response_time(const Event& e) { return e.data[ef::kResponseTimeByte]; }

// The value starts at the odd offset 1, directly behind the tag, for five bytes in all.
Event address_change(int player, const AddressChange& a) {
  Event e = make(EV_ADDRESSCHANGE, player, 0);
  e.data[0] = a.tag;
  event_set_u32(e, 1, a.value);
  return e;
}

AddressChange get_address_change(const Event& e) { return AddressChange{e.data[0], event_u32(e, 1)}; }

// Storing the length in the payload as well keeps a built event wire_equal to a decoded one.
Event add_player(int player, const std::vector<std::uint8_t>& bytes) {
  Event e = make(EV_ADDPLAYER, player, 0);
  e.blob = bytes;
  event_set_u32(e, ef::kBlobLengthByte, static_cast<std::uint32_t>(bytes.size()));
  return e;
}

Event response_time2(int player, const ResponseTime2& r) {
  Event e = make(EV_RESPONSETIME2, player, 0);
  e.data[0] = r.response_time;
  e.data[1] = r.class_index;
  return e;
}

ResponseTime2 get_response_time2(const Event& e) { return ResponseTime2{e.data[0], e.data[1]}; }

}  // namespace ev

}  // namespace qv7::net
