/*
 * Reads the multiplayer preferences from the settings document and writes them back, and supplies
 * ids and random numbers for the multiplayer pages. Loading runs from_doc and then fills in a zero
 * player id, saving at once so that later loads find the same one. Saving runs store inside the
 * settings file's update callback.
 */
#include "mp/mp_prefs.h"

#include <chrono>
#include <cstdlib>
#include <optional>

#include "app/ini_doc.h"
#include "app/paths.h"
#include "app/platform_os.h"
#include "app/settings.h"
#include "mp/lan_discovery.h"
#include "mp/lobby_settings.h"
#include "mp/mp_lobby_model.h"
#include "mp/mp_socket.h"
#include "mp/server_link.h"

namespace mpui {

namespace {

std::uint64_t prefs_clock_ticks() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Prefs Prefs::from_doc(const qv7engine::IniDoc& doc) {
  Prefs p;
  // A Nickname key that is present wins even when cleaning leaves nothing of it: the handle is not
  // consulted and the name becomes "Player".
  if (std::optional<std::string> nick = doc.get("Net", "Nickname")) {
    p.nick = qv7mp::sanitize_name(*nick, kNickMax);
  } else if (std::optional<std::string> handle = doc.get("MultiPlayer", "Handle")) {
    p.nick = qv7mp::sanitize_name(qv7engine::lobby_handle_decode(*handle), kNickMax);
  }
  if (p.nick.empty()) p.nick = "Player";
  if (std::optional<std::string> server = doc.get("Net", "Server")) p.server = *server;
  if (std::optional<std::string> port = doc.get("Net", "LanPort")) {
    // atoi gives 0 for text without a leading number, so such a value, like 1024 or 70000, keeps
    // the default port.
    const int v = std::atoi(port->c_str());
    if (v > 1024 && v <= 65535) p.lan_port = static_cast<std::uint16_t>(v);
  }
  if (std::optional<std::string> id = doc.get("Net", "PlayerId"))
    p.player_id = std::strtoull(id->c_str(), nullptr, 16);
  return p;
}

Prefs Prefs::load() { return load_from(qv7engine::data_dir_ini_path()); }

Prefs Prefs::load_from(const std::string& path) {
  Prefs p = path.empty() ? Prefs{} : from_doc(qv7engine::read_settings_doc(path));
  // Zero stands for a missing key and for text that does not parse as hex. With an empty path
  // save_to returns false, so the new id lives only in the returned record.
  if (p.player_id == 0) {
    p.player_id = make_player_id(&p);
    p.save_to(path);
  }
  return p;
}

void Prefs::store(qv7engine::IniDoc& doc) const {
  doc.set("Net", "Nickname", nick);
  doc.set("Net", "Server", server);
  doc.set("Net", "PlayerId", qv7mp::hex64(player_id));
  doc.set("Net", "LanPort", std::to_string(lan_port));
}

void Prefs::save() const { save_to(qv7engine::data_dir_ini_path()); }

bool Prefs::save_to(const std::string& path) const {
  if (path.empty()) return false;
  // The one locked read-modify-write of the settings file, written through a temporary file.
  return qv7engine::update_settings_file(path, [this](qv7engine::IniDoc& doc) -> std::optional<bool> {
    store(doc);
    return std::nullopt;
  });
}

std::uint64_t make_player_id(const void* salt) {
  std::uint64_t x = prefs_clock_ticks() ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(salt)) ^
                    (static_cast<std::uint64_t>(std::rand()) << 32);
  x += 0x9E3779B97F4A7C15ull;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // Setting the low bit keeps the id off 0, which load_from takes as no id.
  return x | 1;
}

void init_once() {
  static bool done = false;
  if (done) return;
  done = true;
  qv7mp::net_init();
  qv7mp::lan_set_multicast_hook([](bool take) { qv7engine::os_android_multicast_lock(take); });
}

std::uint32_t random_u32() {
  static std::uint64_t state = prefs_clock_ticks();
  // One static state serves all callers; the upper half is returned because the low bits of such a
  // generator repeat soonest.
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  const std::uint32_t v = static_cast<std::uint32_t>(state >> 32);
  return v == 0 ? 1 : v;
}

}  // namespace mpui
