/*
 * Answers questions about the seats of a multiplayer lobby, decides whether the match may start,
 * and turns the lobby into one comma-separated line and back. The line holds a fixed header, a
 * record per human, a record per computer and a tail of key=value fields, among them a letter for
 * each slot's kind. The reader peels the tail off first, because the letters tell how many records
 * to expect. Writer and reader share the field order and counts, so they must change together.
 * Cleaning the free text keeps separators out of it.
 */
#include "mp/mp_lobby_model.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/utf8_cut.h"

namespace qv7mp {

namespace {

// Sixteen integers and the "file:digest" field. A human record is a name and seven numbers, a
// computer record five numbers.
constexpr std::size_t kMpModelHeaderFields = 17;
constexpr std::size_t kMpModelHumanFields = 8;
constexpr std::size_t kMpModelComputerFields = 5;
constexpr std::uint64_t kMpModelNameMax = 16;
constexpr std::uint64_t kMpModelMapTextMax = 64;

bool mp_model_is_player(const MpSlot& s) { return s.kind == SlotKind::Human || s.kind == SlotKind::Computer; }

bool mp_model_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Returns -1 for a digit the base does not have, so a scan in base 10 stops at 'a'.
int mp_model_digit(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d >= 0 && d < base ? d : -1;
}

// Reads [space][sign]digits from the start of `s`; `used` counts the characters consumed and is
// 0 when no digit was found. Arithmetic wraps at 64 bits, so no input overflows.
std::int64_t mp_model_scan(std::string_view s, int base, std::size_t& used) {
  std::size_t i = 0;
  while (i < s.size() && mp_model_space(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  const std::size_t first_digit = i;
  std::uint64_t v = 0;
  for (int d; i < s.size() && (d = mp_model_digit(s[i], base)) >= 0; ++i)
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
  // A sign without digits also ends here and counts as nothing read.
  if (i == first_digit) {
    used = 0;
    return 0;
  }
  used = i;
  // Negating while still unsigned keeps the most negative 64-bit value from overflowing.
  return static_cast<std::int64_t>(neg ? ~v + 1 : v);
}

// A whole field that is one integer, nothing before or after it.
std::optional<std::int64_t> mp_model_whole(std::string_view s, int base) {
  std::size_t used = 0;
  const std::int64_t v = mp_model_scan(s, base, used);
  // Leading whitespace and a sign belong to the scan, so " +5" passes while "5 " and an empty
  // field fail.
  if (used == 0 || used != s.size()) return std::nullopt;
  return v;
}

// The integer at the start of a value, trailing characters ignored; 0 without digits.
std::int64_t mp_model_leading(std::string_view s) {
  std::size_t used = 0;
  return mp_model_scan(s, 10, used);
}

// Keeps the low 32 bits: 4294967295 becomes -1.
std::int32_t mp_model_i32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

void mp_model_hex(std::string& out, std::uint64_t v) {
  char buf[17];
  int n = 0;
  // Collects digits lowest first and then writes them backwards. The do-while gives "0" for zero,
  // and 64 bits need at most 16 digits.
  do {
    buf[n++] = "0123456789abcdef"[v & 15];
    v >>= 4;
  } while (v != 0);
  while (n > 0) out += buf[--n];
}

void mp_model_num(std::string& out, std::int64_t v) {
  out += std::to_string(v);
  out += ',';
}

// Clamps before narrowing: 4294967297 limited to 0..6 gives 6, where narrowing first would give 1.
std::int32_t mp_model_clamp(std::int64_t v, std::int32_t lo, std::int32_t hi) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, lo, hi));
}

}  // namespace

// Drops control characters, turns the line's separators into '_' and trims spaces; max_len counts
// bytes. "  a,b=c " becomes "a_b_c". The trim comes after the length limit, so leading spaces use
// up room and the result can be shorter than the limit even for a long text.
std::string sanitize_name(std::string_view text, std::uint64_t max_len) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && out.size() < max_len;) {
    const std::size_t n = qv7engine::utf8_char_len(text, i);
    if (n > 1) {
      // A whole character or nothing: a name cut inside a character would show as garbage.
      if (out.size() + n > max_len) break;
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Unsigned, so that a byte of 0x80 or more is not mistaken for a control character.
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x20 || b == 0x7F) continue;
    out += (b == ',' || b == ':' || b == '=') ? '_' : static_cast<char>(b);
  }
  std::size_t end = out.size();
  while (end > 0 && out[end - 1] == ' ') --end;
  std::size_t begin = 0;
  while (begin < end && out[begin] == ' ') ++begin;
  return out.substr(begin, end - begin);
}

