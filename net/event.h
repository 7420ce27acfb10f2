// Lockstep events: the unit of everything peers tell each other about the simulation. Every
// peer executes the same events at the same frame, so their encoding is fixed to the byte: a
// 111-byte raw form, a payload size per type, and typed builders and readers in ev::.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7::net {

namespace event_format {
inline constexpr std::size_t kRawSize = 111;
inline constexpr std::size_t kDataSize = 104;
inline constexpr std::size_t kDataOffset = 7;
inline constexpr std::size_t kResponseTimeByte = 6;
inline constexpr std::size_t kBlobLengthByte = 4;
inline constexpr std::uint8_t kExecuted = 1;  // flags bit 0: a local mark, never sent
}  // namespace event_format

enum EventType : std::uint8_t {
  EV_EMPTY = 0, EV_POWERON, EV_POWEROFF, EV_ALLY, EV_MEGAMISSION, EV_MEGAMISSION_F, EV_IDLE,
  EV_SCATTER, EV_DESTRUCT, EV_DEPLOY, EV_DETONATE, EV_PLACE, EV_OPTIONS, EV_GAMESPEED, EV_PRODUCE,
  EV_SUSPEND, EV_ABANDON, EV_PRIMARY, EV_SPECIAL_PLACE, EV_EXIT, EV_ANIMATION, EV_REPAIR, EV_SELL,
  EV_SELLCELL, EV_SPECIAL, EV_FRAMESYNC, EV_MESSAGE, EV_RESPONSE_TIME, EV_FRAMEINFO, EV_SAVEGAME,
  EV_ARCHIVE, EV_ADDPLAYER, EV_TIMING, EV_PROCESS_TIME, EV_PAGEUSER, EV_REMOVEPLAYER,
  EV_LATENCYFUDGE, EV_MEGAFRAMEINFO, EV_PACKETTIMING, EV_ABOUTTOEXIT, EV_FALLBACKHOST,
  EV_ADDRESSCHANGE, EV_PLANCONNECT, EV_PLANCOMMIT, EV_PLANNODEDELETE, EV_ALLCHEER, EV_ABANDON_ALL,
  EV_RESPONSETIME2 = 48,
};

inline constexpr int kEventTypeCount = 47;
extern const std::array<std::uint8_t, kEventTypeCount> kEventPayloadSize;

const char* event_type_name(std::uint8_t type);
// Payload bytes of a type in a compressed packet; -1 for a type without a size.
int event_wire_size(std::uint8_t type, bool p0_events);

struct TargetRef {
  std::uint32_t id = 0;
  std::uint8_t kind = 0;  // 0: no target
  static TargetRef read(const std::uint8_t* p);
  void write(std::uint8_t* p) const;
  friend bool operator==(const TargetRef&, const TargetRef&) = default;
};

struct CellXY {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const CellXY&, const CellXY&) = default;
};

struct Event {
  std::uint8_t type = 0;
  std::uint8_t flags = 0;
  std::uint8_t player = 0;
  std::uint32_t frame = 0;
  std::array<std::uint8_t, event_format::kDataSize> data{};
  std::vector<std::uint8_t> blob;  // ADDPLAYER only

  void to_raw(std::uint8_t* out) const;
  // Clears the event and reads the 111 bytes; the blob is not read here.
  void from_raw(const std::uint8_t* raw);

  std::int32_t i32(std::size_t offset) const;
  std::uint16_t u16(std::size_t offset) const;
  CellXY cell(std::size_t offset) const;
  void set_i32(std::size_t offset, std::int32_t v);
  void set_u16(std::size_t offset, std::uint16_t v);
  void set_cell(std::size_t offset, CellXY c);

  // Equal as they travel: type, player, frame and the type's payload bytes (and the blob).
  bool wire_equal(const Event& other, bool p0_events) const;
};

namespace ev {

struct MegaMission {
  TargetRef whom;
  std::uint8_t mission = 0;
  std::uint8_t cache_slot = 0;
  TargetRef target;
  TargetRef dest;
  TargetRef extra;
  bool extra_flag = false;
};

struct MegaMissionF {
  TargetRef whom;
  std::uint8_t mission = 0;
  TargetRef target;
  TargetRef dest;
  std::int32_t aux1 = 0;
  std::int32_t aux2 = 0;
};

struct Production {
  std::uint32_t rtti = 0;
  std::uint32_t index = 0;
  std::uint32_t flag = 0;
};

struct Place {
  std::uint32_t rtti = 0;
  std::uint32_t index = 0;
  std::uint32_t flag = 0;
  CellXY cell;
};

struct SpecialPlace {
  std::int32_t value = 0;
  CellXY cell;
};

struct Animation {
  std::uint32_t value = 0;
  std::uint32_t rtti = 0;
  std::uint32_t anim1 = 0;
  std::uint32_t anim2 = 0;
};

struct FrameInfo {
  std::uint32_t crc = 0;
  std::uint16_t count = 0;
  std::uint8_t delay = 0;
};

struct Timing {
  std::uint16_t fps = 0;
  std::uint16_t max_ahead = 0;
  std::uint8_t frame_send_rate = 0;
};

struct AddressChange {
  std::uint8_t tag = 0;
  std::uint32_t value = 0;
};

struct ResponseTime2 {
  std::uint8_t response_time = 0;
  std::uint8_t class_index = 0;
};

Event make(std::uint8_t type, int player, std::uint32_t frame);
Event whom(std::uint8_t type, int player, const TargetRef& t);
Event int_event(std::uint8_t type, int player, int value);
Event mega_mission(int player, const MegaMission& m);
MegaMission get_mega_mission(const Event& e);
Event mega_mission_f(int player, const MegaMissionF& m);
MegaMissionF get_mega_mission_f(const Event& e);
Event production(std::uint8_t type, int player, const Production& p);
Production get_production(const Event& e);
Event place(int player, const Place& p);
Place get_place(const Event& e);
Event special_place(int player, const SpecialPlace& p);
SpecialPlace get_special_place(const Event& e);
Event animation(int player, const Animation& a);
Animation get_animation(const Event& e);
Event sell_cell(int player, CellXY c);
Event two_targets(std::uint8_t type, int player, const TargetRef& a, const TargetRef& b);
Event frame_info(int player, std::uint32_t frame, const FrameInfo& f);
FrameInfo get_frame_info(const Event& e);
Event timing(int player, const Timing& t);
Timing get_timing(const Event& e);
Event process_time(int player, std::uint16_t v);
Event response_time(int player, std::uint8_t v);
std::uint8_t get_response_time(const Event& e);
Event address_change(int player, const AddressChange& a);
AddressChange get_address_change(const Event& e);
Event add_player(int player, const std::vector<std::uint8_t>& bytes);
Event response_time2(int player, const ResponseTime2& r);
ResponseTime2 get_response_time2(const Event& e);

}  // namespace ev

}  // namespace qv7::net
