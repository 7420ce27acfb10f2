/*
 * Writes commands as lines of decimal numbers and reads a whole recorded match back. For reading,
 * load_command_log takes in the file, parse_command_log splits it into lines and picks a branch by
 * each line's opening word, and FieldReader turns the text into range-checked numbers. The first
 * line must carry the signature, frames may not decrease, and after the end line only blank and
 * comment lines may follow. Writing and reading share one field order, so command_to_line and
 * command_from_line must change together.
 */
#include "engine/commands/command_log.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace qv7engine {
namespace {

// Reads numbers the way a formatted stream does: skip any white space, then an optional
// sign and the longest run of digits; a field may end at any non-digit.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  bool failed() const { return failed_; }
  std::string_view rest() const { return text_.substr(pos_); }

  void skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
  }

  // Skips white space before comparing; on a mismatch the character stays unread and the reader is
  // marked failed.
  bool expect_char(char c) {
    skip_space();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    failed_ = true;
    return false;
  }

  // Signed value within [lo, hi]; fails outside it.
  std::int64_t read_signed(std::int64_t lo, std::int64_t hi) {
    if (failed_) return 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!read_magnitude(negative, magnitude)) return 0;
    // Negating lo directly would overflow for the lowest 64-bit value, so one is added before and
    // after. For lo = -128 this gives 127 + 1 = 128. For lo = 0 the cast of -1 wraps and adding 1
    // gives 0, so -1 is refused for an unsigned field.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(lo + 1)) + 1u
                                         : static_cast<std::uint64_t>(hi);
    if (magnitude > limit) {
      failed_ = true;
      return 0;
    }
    // The subtraction is done unsigned, where wrapping is defined, and the cast then gives the
    // negative value.
    return negative ? static_cast<std::int64_t>(0u - magnitude) : static_cast<std::int64_t>(magnitude);
  }

  // Unsigned 64-bit; a minus sign wraps the value around as an unsigned stream read does.
  std::uint64_t read_unsigned() {
    if (failed_) return 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!read_magnitude(negative, magnitude)) return 0;
    return negative ? 0u - magnitude : magnitude;
  }

  // A value of the field's own type; fails when the number does not fit it.
  template <class T>
  T read_in() {
    // The bounds pass through int64, so T may be any type of up to 32 bits, or int64 itself; the
    // upper limit of uint64 would not fit.
    return static_cast<T>(read_signed(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }

  std::int32_t read_i32() { return read_in<std::int32_t>(); }

 private:
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }

  // The sign is taken here because from_chars on an unsigned type accepts none; "--5" therefore
  // fails at the second sign. A number beyond 64 bits fails too, through ec.
  bool read_magnitude(bool& negative, std::uint64_t& magnitude) {
    skip_space();
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) {
      negative = text_[pos_] == '-';
      ++pos_;
    }
    const char* first = text_.data() + pos_;
    const char* last = text_.data() + text_.size();
    auto [ptr, ec] = std::from_chars(first, last, magnitude);
    if (ec != std::errc() || ptr == first) {
      failed_ = true;
      return false;
    }
    pos_ += static_cast<std::size_t>(ptr - first);
    return true;
  }

  // A view, not a copy: the text must outlive the reader.
  std::string_view text_;
  std::size_t pos_ = 0;
  // Stays set once a read fails. Later number reads then return 0, so a caller can read a row of
  // fields and test once at the end.
  bool failed_ = false;
};

void append_number(std::string& out, long long v) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and ec needs no check.
  char buf[24];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof(buf), v);
  (void)ec;
  out.push_back(' ');
  out.append(buf, ptr);
}

}  // namespace

