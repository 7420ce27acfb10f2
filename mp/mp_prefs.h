// The player's multiplayer preferences in the settings file ([Net]: Nickname, Server, LanPort,
// PlayerId; the skirmish handle in [MultiPlayer] stands in for a missing Nickname), the one-time
// start of the network layer for the multiplayer pages, and the process-wide random source of
// presence, beacon and tunnel ids.
#pragma once

#include <cstdint>
#include <string>

namespace qv7engine {
class IniDoc;
}

namespace mpui {

inline constexpr std::uint16_t kDefaultLanPort = 50020;
inline constexpr std::uint64_t kNickMax = 16;

struct Prefs {
  std::string nick = "Player";
  std::string server;
  std::uint64_t player_id = 0;  // never 0 after load
  std::uint16_t lan_port = kDefaultLanPort;

  // The settings file of the preference folder; a missing file or key gives the default. A
  // missing or unreadable player id is made anew and saved at once.
  static Prefs load();
  static Prefs load_from(const std::string& path);
  // What a document holds, without making a player id (0 stays 0).
  static Prefs from_doc(const qv7engine::IniDoc& doc);

  // The four [Net] keys, everything else in the file kept. The file is replaced whole through a
  // temporary file, so a crash mid-save never leaves a torn settings file. Silent on failure.
  void save() const;
  bool save_to(const std::string& path) const;
  void store(qv7engine::IniDoc& doc) const;
};

// A fresh odd player id from the clock, the record's address and the C library's rand.
std::uint64_t make_player_id(const void* salt);

// Starts the socket layer and installs the platform's multicast lock hook, once per process.
void init_once();

// The shared 64-bit LCG seeded from the wall clock; the high half of each step, never 0.
std::uint32_t random_u32();

}  // namespace mpui
