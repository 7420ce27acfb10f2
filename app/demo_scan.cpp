/*
 * Picks at most one demo mode or tool by looking the command line's words up in a fixed table. The
 * entry says how many words the option takes and when its mode starts: at_once returns the
 * DemoChoice immediately, after_scan parks it in a map under its option word. When the words run
 * out, kDemoFlagOrder is walked against that map and the first hit is returned. An after_scan
 * option must therefore stand in both tables, or it would be parsed and then never chosen.
 */
#include "app/demo_scan.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace qv7engine {

std::map<std::string, DemoDriver> g_demo_drivers;
std::set<std::string> g_demo_own_logging;

namespace {

// An at_once option wins over flags set before it and leaves the later words unparsed; an
// after_scan option competes with the other flags at the end.
enum class DemoStart { at_once, after_scan };

struct DemoScanOption {
  std::string_view word;
  DemoStart start;
  int numbers;  // argument words read with atoi
  bool file;    // one argument word taken as text
};

constexpr DemoScanOption kDemoScanOptions[] = {
    {"--demo-move", DemoStart::after_scan, 2, false},
    {"--demo-group", DemoStart::after_scan, 3, false},
    {"--demo-retarget", DemoStart::after_scan, 4, false},
    {"--demo-combat", DemoStart::after_scan, 0, false},
    {"--demo-tank", DemoStart::after_scan, 0, false},
    {"--demo-transport", DemoStart::after_scan, 0, false},
    {"--demo-aircraft", DemoStart::after_scan, 0, false},
    {"--demo-naval", DemoStart::at_once, 0, false},
    {"--demo-projectile", DemoStart::at_once, 0, false},
    {"--demo-capture", DemoStart::at_once, 0, false},
    {"--demo-abilities", DemoStart::at_once, 0, false},
    {"--demo-veterancy", DemoStart::at_once, 0, false},
    {"--demo-superweapon", DemoStart::at_once, 0, false},
    {"--demo-shroud", DemoStart::at_once, 0, false},
    {"--demo-multihouse", DemoStart::at_once, 0, false},
    {"--demo-techtree", DemoStart::at_once, 0, false},
    {"--demo-roster", DemoStart::at_once, 0, false},
    {"--demo-repair", DemoStart::at_once, 0, false},
    {"--demo-skirmish", DemoStart::at_once, 0, false},
    {"--demo-maps", DemoStart::at_once, 0, false},
    {"--demo-prod", DemoStart::after_scan, 0, false},
    {"--demo-econ", DemoStart::after_scan, 0, false},
    {"--demo-base", DemoStart::after_scan, 0, false},
    {"--demo-ai-base", DemoStart::after_scan, 0, false},
    {"--demo-ai-team", DemoStart::after_scan, 0, false},
    {"--demo-ai-trigger", DemoStart::after_scan, 0, false},
    {"--demo-audio", DemoStart::after_scan, 0, false},
    {"--screenshot", DemoStart::after_scan, 0, true},
    {"--menu-shot", DemoStart::at_once, 0, true},
    {"--demo-triggers", DemoStart::at_once, 0, false},
    {"--demo-campaign", DemoStart::at_once, 0, false},
    {"--campaign-survey", DemoStart::at_once, 0, false},
    {"--demo-saveload", DemoStart::at_once, 0, false},
    {"--probe-combat", DemoStart::at_once, 0, false},
    {"--probe-realplay", DemoStart::at_once, 0, false},
    {"--ai-soak", DemoStart::at_once, 0, false},
    {"--demo-roster2", DemoStart::at_once, 0, false},
    {"--depth-dump", DemoStart::at_once, 0, false},
    {"--depth-survey", DemoStart::at_once, 0, false},
};

// Which flag starts its mode when the scan ends without one started at once.
constexpr std::string_view kDemoFlagOrder[] = {
    "--demo-tank",     "--demo-base",     "--demo-econ",      "--demo-prod",
    "--demo-ai-base",  "--demo-ai-team",  "--demo-ai-trigger", "--demo-transport",
    "--demo-aircraft", "--demo-combat",   "--demo-audio",     "--demo-group",
    "--demo-retarget", "--demo-move",     "--screenshot",
};

// The result points into the static table, so it stays valid after the call.
const DemoScanOption* demo_scan_find(std::string_view word) {
  for (const DemoScanOption& o : kDemoScanOptions)
    if (o.word == word) return &o;
  return nullptr;
}

// strtol in base 10 reads the whole word: optional blanks and sign, digits, nothing after.
bool demo_scan_whole_number(const std::string& word) {
  if (word.empty()) return false;
  const char* begin = word.c_str();
  char* end = nullptr;
  std::strtol(begin, &end, 10);
  // "12x" stops at the x and is refused, so the word is left for the scan; a number too large for
  // long still counts as whole and is clamped later.
  if (end == begin || *end != '\0') return false;
  // strtol takes "  -" as no number (end == begin); a digit was read when end moved past one.
  return std::isdigit(static_cast<unsigned char>(end[-1])) != 0;
}

// atoi's reading, without its undefined result for numbers out of int's range.
int demo_scan_atoi(const std::string& word) {
  // A word without digits reads as 0. Where long is 64 bits wide, "99999999999" fits it and is
  // clamped below to 2147483647.
  const long v = std::strtol(word.c_str(), nullptr, 10);
  if (v > 2147483647L) return 2147483647;
  if (v < -2147483647L - 1) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace

bool is_demo_scan_option(const std::string& word) { return demo_scan_find(word) != nullptr; }

std::optional<DemoChoice> scan_demo_modes(const std::vector<std::string>& args) {
  // The keys are views of the table's string literals, not of args.
  std::map<std::string_view, DemoChoice> flags;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const DemoScanOption* o = demo_scan_find(args[i]);
    if (!o) continue;  // another option: its argument words are scanned and skipped in turn
    DemoChoice c;
    c.option = args[i];
    // Copied before i moves on, so the option's own arguments are included: "--demo-move 3 4 --x"
    // gives numbers 3, 4 and words 3, 4, --x.
    c.words.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    const std::size_t wanted = static_cast<std::size_t>(o->numbers) + (o->file ? 1 : 0);
    // Since i < args.size(), the subtraction cannot wrap. With "--demo-move 5" at the end, 1 word
    // is left and 2 are wanted; the 5 is then scanned as a word of its own.
    if (args.size() - 1 - i < wanted) continue;  // arguments missing: ignored
    // Moving i past each argument keeps it from being looked up as an option, even if it spells
    // one; such a word reads as 0.
    for (int k = 0; k < o->numbers; ++k) c.numbers.push_back(demo_scan_atoi(args[++i]));
    if (o->file) c.file = args[++i];
    // The number is optional here. Without the whole-number test, an option following
    // --demo-combat would be swallowed as 0.
    if (o->word == "--demo-combat" && i + 1 < args.size() && demo_scan_whole_number(args[i + 1]))
      c.numbers.push_back(demo_scan_atoi(args[++i]));
    if (o->start == DemoStart::at_once) return c;
    flags[o->word] = std::move(c);  // a repeated option keeps its last values
  }
  // "--demo-move 1 2 --demo-tank" starts the tank demo, because its word comes first in this
  // order.
  for (std::string_view word : kDemoFlagOrder) {
    auto it = flags.find(word);
    if (it == flags.end()) continue;
    if (word == "--screenshot" && it->second.file.empty()) continue;
    return it->second;
  }
  return std::nullopt;
}

}  // namespace qv7engine