// Each number is preceded by a space, and each list by its count, which is how the reader knows
// where it ends. A default Command gives "C 0 0 0 0 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 0 0". The
// one-byte fields are widened by append_number and so appear as digits, not as characters.
std::string command_to_line(const Command& c) {
  std::string out = "C";
  out.reserve(64 + 12 * (c.whom.size() * 2 + c.ids.size()));
  append_number(out, c.frame);
  append_number(out, c.house);
  append_number(out, c.seq);
  append_number(out, static_cast<std::uint8_t>(c.type));
  append_number(out, c.mission);
  append_number(out, c.tarcom.kind);
  append_number(out, c.tarcom.id);
  append_number(out, c.navcom.kind);
  append_number(out, c.navcom.id);
  append_number(out, c.rtti);
  append_number(out, c.index);
  append_number(out, c.flag);
  for (std::int16_t cell : c.cells) append_number(out, cell);
  append_number(out, c.value);
  append_number(out, static_cast<long long>(c.whom.size()));
  for (const Target& t : c.whom) {
    append_number(out, t.kind);
    append_number(out, t.id);
  }
  append_number(out, static_cast<long long>(c.ids.size()));
  for (std::int32_t id : c.ids) append_number(out, id);
  return out;
}

bool command_from_line(std::string_view line, Command& command) {
  FieldReader in(line);
  if (!in.expect_char('C')) return false;
  // Filled apart from the caller's command and moved there only after the last check, so a failure
  // halfway changes nothing.
  Command c;
  // Every field is checked as written: a value cut to its field's width would become another,
  // valid-looking one (-256 is house 0, mission 258 is mission 2, target kind 267 a cell).
  c.frame = in.read_in<std::uint32_t>();
  c.house = in.read_in<std::int8_t>();
  c.seq = in.read_in<std::uint32_t>();
  c.type = static_cast<EventType>(in.read_in<std::uint8_t>());
  c.mission = in.read_in<std::int8_t>();
  c.tarcom.kind = in.read_in<std::uint8_t>();
  c.tarcom.id = in.read_i32();
  c.navcom.kind = in.read_in<std::uint8_t>();
  c.navcom.id = in.read_i32();
  c.rtti = in.read_i32();
  c.index = in.read_i32();
  c.flag = in.read_i32();
  for (auto& cell : c.cells) cell = in.read_in<std::int16_t>();
  c.value = in.read_i32();
  const std::uint64_t n = in.read_unsigned();
  // Tested before any entry is read. A count of -1 wraps to the largest 64-bit value and is
  // refused here as well.
  if (in.failed() || n > kCommandListMax) return false;
  // The count is only a claim until the entries have been read, so at most 4096 places are
  // reserved; a longer list grows as its entries arrive.
  c.whom.reserve(static_cast<std::size_t>(n < 4096 ? n : 4096));
  // Stops at the first unreadable entry instead of running to the claimed count; the failed test
  // further down then refuses the line.
  for (std::uint64_t k = 0; k < n && !in.failed(); ++k) {
    Target t;
    t.kind = in.read_in<std::uint8_t>();
    t.id = in.read_i32();
    c.whom.push_back(t);
  }
  const std::uint64_t m = in.read_unsigned();
  if (in.failed() || m > kCommandListMax) return false;
  c.ids.reserve(static_cast<std::size_t>(m < 4096 ? m : 4096));
  for (std::uint64_t k = 0; k < m && !in.failed(); ++k) c.ids.push_back(in.read_i32());
  // Words after the last field are no part of any command this program wrote.
  in.skip_space();
  if (in.failed() || !in.rest().empty()) return false;
  command = std::move(c);
  return true;
}

namespace {

// Never returns, and callers depend on that: the code after a reject uses the value that was just
// refused.
[[noreturn]] void reject(std::size_t line_no, const std::string& reason) {
  throw std::runtime_error("cmdlog: line " + std::to_string(line_no) + ": " + reason);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  // substr shortens the range when s is shorter than the prefix, so a short line compares unequal
  // instead of throwing.
  return s.substr(0, prefix.size()) == prefix;
}

// The bound in the reasons of the lines past it.
const std::string kMaxFrameText = std::to_string(kCommandLogMaxFrame) + " (six hours at 15 frames a second)";

// A frame followed by the hash text, as in "END" and "H" lines.
bool read_frame_and_hash(std::string_view rest, std::uint32_t& frame, std::string& hash) {
  FieldReader in(rest);
  // Read as 64 bits so that a frame too large for 32 is noticed, not cut: 4294967296 would
  // otherwise become frame 0.
  const std::uint64_t f = in.read_unsigned();
  if (in.failed() || f > std::numeric_limits<std::uint32_t>::max()) return false;
  in.skip_space();
  std::string_view h = in.rest();
  while (!h.empty() && (h.back() == ' ' || h.back() == '\t')) h.remove_suffix(1);
  // The hash is kept as text and its characters are not examined; only an empty or overlong one is
  // refused.
  if (h.empty() || h.size() > kCommandLogHashMaxChars) return false;
  frame = static_cast<std::uint32_t>(f);
  hash.assign(h);
  return true;
}

}  // namespace

