#pragma once
// Operating-system shims. The phone build's hooks live here too; on the desktop they do nothing
// beyond keeping the state that the shared code reads back.
#include <string>

namespace qv7engine {

// The retail game's install path from the system registry. Linux has no registry: empty.
std::string os_registry_install_dir();

// Set when the automatic save must survive the end of the process.
extern bool g_keep_autosave;
bool os_keep_autosave();
void os_set_keep_autosave(bool keep);

// Tells the phone's on-screen text field what it edits.
void os_android_ime_field(const std::string& text, int kind, int max_len);
// Takes or gives back the phone's multicast lock while LAN sockets are open.
void os_android_multicast_lock(bool take);
// Binds LAN sockets to the local network; 2 when that was needed, 1 otherwise.
int os_android_bind_lan(bool bind);

}  // namespace qv7engine