int human_count(const MpLobbyModel& m) {
  return static_cast<int>(std::count_if(m.slots.begin(), m.slots.end(),
                                        [](const MpSlot& s) { return s.kind == SlotKind::Human; }));
}

// Open and closed slots do not count.
int player_count(const MpLobbyModel& m) {
  return static_cast<int>(std::count_if(m.slots.begin(), m.slots.end(), mp_model_is_player));
}

// Looks only at the slots the map can seat: with a four-player map, an open slot 4 is not offered.
// A limit of zero or less gives -1.
int first_open_slot(const MpLobbyModel& m) {
  const int limit = std::min(m.map.max_players, kMpSlots);
  for (int i = 0; i < limit; ++i)
    if (m.slots[static_cast<std::size_t>(i)].kind == SlotKind::Open) return i;
  return -1;
}

// Lowest slot whose player holds the colour, or -1. A negative colour is owned by nobody, so
// several players may have one. Pass the asking slot as skip to leave it out; -1 leaves out none.
int color_owner(const MpLobbyModel& m, int color, int skip) {
  if (color < 0) return -1;
  for (int i = 0; i < kMpSlots; ++i) {
    const MpSlot& s = m.slots[static_cast<std::size_t>(i)];
    if (i != skip && mp_model_is_player(s) && s.color == color) return i;
  }
  return -1;
}

// The same rules as color_owner, applied to start positions.
int start_owner(const MpLobbyModel& m, int start, int skip) {
  if (start < 0) return -1;
  for (int i = 0; i < kMpSlots; ++i) {
    const MpSlot& s = m.slots[static_cast<std::size_t>(i)];
    if (i != skip && mp_model_is_player(s) && s.start == start) return i;
  }
  return -1;
}

// Reports the first obstacle in a fixed order. The map comes first because the player limit is
// read from it. Computer players need neither a map nor readiness; the host is excused from being
// ready but not from having the map.
StartCheck can_start(const MpLobbyModel& m) {
  if (m.map.file.empty()) return StartCheck::NoMap;
  const int players = player_count(m);
  if (players < 2) return StartCheck::TooFewPlayers;
  if (players > m.map.max_players) return StartCheck::TooManyPlayers;
  for (const MpSlot& s : m.slots) {
    if (s.kind != SlotKind::Human) continue;
    if (!s.has_map) return StartCheck::MissingMap;
    if (!s.ready && !s.host) return StartCheck::NotReady;
  }
  return StartCheck::Ok;
}

// Returns string literals, which the caller must not free; Ok gives an empty text.
const char* start_check_text(StartCheck c) {
  switch (c) {
    case StartCheck::TooFewPlayers: return "You need at least two players to start the game!";
    case StartCheck::TooManyPlayers: return "Too many players for this map.";
    case StartCheck::NotReady: return "Waiting for every player to be ready.";
    case StartCheck::MissingMap: return "A player does not have this map.";
    case StartCheck::NoMap: return "Choose a map first.";
    default: return "";
  }
}

