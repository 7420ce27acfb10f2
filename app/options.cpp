#include "app/options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace qv7engine {

std::string g_cmd_record_path;
std::vector<int> g_debug_humans;
int g_debug_local_house = -1;

namespace {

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
    {"--hidden", "", "with --replay or --net-peer: no window; a command log is checked against its hashes"},
    {"--local-house", "<n>", "the house the local player controls in a match"},
    {"--humans", "<list>", "comma-separated houses played by humans in a match"},
    {"--net-peer", "<h>=<addr>", "play a network match: house <h> is played at a.b.c.d:port (repeat per player)"},
    {"--net-port", "<port>", "with --net-peer: the UDP port this player listens on"},
    {"--net-relay", "<addr>", "with --net-peer: play through the relay at a.b.c.d:port; peers give tunnel ids"},
    {"--net-tunnel", "<id>", "with --net-relay: this player's tunnel id at the relay"},
    {"--net-seed", "<n>", "with --net-peer: the session seed every player must share"},
    {"--net-computers", "<n>", "with --net-peer: computer houses after the players' houses"},
    {"--net-frames", "<n>", "with --net-peer and --hidden: play n frames, printing the sync hash of each"},
    {"--net-orders", "<file>", "with --net-peer and --hidden: play this house's commands of a command log"},
    {"--net-full-hash", "<0|1>", "with --net-peer: compare the full sync hash (default: QV7_NET_FULL_HASH)"},
    {"--net-hash-every", "<n>", "with --net-peer: checksum every n frames (default 15 with the full hash, else 1)"},
    {"--net-max-ahead", "<n>", "with --net-peer: frames orders are sent ahead (default 15 via relay, else 10)"},
    {"--net-send-rate", "<n>", "with --net-peer: frames between frame packets (default 5)"},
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
  if (arg.substr(0, 7) == "--demo-") return true;
  for (std::string_view m : kModes)
    if (arg == m) return true;
  return false;
}

template <typename T>
bool option_number(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

bool parse_int(std::string_view s, int& out) { return option_number(s, out); }

// The match's checksum and timing values, each a number in a range: a max-ahead stays below
// the 256 frames of checksums a peer keeps, a frame send rate within what a timing event carries.
struct NetRangeOption {
  int* out;
  int low, high;
};

std::optional<NetRangeOption> net_range_option(Options& o, std::string_view a) {
  if (a == "--net-full-hash") return NetRangeOption{&o.net_full_hash, 0, 1};
  if (a == "--net-hash-every") return NetRangeOption{&o.net_hash_every, 1, 1000};
  if (a == "--net-max-ahead") return NetRangeOption{&o.net_max_ahead, 1, 200};
  if (a == "--net-send-rate") return NetRangeOption{&o.net_frame_send_rate, 1, 30};
  return std::nullopt;
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--version") {
      o.version = true;
      return r;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
      return r;
    } else if (is_mode(a)) {
      o.mode = a;  // what follows belongs to the mode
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
      if (!parse_int(v, o.local_house) || o.local_house < 0) {
        r.error = "--local-house needs a house number, not \"" + v + "\"";
        return r;
      }
    } else if (a == "--humans") {
      if (!value(v)) return r;
      o.humans.clear();
      std::string_view rest = v;
      while (true) {
        size_t comma = rest.find(',');
        int house = 0;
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
    } else if (const std::optional<NetRangeOption> n = net_range_option(o, a)) {
      if (!value(v)) return r;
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
  if (o.net_peers.empty() && (o.net_port != 0 || !o.net_relay.empty() || o.net_tunnel != 0 || o.net_seed != 0 ||
                              o.net_computers != 0 || o.net_frames != 0 || !o.net_orders.empty() ||
                              o.net_full_hash >= 0 || o.net_hash_every >= 0 || o.net_max_ahead >= 0 ||
                              o.net_frame_send_rate >= 0))
    r.error = "the --net- options need --net-peer";
  return r;
}

void print_usage(std::FILE* out) {
  std::fprintf(out, "usage: qv7engine [options]\n\noptions:\n");
  for (const OptionHelp& o : kOptionHelp) {
    char left[64];
    std::snprintf(left, sizeof left, "%s%s%s", o.name, o.arg[0] ? " " : "", o.arg);
    std::fprintf(out, "  %-24s %s\n", left, o.text);
  }
}

}  // namespace qv7engine
