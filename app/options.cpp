/*
 * Parses the command line into an Options record or an error text, and prints the help table.
 * parse_options walks the arguments from left to right and stops at the first error, at --version
 * or --help, or at a mode word, which takes the rest of the line. Single values are checked as
 * they are read. Rules that join several options wait until the whole line is known, so the order
 * of the network options doesn't matter.
 */
#include "app/options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace qv7engine {

std::string g_cmd_record_path;
std::vector<int> g_debug_humans;
int g_debug_local_house = -1;

namespace {

// An empty arg marks a switch without a value; print_usage then leaves out the space after the
// name.
struct OptionHelp {
  const char* name;
  const char* arg;
  const char* text;
};

constexpr OptionHelp kOptionHelp[] = {
    {"--data", "<dir>", "play from the game files in <dir>"},
    {"--no-audio", "", "run without sound"},
    {"--fps", "", "show the frame-time overlay"},
    {"--record", "<file>", "write the commands of the next match to a command log"},
    {"--record-input", "<file>", "record the raw input of the session to <file>"},
    {"--replay", "<file>", "play a command log or an input recording back"},
    {"--hidden", "", "with --replay, --net-peer or --net-lobby: no window; a command log is checked against its hashes"},
    {"--local-house", "<n>", "the house the local player controls in a match"},
    {"--humans", "<list>", "comma-separated houses played by humans in a match"},
    {"--net-peer", "<h>=<addr>", "play a network match: house <h> is played at a.b.c.d:port (repeat per player)"},
    {"--net-port", "<port>", "with --net-peer or --net-lobby host: the UDP port this player listens on"},
    {"--net-relay", "<addr>", "with --net-peer: play through the relay at a.b.c.d:port; peers give tunnel ids"},
    {"--net-tunnel", "<id>", "with --net-relay: this player's tunnel id at the relay"},
    {"--net-seed", "<n>", "with --net-peer: the session seed every player must share"},
    {"--net-computers", "<n>", "with --net-peer: computer houses after the players' houses"},
    {"--net-frames", "<n>", "with --net-peer or --net-lobby, and --hidden: play n frames, printing the sync hash of each"},
    {"--net-orders", "<file>", "with --net-peer and --hidden: play this house's commands of a command log"},
    {"--net-full-hash", "<0|1>", "with --net-peer: compare the full sync hash (default: QV7_NET_FULL_HASH)"},
    {"--net-hash-every", "<n>", "with --net-peer: checksum every n frames (default 15 with the full hash, else 1)"},
    {"--net-max-ahead", "<n>", "with --net-peer: frames orders are sent ahead (default 15 via relay, else 10)"},
    {"--net-send-rate", "<n>", "with --net-peer: frames between frame packets (default 5)"},
    {"--net-lobby", "<word>", "play a network match through the lobby: host, join=<addr>, host-online, join-online=<code>"},
    {"--net-players", "<n>", "with --net-lobby host: start once n players sit (default 2)"},
    {"--net-map", "<file>", "with --net-lobby host: the map the host changes to once they sit"},
    {"--campaign", "<map>", "start the campaign mission of that map on its loading screen"},
    {"--version", "", "print the engine's version and exit"},
    {"--help", "", "print this help and exit"},
};

// Mode words: what follows one belongs to its mode, whose driver the entry point registers; a
// mode without one is refused, never faked.
constexpr std::string_view kModes[] = {
    "--quick-skirmish", "--play",       "--gf-play",     "--probe-combat", "--probe-realplay",
    "--ai-soak",        "--scene-shot", "--menu-shot",   "--screenshot",   "--depth-dump",
    "--depth-survey",   "--campaign-survey",
};

bool is_mode(std::string_view arg) {
  // Any word with this prefix counts as a mode, whether or not a driver exists for it; the others
  // must match the list exactly.
  if (arg.substr(0, 7) == "--demo-") return true;
  for (std::string_view m : kModes)
    if (arg == m) return true;
  return false;
}

template <typename T>
bool option_number(std::string_view s, T& out) {
  // The whole text must be one number: "12x" stops early and is refused, as are an empty text, a
  // leading plus or space, and a value too large for T. A minus sign is refused when T is
  // unsigned. For "12x" out already holds 12, so callers must go by the result alone.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool parse_int(std::string_view s, int& out) { return option_number(s, out); }

// The match's checksum and timing values, each a number in a range: a max-ahead stays below
// the 256 frames of checksums a peer keeps, a frame send rate within what a timing event carries.
struct NetRangeOption {
  // Points into the Options passed to net_range_option, so it must not outlive that record.
  int* out;
  int low, high;
};

// Answers nothing for other names, which lets parse_options use the lookup itself as the test for
// its last known options.
std::optional<NetRangeOption> net_range_option(Options& o, std::string_view a) {
  if (a == "--net-full-hash") return NetRangeOption{&o.net_full_hash, 0, 1};
  if (a == "--net-hash-every") return NetRangeOption{&o.net_hash_every, 1, 1000};
  if (a == "--net-max-ahead") return NetRangeOption{&o.net_max_ahead, 1, 200};
  if (a == "--net-send-rate") return NetRangeOption{&o.net_frame_send_rate, 1, 30};
  return std::nullopt;
}

// A LAN address of the lobby's join word: four numbers 0 to 255 and a port 1 to 65535.
bool net_lobby_address(std::string_view s) {
  const std::size_t colon = s.rfind(':');
  if (colon == std::string_view::npos) return false;
  int port = 0;
  if (!parse_int(s.substr(colon + 1), port) || port < 1 || port > 65535) return false;
  std::string_view ip = s.substr(0, colon);
  for (int part = 0; part < 4; ++part) {
    // The first three parts must end at a dot, and the fourth takes all that is left. In
    // "1.2.3.4.5" the fourth piece is "4.5", which is no number, so the address is refused.
    const std::size_t dot = part < 3 ? ip.find('.') : ip.size();
    int n = 0;
    if (dot == std::string_view::npos || !parse_int(ip.substr(0, dot), n) || n < 0 || n > 255) return false;
    // Drops the part with its dot; the last part has none, so only its own length goes.
    ip.remove_prefix(part < 3 ? dot + 1 : dot);
  }
  return ip.empty();
}

// The lobby's words and what goes with them; empty when the line is good.
std::string net_lobby_usage(const Options& o) {
  // The checks run from the lobby word itself to the options around it, and the first broken rule
  // gives the message.
  const std::string& w = o.net_lobby;
  const bool host = w == "host" || w == "host-online";
  if (!host && w.rfind("join=", 0) != 0 && w.rfind("join-online=", 0) != 0)
    return "--net-lobby needs host, join=<addr:port>, host-online or join-online=<code>, not \"" + w + "\"";
  // "join=" is 5 characters long, so substr(5) is the bare address.
  if (w.rfind("join=", 0) == 0 && !net_lobby_address(std::string_view(w).substr(5)))
    return "--net-lobby join= needs an address a.b.c.d:port, not \"" + w.substr(5) + "\"";
  // Equal to the prefix means that no code follows it.
  if (w == "join-online=") return "--net-lobby join-online= needs a room code";
  if (!o.net_peers.empty()) return "--net-lobby and --net-peer are two ways to a match: give one";
  // What the lobby agrees itself.
  const char* agreed = !o.net_relay.empty()        ? "--net-relay"
                       : o.net_tunnel != 0          ? "--net-tunnel"
                       : o.net_seed != 0            ? "--net-seed"
                       : o.net_computers != 0       ? "--net-computers"
                       : !o.net_orders.empty()      ? "--net-orders"
                       : o.net_full_hash >= 0       ? "--net-full-hash"
                       : o.net_hash_every >= 0      ? "--net-hash-every"
                       : o.net_max_ahead >= 0       ? "--net-max-ahead"
                       : o.net_frame_send_rate >= 0 ? "--net-send-rate"
                                                    : nullptr;
  // An option counts as given when it differs from its default: empty, 0, or below 0 for the last
  // four. An explicit --net-seed 0 therefore passes as not given.
  if (agreed != nullptr) return std::string(agreed) + " needs --net-peer: with --net-lobby the lobby agrees it";
  // 0 can stand for "not given" because the parser accepts only 2 to 8 players.
  if (!host && (o.net_players != 0 || !o.net_map.empty()))
    return "--net-players and --net-map are the host's: they need --net-lobby host or host-online";
  // host-online is refused here too; the port belongs to the LAN host alone.
  if (w != "host" && o.net_port != 0) return "--net-port with --net-lobby is the LAN host's port: it needs host";
  // With the next check this ties the two together: a hidden lobby run needs a frame count, and a
  // frame count needs a hidden run.
  if (o.hidden && o.net_frames == 0) return "--net-lobby with --hidden needs --net-frames, the frames to play";
  if (!o.hidden && o.net_frames != 0) return "--net-frames needs --hidden";
  return "";
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop doesn't read it as an option. It
    // doesn't look at the text: in "--data --fps", "--fps" becomes the folder. At the end of the
    // line it sets the error and the caller returns.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // Returns at once, so nothing later on the line is checked and the network rules at the end
    // are skipped; --help and the mode words do the same.
    if (a == "--version") {
      o.version = true;
      return r;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
      return r;
    } else if (is_mode(a)) {
      o.mode = a;  // what follows belongs to the mode
      // Copies the words after the mode word, without the word itself; options before it have
      // already been applied.
      o.mode_words.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      return r;
    } else if (a == "--data") {
      if (!value(o.data_dir)) return r;
    } else if (a == "--no-audio") {
      o.no_audio = true;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--record") {
      if (!value(o.record_path)) return r;
    } else if (a == "--record-input") {
      if (!value(o.record_input_path)) return r;
    } else if (a == "--replay") {
      if (!value(o.replay_path)) return r;
    } else if (a == "--campaign") {
      if (!value(o.campaign)) return r;
    } else if (a == "--hidden") {
      o.hidden = true;
    } else if (a == "--local-house") {
      if (!value(v)) return r;
      // The sign test is needed because parse_int accepts negative numbers.
      if (!parse_int(v, o.local_house) || o.local_house < 0) {
        r.error = "--local-house needs a house number, not \"" + v + "\"";
        return r;
      }
    } else if (a == "--humans") {
      if (!value(v)) return r;
      // A second --humans replaces the first list instead of adding to it.
      o.humans.clear();
      std::string_view rest = v;
      while (true) {
        size_t comma = rest.find(',');
        int house = 0;
        // Without a comma, substr takes the rest of the text. "0,2,3" gives three houses, while
        // "1,,2" and "1," fail on their empty piece.
        if (!parse_int(rest.substr(0, comma), house) || house < 0) {
          r.error = "--humans needs house numbers separated by commas, not \"" + v + "\"";
          return r;
        }
        o.humans.push_back(house);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
    } else if (a == "--net-peer") {
      if (!value(v)) return r;
      // Kept as typed, one entry for each use of the option; the house and address are not checked
      // here.
      o.net_peers.push_back(v);
    } else if (a == "--net-port") {
      if (!value(v)) return r;
      if (!parse_int(v, o.net_port) || o.net_port < 0 || o.net_port > 65535) {
        r.error = "--net-port needs a port from 0 to 65535, not \"" + v + "\"";
        return r;
      }
    } else if (a == "--net-relay") {
      if (!value(o.net_relay)) return r;
    } else if (a == "--net-tunnel" || a == "--net-seed" || a == "--net-frames") {
      if (!value(v)) return r;
      // Picks the field once, so the three options share one parse and one message. The fields are
      // unsigned, so a negative number fails in option_number.
      std::uint32_t& out = a == "--net-tunnel" ? o.net_tunnel : a == "--net-seed" ? o.net_seed : o.net_frames;
      if (!option_number(v, out)) {
        r.error = a + " needs a whole number, not \"" + v + "\"";
        return r;
      }
    } else if (a == "--net-computers") {
      if (!value(v)) return r;
      if (!parse_int(v, o.net_computers) || o.net_computers < 0 || o.net_computers > 7) {
        r.error = "--net-computers needs a number from 0 to 7, not \"" + v + "\"";
        return r;
      }
    } else if (a == "--net-orders") {
      if (!value(o.net_orders)) return r;
    } else if (a == "--net-lobby") {
      if (!value(o.net_lobby)) return r;
    } else if (a == "--net-players") {
      if (!value(v)) return r;
      if (!parse_int(v, o.net_players) || o.net_players < 2 || o.net_players > 8) {
        r.error = "--net-players needs a number from 2 to 8, not \"" + v + "\"";
        return r;
      }
    } else if (a == "--net-map") {
      if (!value(o.net_map)) return r;
      // An empty name has to be refused here, because the later rules take an empty net_map as not
      // given.
      if (o.net_map.empty()) {
        r.error = "--net-map needs a map file name";
        return r;
      }
    } else if (const std::optional<NetRangeOption> n = net_range_option(o, a)) {
      if (!value(v)) return r;
      // Parsed straight into the option's field and then checked against its range:
      // --net-max-ahead 200 passes and 201 is an error, though the field then holds 201. Callers
      // must look at the error before using the options.
      if (!parse_int(v, *n->out) || *n->out < n->low || *n->out > n->high) {
        r.error = a + " needs a number from " + std::to_string(n->low) + " to " + std::to_string(n->high) +
                  ", not \"" + v + "\"";
        return r;
      }
    } else {
      r.error = "unknown option: " + a;
      return r;
    }
  }
  // A lobby line gets its own rules. Otherwise, with no peer named, any network option that
  // differs from its default is an error, since there is no match it could apply to.
  if (!o.net_lobby.empty())
    r.error = net_lobby_usage(o);
  else if (o.net_peers.empty() &&
           (o.net_port != 0 || !o.net_relay.empty() || o.net_tunnel != 0 || o.net_seed != 0 || o.net_computers != 0 ||
            o.net_frames != 0 || !o.net_orders.empty() || o.net_full_hash >= 0 || o.net_hash_every >= 0 ||
            o.net_max_ahead >= 0 || o.net_frame_send_rate >= 0 || o.net_players != 0 || !o.net_map.empty()))
    r.error = "the --net- options need --net-peer or --net-lobby";
  return r;
}

void print_usage(std::FILE* out) {
  std::fprintf(out, "usage: qv7engine [options]\n\noptions:\n");
  for (const OptionHelp& o : kOptionHelp) {
    char left[64];
    // The name and its argument are joined first, so that the pair can be padded as one column; a
    // pair beyond 63 characters would be cut.
    std::snprintf(left, sizeof left, "%s%s%s", o.name, o.arg[0] ? " " : "", o.arg);
    // Pads to 24: "--fps" gets 19 spaces, and a longer pair simply pushes its text to the right.
    std::fprintf(out, "  %-24s %s\n", left, o.text);
  }
}

}  // namespace qv7engine