std::string encode_options(const MpLobbyModel& m) {
  const MpOptions& o = m.options;
  std::string out;
  out.reserve(256);
  mp_model_num(out, m.seed);
  // The speed fills fields 1 and 2; decode_options takes its value from field 1.
  mp_model_num(out, o.game_speed);
  mp_model_num(out, o.game_speed);
  mp_model_num(out, o.credits);
  mp_model_num(out, o.unit_count);
  mp_model_num(out, o.short_game ? 1 : 0);
  mp_model_num(out, o.super_weapons ? 1 : 0);
  mp_model_num(out, o.build_off_ally ? 1 : 0);
  mp_model_num(out, o.mcv_repacks ? 1 : 0);
  mp_model_num(out, o.crates ? 1 : 0);
  mp_model_num(out, m.mode);
  // Fields 11 and 12, and later 15, are constant zeros that hold their places. The reader demands
  // integers there but does not use them.
  out += "0,0,";
  mp_model_num(out, m.map.size);
  mp_model_num(out, m.map.map_flag ? 1 : 0);
  out += "0,";
  // With ':' replaced in both parts, the one added between them is the only colon. With '='
  // replaced too, the reader's walk over the tail stops at this field when no records follow.
  out += sanitize_name(m.map.file, kMpModelMapTextMax);
  out += ':';
  out += sanitize_name(m.map.digest, kMpModelMapTextMax);
  out += ',';
  // Human records carry their slot index, since the reader places them by it.
  for (int i = 0; i < kMpSlots; ++i) {
    const MpSlot& s = m.slots[static_cast<std::size_t>(i)];
    if (s.kind != SlotKind::Human) continue;
    out += sanitize_name(s.name, kMpModelNameMax);
    out += ',';
    mp_model_num(out, s.country);
    mp_model_num(out, s.color);
    mp_model_num(out, s.start);
    mp_model_num(out, s.team);
    mp_model_hex(out, static_cast<std::uint64_t>(i));
    out += ',';
    // A bit set in one hex digit: a ready host who has the map is 1 + 2 + 4 = 7.
    mp_model_hex(out, (s.ready ? 1u : 0u) | (s.host ? 2u : 0u) | (s.has_map ? 4u : 0u));
    out += ',';
    mp_model_hex(out, s.tag);
    out += ',';
  }
  // Computer records carry no slot index; their ascending order is what lets the reader pair them
  // with the 'A' letters.
  for (const MpSlot& s : m.slots) {
    if (s.kind != SlotKind::Computer) continue;
    mp_model_num(out, s.difficulty);
    mp_model_num(out, s.country);
    mp_model_num(out, s.color);
    mp_model_num(out, s.start);
    mp_model_num(out, s.team);
  }
  out += "tl=" + std::to_string(o.tech_level);
  out += ",max=" + std::to_string(m.map.max_players);
  out += ",slots=";
  // The mask keeps the index within 0 to 3.
  for (const MpSlot& s : m.slots) out += kKindChar[static_cast<unsigned>(s.kind) & 3u];
  if (o.ai_takes_over) out += ",ait=1";
  if (o.cross_platform) out += ",xp=1";
  // Only values that differ from the netcode's defaults are written, so a lobby with the
  // defaults keeps the short line older readers know; they skip keys they do not know.
  if (o.full_hash != kMpDefaultFullHash) out += ",fh=1";
  if (o.hash_every != kMpDefaultHashEvery) out += ",he=" + std::to_string(o.hash_every);
  if (o.frame_send_rate != kMpDefaultFrameSendRate) out += ",fsr=" + std::to_string(o.frame_send_rate);
  if (o.max_ahead != kMpDefaultMaxAhead) out += ",ma=" + std::to_string(o.max_ahead);
  return out;
}

