#pragma once
// The demo modes and developer tools of the command line: which one a command line starts,
// and the drivers that the higher layers register for the modes this build has.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qv7engine {

// The mode a command line starts: its option word ("--demo-move"), the numbers it took (the
// target cell of --demo-move, ...), its file argument (--screenshot, --menu-shot) and every word
// after the option word, which a mode with options of its own reads (--play, --ai-soak).
struct DemoChoice {
  std::string option;
  std::vector<int> numbers;
  std::string file;
  std::vector<std::string> words;
};

// Scans the whole command line once. A mode started at once ends the scan there; the others
// set a flag, and the first flag set in the fixed order starts its mode. An option whose
// argument words are missing is ignored. nullopt: no demo mode or tool is chosen.
std::optional<DemoChoice> scan_demo_modes(const std::vector<std::string>& args);

// Whether the word is one of the options the scan knows.
bool is_demo_scan_option(const std::string& word);

// Drivers of the modes this build has, by option word; each returns the process exit code.
using DemoDriver = std::function<int(const DemoChoice&)>;
extern std::map<std::string, DemoDriver> g_demo_drivers;
// Modes that open the log themselves once they know where it belongs (a play run logs into its
// own preference folder); the entry point opens it for every other mode.
extern std::set<std::string> g_demo_own_logging;

}  // namespace qv7engine
