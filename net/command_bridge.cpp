// Command to events and back.
#include "net/command_bridge.h"

#include <limits>

namespace qv7::net {

using qv7engine::Command;
using qv7engine::Target;

namespace {

// A Target on the wire: kind 0 carries id 0; every other kind its whole 32-bit id, so a cell
// with y of 128 or more keeps its sign.
TargetRef bridge_ref(const Target& t) {
  if (t.kind == Target::kNone) return TargetRef{};
  return TargetRef{static_cast<std::uint32_t>(t.id), t.kind};
}

Target bridge_target(const TargetRef& r) {
  if (r.kind == 0) return Target{Target::kNone, -1};
  return Target{r.kind, static_cast<std::int32_t>(r.id)};
}

bool bridge_joins(std::uint8_t type) {
  return type == EV_MEGAMISSION || type == EV_IDLE || type == EV_SCATTER || type == EV_DEPLOY;
}

enum class BridgeShape { None, Whom, Int, Mega, MegaF, Place, Production, SpecialPlace, Animation, SellCell, Two, AddPlayer };

BridgeShape bridge_shape(std::uint8_t t) {
  switch (t) {
    case EV_POWERON: case EV_POWEROFF: case EV_IDLE: case EV_SCATTER: case EV_DEPLOY:
    case EV_DETONATE: case EV_PRIMARY: case EV_REPAIR: case EV_SELL: case EV_PLANNODEDELETE:
      return BridgeShape::Whom;
    case EV_ALLY: case EV_GAMESPEED: case EV_SPECIAL: case EV_REMOVEPLAYER: case EV_ALLCHEER:
      return BridgeShape::Int;
    case EV_MEGAMISSION: return BridgeShape::Mega;
    case EV_MEGAMISSION_F: return BridgeShape::MegaF;
    case EV_PLACE: return BridgeShape::Place;
    case EV_PRODUCE: case EV_SUSPEND: case EV_ABANDON: case EV_ABANDON_ALL: return BridgeShape::Production;
    case EV_SPECIAL_PLACE: return BridgeShape::SpecialPlace;
    case EV_ANIMATION: return BridgeShape::Animation;
    case EV_SELLCELL: return BridgeShape::SellCell;
    case EV_ARCHIVE: case EV_PLANCONNECT: return BridgeShape::Two;
    case EV_ADDPLAYER: return BridgeShape::AddPlayer;
    default: return BridgeShape::None;
  }
}

// Whether a record's values fit the Command they become: the house is a signed byte, the
// mission a signed byte that travels as 0 to 127 or 255 for none, and a SPECIAL_PLACE value
// travels one below the Command's. A record from the wire that does not fit is refused rather
// than cut into some other, valid-looking order.
bool bridge_fits_command(const NetCommand& r) {
  if (r.player < 0 || r.player > std::numeric_limits<std::int8_t>::max()) return false;
  if (r.mission > std::numeric_limits<std::int8_t>::max() && r.mission != 0xFF) return false;
  if (r.type == EV_SPECIAL_PLACE && r.value == std::numeric_limits<std::int32_t>::max()) return false;
  return true;
}

}  // namespace

bool is_sim_event(std::uint8_t t) {
  if (t >= kEventTypeCount) return false;
  switch (t) {
    case EV_FRAMESYNC: case EV_MESSAGE: case EV_RESPONSE_TIME: case EV_FRAMEINFO: case EV_TIMING:
    case EV_PROCESS_TIME: case EV_LATENCYFUDGE: case EV_MEGAFRAMEINFO: case EV_PACKETTIMING:
    case EV_ABOUTTOEXIT: case EV_FALLBACKHOST: case EV_ADDRESSCHANGE:
      return false;
    default:
      return true;
  }
}

std::vector<NetCommand> to_net(const Command& c) {
  std::vector<NetCommand> out;
  const auto kind = static_cast<std::uint8_t>(c.type);
  if (kind >= kEventTypeCount) return out;
  NetCommand base;
  base.type = kind;
  base.player = c.house;
  base.frame = c.frame;
  base.mission = static_cast<std::uint8_t>(c.mission);
  base.target = bridge_ref(c.tarcom);
  base.dest = bridge_ref(c.navcom);
  base.rtti = static_cast<std::uint32_t>(c.rtti);
  base.index = static_cast<std::uint32_t>(c.index);
  base.flag = static_cast<std::uint32_t>(c.flag);
  base.cell = CellXY{c.cells[0], c.cells[1]};
  base.value = c.value;
  if (kind == EV_SPECIAL_PLACE) {
    if (c.value == std::numeric_limits<std::int32_t>::min()) return out;  // no wire value below it
    out.push_back(base);
    out.back().value = c.value - 1;
    if (c.value == 4 && c.cells[2] >= 0) {
      out.push_back(base);
      out.back().cell = CellXY{c.cells[2], c.cells[3]};
      out.back().value = 4;
    }
    return out;
  }
  if (c.whom.empty()) {
    out.push_back(base);
    return out;
  }
  for (const Target& t : c.whom) {
    out.push_back(base);
    out.back().whom = bridge_ref(t);
  }
  return out;
}

bool command_to_event(const NetCommand& r, Event& out) {
  if (!is_sim_event(r.type)) return false;
  const int p = r.player;
  switch (bridge_shape(r.type)) {
    case BridgeShape::Whom: out = ev::whom(r.type, p, r.whom); break;
    case BridgeShape::Int: out = ev::int_event(r.type, p, r.value); break;
    case BridgeShape::Mega:
      out = ev::mega_mission(p, ev::MegaMission{r.whom, r.mission, 0, r.target, r.dest, r.extra, r.extra_flag != 0});
      break;
    case BridgeShape::MegaF:
      out = ev::mega_mission_f(p, ev::MegaMissionF{r.whom, r.mission, r.target, r.dest, r.aux1, r.aux2});
      break;
    case BridgeShape::Place: out = ev::place(p, ev::Place{r.rtti, r.index, r.flag, r.cell}); break;
    case BridgeShape::Production: out = ev::production(r.type, p, ev::Production{r.rtti, r.index, r.flag}); break;
    case BridgeShape::SpecialPlace: out = ev::special_place(p, ev::SpecialPlace{r.value, r.cell}); break;
    case BridgeShape::Animation:
      out = ev::animation(p, ev::Animation{static_cast<std::uint32_t>(r.value), r.rtti,
                                           static_cast<std::uint32_t>(r.anim1), static_cast<std::uint32_t>(r.anim2)});
      break;
    case BridgeShape::SellCell: out = ev::sell_cell(p, r.cell); break;
    case BridgeShape::Two: out = ev::two_targets(r.type, p, r.whom, r.target); break;
    case BridgeShape::AddPlayer: out = ev::add_player(p, r.bytes); break;
    case BridgeShape::None: out = ev::make(r.type, p, 0); break;
  }
  out.frame = r.frame;
  return true;
}

std::vector<Event> to_events(const Command& c) {
  std::vector<Event> out;
  for (const NetCommand& r : to_net(c)) {
    Event e;
    if (command_to_event(r, e)) out.push_back(std::move(e));
  }
  return out;
}

bool to_event(const Command& c, Event& out) {
  std::vector<Event> all = to_events(c);
  if (all.size() != 1) return false;
  out = std::move(all[0]);
  return true;
}

bool event_to_command(const Event& e, NetCommand& out) {
  if (!is_sim_event(e.type)) return false;
  out = NetCommand{};
  out.type = e.type;
  out.player = e.player;
  out.frame = e.frame;
  switch (bridge_shape(e.type)) {
    case BridgeShape::Whom: out.whom = TargetRef::read(e.data.data()); break;
    case BridgeShape::Int: out.value = e.i32(0); break;
    case BridgeShape::Mega: {
      const ev::MegaMission m = ev::get_mega_mission(e);
      out.whom = m.whom;
      out.mission = m.mission;
      out.target = m.target;
      out.dest = m.dest;
      out.extra = m.extra;
      out.extra_flag = m.extra_flag ? 1 : 0;
      break;
    }
    case BridgeShape::MegaF: {
      const ev::MegaMissionF m = ev::get_mega_mission_f(e);
      out.whom = m.whom;
      out.mission = m.mission;
      out.target = m.target;
      out.dest = m.dest;
      out.aux1 = m.aux1;
      out.aux2 = m.aux2;
      break;
    }
    case BridgeShape::Place: {
      const ev::Place p = ev::get_place(e);
      out.rtti = p.rtti;
      out.index = p.index;
      out.flag = p.flag;
      out.cell = p.cell;
      break;
    }
    case BridgeShape::Production: {
      const ev::Production p = ev::get_production(e);
      out.rtti = p.rtti;
      out.index = p.index;
      out.flag = p.flag;
      break;
    }
    case BridgeShape::SpecialPlace: {
      const ev::SpecialPlace s = ev::get_special_place(e);
      out.value = s.value;
      out.cell = s.cell;
      break;
    }
    case BridgeShape::Animation: {
      const ev::Animation a = ev::get_animation(e);
      out.value = static_cast<std::int32_t>(a.value);
      out.rtti = a.rtti;
      out.anim1 = static_cast<std::int32_t>(a.anim1);
      out.anim2 = static_cast<std::int32_t>(a.anim2);
      break;
    }
    case BridgeShape::SellCell: out.cell = e.cell(0); break;
    case BridgeShape::Two:
      out.whom = TargetRef::read(e.data.data());
      out.target = TargetRef::read(e.data.data() + 5);
      break;
    case BridgeShape::AddPlayer: out.bytes = e.blob; break;
    case BridgeShape::None: break;
  }
  return true;
}

std::vector<Command> from_net(const std::vector<NetCommand>& records) {
  std::vector<Command> out;
  std::uint32_t seq = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const NetCommand& r = records[i];
    if (!is_sim_event(r.type) || !bridge_fits_command(r)) continue;
    Command c;
    c.type = static_cast<qv7engine::EventType>(r.type);
    c.house = static_cast<std::int8_t>(r.player);
    c.frame = r.frame;
    c.seq = seq;
    c.mission = static_cast<std::int8_t>(r.mission);
    c.tarcom = bridge_target(r.target);
    c.navcom = bridge_target(r.dest);
    c.rtti = static_cast<qv7engine::Rtti>(r.rtti);
    c.index = static_cast<std::int32_t>(r.index);
    c.flag = static_cast<std::int32_t>(r.flag);
    c.cells = {r.cell.x, r.cell.y, -1, -1};
    c.value = r.value;
    if (r.type == EV_SPECIAL_PLACE) {
      c.value = r.value + 1;
      if (c.value == 4 && i + 1 < records.size() && records[i + 1].type == EV_SPECIAL_PLACE &&
          records[i + 1].player == r.player && records[i + 1].value == 4) {
        c.cells[2] = records[i + 1].cell.x;
        c.cells[3] = records[i + 1].cell.y;
        ++i;
      }
    } else {
      if (r.whom.kind != 0) c.whom.push_back(bridge_target(r.whom));
      if (bridge_joins(r.type)) {
        while (i + 1 < records.size()) {
          const NetCommand& n = records[i + 1];
          if (n.type != r.type || n.player != r.player || n.frame != r.frame || n.mission != r.mission ||
              !(n.target == r.target) || !(n.dest == r.dest) || n.whom.kind == 0) {
            break;
          }
          c.whom.push_back(bridge_target(n.whom));
          ++i;
        }
      }
    }
    out.push_back(std::move(c));
    ++seq;
  }
  return out;
}

bool from_event(const Event& e, Command& out) {
  NetCommand r;
  if (!event_to_command(e, r)) return false;
  std::vector<Command> all = from_net({r});
  if (all.size() != 1) return false;
  out = std::move(all[0]);
  return true;
}

}  // namespace qv7::net