// Returns false on a malformed line and leaves m as it was. The fields are views into text, which
// must stay valid during the call.
bool decode_options(std::string_view text, MpLobbyModel& m) {
  std::vector<std::string_view> f;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      f.push_back(text.substr(start));
      break;
    }
    f.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  if (f.size() < kMpModelHeaderFields) return false;

  std::optional<std::string_view> letters;
  std::optional<std::int64_t> tl, max, ait, xp, fh, he, fsr, ma;
  // Peels key=value fields off the end until one has no '='; an empty field at that point is
  // discarded as well.
  while (!f.empty()) {
    const std::string_view last = f.back();
    const std::size_t eq = last.find('=');
    if (eq == std::string_view::npos) {
      if (last.empty()) f.pop_back();
      break;
    }
    f.pop_back();
    const std::string_view key = last.substr(0, eq);
    const std::string_view value = last.substr(eq + 1);
    // Read from the end, so a key nearer the front overwrites a later one and wins.
    if (key == "slots") {
      letters = value;
      continue;
    }
    // A key with an empty value, such as "ma=", counts as absent and gets its default below.
    if (value.empty()) continue;
    const std::int64_t v = mp_model_leading(value);
    if (key == "tl") tl = v;
    else if (key == "max") max = v;
    else if (key == "ait") ait = v;
    else if (key == "xp") xp = v;
    else if (key == "fh") fh = v;
    else if (key == "he") he = v;
    else if (key == "fsr") fsr = v;
    else if (key == "ma") ma = v;
  }
  if (f.empty()) return false;
  // The size is tested again because the first count still included the tail fields.
  if (f.size() < kMpModelHeaderFields || !letters || letters->size() != kMpSlots) return false;

  std::array<std::int64_t, 16> head{};
  for (std::size_t i = 0; i < head.size(); ++i) {
    const auto v = mp_model_whole(f[i], 10);
    if (!v) return false;
    head[i] = *v;
  }
  const std::size_t colon = f[16].find(':');
  if (colon == std::string_view::npos) return false;

  std::size_t humans = 0, computers = 0;
  for (char c : *letters) {
    if (c == 'H') ++humans;
    else if (c == 'A') ++computers;
    else if (c != 'O' && c != 'C') return false;
  }
  // The count must match exactly: two humans and one computer need 17 + 16 + 5 = 38 fields. The
  // record loops below index without further checks and rely on this.
  if (f.size() != kMpModelHeaderFields + kMpModelHumanFields * humans + kMpModelComputerFields * computers)
    return false;

  MpLobbyModel r;
  std::size_t at = kMpModelHeaderFields;
  for (std::size_t h = 0; h < humans; ++h, at += kMpModelHumanFields) {
    std::array<std::int64_t, 7> v{};
    for (std::size_t k = 0; k < v.size(); ++k) {
      // Country, colour, start and team are decimal; slot, flags and tag are hex, as
      // encode_options writes them, so a tag of "1f" is 31.
      const auto n = mp_model_whole(f[at + 1 + k], k < 4 ? 10 : 16);
      if (!n) return false;
      v[k] = *n;
    }
    // The range test has to come first, since the slot number then indexes the letters.
    if (v[4] < 0 || v[4] >= kMpSlots || (*letters)[static_cast<std::size_t>(v[4])] != 'H') return false;
    MpSlot s;
    s.kind = SlotKind::Human;
    // Names come from another machine: the same cleaning as the sender's keeps them printable
    // and unable to break the text they go back into.
    s.name = sanitize_name(f[at], kMpModelNameMax);
    s.country = mp_model_i32(v[0]);
    s.color = mp_model_i32(v[1]);
    s.start = mp_model_i32(v[2]);
    s.team = mp_model_i32(v[3]);
    s.ready = (v[5] & 1) ? 1 : 0;
    s.host = (v[5] & 2) ? 1 : 0;
    s.has_map = (v[5] & 4) ? 1 : 0;
    s.tag = static_cast<std::uint32_t>(v[6]);
    r.slots[static_cast<std::size_t>(v[4])] = s;
  }
  // Hands computer records to the 'A' slots in ascending order. With letters beginning "HAOA", the
  // first record goes to slot 1 and the second to slot 3. The search cannot run off the end,
  // because there are exactly as many records as 'A' letters.
  std::size_t next_computer = 0;
  for (std::size_t c = 0; c < computers; ++c, at += kMpModelComputerFields) {
    std::array<std::int64_t, 5> v{};
    for (std::size_t k = 0; k < v.size(); ++k) {
      const auto n = mp_model_whole(f[at + k], 10);
      if (!n) return false;
      v[k] = *n;
    }
    while ((*letters)[next_computer] != 'A') ++next_computer;
    MpSlot& s = r.slots[next_computer++];
    s.kind = SlotKind::Computer;
    // Limited to the three levels, whatever number was sent.
    s.difficulty = mp_model_clamp(v[0], 0, 2);
    s.country = mp_model_i32(v[1]);
    s.color = mp_model_i32(v[2]);
    s.start = mp_model_i32(v[3]);
    s.team = mp_model_i32(v[4]);
  }
  // Humans and computers are already placed; an 'O' slot keeps the kind a new model gives it.
  for (std::size_t i = 0; i < kMpSlots; ++i)
    if ((*letters)[i] == 'C') r.slots[i].kind = SlotKind::Closed;

  // The indexes follow the order in which encode_options writes the header, so a field added there
  // shifts them.
  r.seed = static_cast<std::uint32_t>(head[0]);
  MpOptions& o = r.options;
  o.game_speed = mp_model_clamp(head[1], 0, 6);
  o.credits = mp_model_i32(head[3]);
  o.unit_count = mp_model_i32(head[4]);
  o.short_game = head[5] != 0;
  o.super_weapons = head[6] != 0;
  o.build_off_ally = head[7] != 0;
  o.mcv_repacks = head[8] != 0;
  o.crates = head[9] != 0;
  r.mode = mp_model_i32(head[10]);
  r.map.size = static_cast<std::uint32_t>(head[13]);
  r.map.map_flag = head[14] != 0;
  r.map.file = sanitize_name(f[16].substr(0, colon), kMpModelMapTextMax);
  r.map.digest = sanitize_name(f[16].substr(colon + 1), kMpModelMapTextMax);
  o.tech_level = tl ? mp_model_i32(*tl) : 10;
  // Kept within 1 to 8, with 8 when the key is absent.
  r.map.max_players = max ? mp_model_clamp(*max, 1, 8) : 8;
  o.ai_takes_over = ait && *ait != 0;
  o.cross_platform = xp && *xp != 0;
  // The netcode's own limits for these values; the defaults when absent.
  o.full_hash = fh && *fh != 0;
  // Out-of-range values are pulled to the nearest limit rather than refused: "he=5000" becomes
  // 1000.
  o.hash_every = he ? mp_model_clamp(*he, 1, 1000) : kMpDefaultHashEvery;
  o.frame_send_rate = fsr ? mp_model_clamp(*fsr, 1, 30) : kMpDefaultFrameSendRate;
  o.max_ahead = ma ? mp_model_clamp(*ma, 1, 200) : kMpDefaultMaxAhead;
  // The one write to m, made after the last check that can fail.
  m = std::move(r);
  return true;
}

}  // namespace qv7mp