// Works through the text once, line by line, and throws at the first bad line, so a caller gets a
// complete log or none. Line numbers count from 1 and include blank and comment lines.
CommandLog parse_command_log(std::string_view text) {
  if (text.size() > kCommandLogMaxBytes) throw std::runtime_error("cmdlog: file too large");
  CommandLog log;
  std::size_t pos = 0;
  std::size_t line_no = 0;
  bool first = true;
  // The test of first gives empty text one pass, so it is reported as lacking the signature
  // instead of returning an empty log.
  while (pos < text.size() || first) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack its line feed.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    // Accepts files with carriage return and line feed endings; a leftover return would spoil the
    // hex digits.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      first = false;
      if (!starts_with(line, kCommandLogSignature))
        throw std::runtime_error("cmdlog: not a command log (missing \"QV7CMD 1\")");
      // For "QV7CMD 12 x" this is "2 x". As it does not start with a space, the number is taken
      // from one character earlier, where the signature's own 1 stands, and reads "12".
      std::string_view version = line.substr(kCommandLogSignature.size());
      if (!version.empty() && version.front() != ' ') {
        // "QV7CMD 12 ..." is another format version, not version 1 with text after it.
        std::string_view number = line.substr(kCommandLogSignature.size() - 1);
        number = number.substr(0, number.find(' '));
        reject(line_no, "format version " + std::string(number) + ", this program reads version 1");
      }
      if (!version.empty()) version.remove_prefix(1);
      log.version.assign(version);
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    if (log.has_end) reject(line_no, "line after the end line");
    if (starts_with(line, "CFG ")) {
      std::string_view hex = line.substr(4);
      if (hex.size() % 2 != 0) reject(line_no, "configuration has an odd number of hexadecimal digits");
      // A second CFG line replaces the first instead of adding to it.
      log.config.clear();
      log.config.reserve(hex.size() / 2);
      for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
        const int hi = hex_digit(hex[k]);
        const int lo = hex_digit(hex[k + 1]);
        if (hi < 0 || lo < 0) reject(line_no, "configuration byte is not hexadecimal");
        log.config.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
      }
    } else if (starts_with(line, "SEED ")) {
      FieldReader in(line.substr(5));
      in.skip_space();
      // Looked for here because read_unsigned accepts a minus sign and wraps the value.
      if (!in.rest().empty() && in.rest().front() == '-') reject(line_no, "seed is not a number");
      const std::uint64_t seed = in.read_unsigned();
      if (in.failed() || seed > std::numeric_limits<std::uint32_t>::max())
        reject(line_no, "seed is not a number");
      log.seed = static_cast<std::uint32_t>(seed);
      log.has_seed = true;
    } else if (starts_with(line, "CANVAS ")) {
      FieldReader in(line.substr(7));
      const std::int32_t w = in.read_i32();
      const std::int32_t h = in.read_i32();
      if (in.failed()) reject(line_no, "canvas size is not two numbers");
      log.canvas_w = w;
      log.canvas_h = h;
    } else if (starts_with(line, "END ")) {
      if (!read_frame_and_hash(line.substr(4), log.end_frame, log.end_hash))
        reject(line_no, "end line needs a frame and a hash");
      if (log.end_frame > kCommandLogMaxFrame) reject(line_no, "end frame past " + kMaxFrameText);
      // A replay stops at the end frame: what lies past it would never be applied or checked,
      // and the replay would pass without it. Frames only grow, so the first past it is named.
      const std::string past_end = " past the end frame " + std::to_string(log.end_frame);
      // commands and command_lines run in parallel, so index i gives the file line to report for
      // command i.
      for (std::size_t i = 0; i < log.commands.size(); ++i)
        if (log.commands[i].frame > log.end_frame) reject(log.command_lines[i], "command frame" + past_end);
      for (const CommandLogCheckpoint& cp : log.checkpoints)
        if (cp.frame > log.end_frame) reject(cp.line, "checkpoint frame" + past_end);
      log.has_end = true;
    } else if (starts_with(line, "H ")) {
      CommandLogCheckpoint cp;
      cp.line = line_no;
      if (!read_frame_and_hash(line.substr(2), cp.frame, cp.hash))
        reject(line_no, "checkpoint needs a frame and a hash");
      if (cp.frame > kCommandLogMaxFrame) reject(line_no, "checkpoint frame past " + kMaxFrameText);
      // An equal frame passes; only a smaller one is refused.
      if (!log.checkpoints.empty() && cp.frame < log.checkpoints.back().frame)
        reject(line_no, "checkpoint frame goes backwards");
      log.checkpoints.push_back(std::move(cp));
    } else if (line.front() == 'C') {
      // CFG and CANVAS lines also start with C, so their branches must be tested before this one.
      // A "CFG" without its space ends up here and is refused as malformed.
      Command c;
      if (!command_from_line(line, c)) reject(line_no, "malformed command line");
      if (c.house < 0) reject(line_no, "command of a negative house");
      if (c.frame > kCommandLogMaxFrame) reject(line_no, "command frame past " + kMaxFrameText);
      if (std::string_view(event_name(c.type)) == "?") reject(line_no, "unknown command kind");
      if (!log.commands.empty() && c.frame < log.commands.back().frame)
        reject(line_no, "command frame goes backwards");
      // Both lists must grow together, or errors found at the end line would name the wrong line.
      log.commands.push_back(std::move(c));
      log.command_lines.push_back(line_no);
    }
    // Any other line is left for later versions of the format.
  }
  return log;
}

CommandLog load_command_log(const std::string& path) {
  // Binary mode keeps the size from tellg equal to the number of bytes read, whatever the
  // platform's line endings.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cmdlog: cannot open " + path);
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  // tellg returns -1 on failure, so this test must come before the cast to unsigned.
  if (size < 0) throw std::runtime_error("cmdlog: cannot read " + path);
  // Checked before the text is allocated; parse_command_log repeats the test for text that does
  // not come from a file.
  if (static_cast<std::uint64_t>(size) > kCommandLogMaxBytes)
    throw std::runtime_error("cmdlog: file too large");
  file.seekg(0, std::ios::beg);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!file.read(text.data(), size)) throw std::runtime_error("cmdlog: cannot read " + path);
  return parse_command_log(text);
}

std::string command_log_header(std::string_view version, const std::vector<std::uint8_t>& config,
                               std::uint32_t seed, int canvas_w, int canvas_h) {
  // The space after the signature is what parse_command_log takes off again to recover the version
  // text.
  std::string out(kCommandLogSignature);
  out += ' ';
  out += version;
  out +=
      "\n# CFG <hex SkirmishConfig>, SEED <crate seed>, CANVAS <w> <h>, then C lines "
      "(command_to_line), END <tick> <hash>\nCFG ";
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::uint8_t b : config) {
    // High half first, as the parser expects: byte 175 becomes "af".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  out += "\nSEED " + std::to_string(seed) + "\nCANVAS " + std::to_string(canvas_w) + " " +
         std::to_string(canvas_h) + "\n";
  return out;
}

namespace {
std::string frame_hash_line(const char* tag, std::uint32_t frame, std::uint64_t hash) {
  char buf[64];
  // The hash is padded to 16 digits, so 255 ends in ff after fourteen zeros and equal hashes
  // always give equal text. With the tags used here a line needs at most 32 characters, well
  // within buf.
  std::snprintf(buf, sizeof(buf), "%s %u %016llx\n", tag, frame,
                static_cast<unsigned long long>(hash));
  return buf;
}
}  // namespace

std::string command_log_checkpoint_line(std::uint32_t frame, std::uint64_t hash) {
  return frame_hash_line("H", frame, hash);
}

std::string command_log_end_line(std::uint32_t frame, std::uint64_t hash) {
  return frame_hash_line("END", frame, hash);
}

}  // namespace qv7engine
