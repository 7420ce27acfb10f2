/*
 * Keeps the autosave flag in one process-wide variable; the other calls ignore their arguments and
 * give fixed results.
 */
#include "app/platform_os.h"

namespace qv7engine {

bool g_keep_autosave = false;

std::string os_registry_install_dir() { return {}; }

bool os_keep_autosave() { return g_keep_autosave; }
void os_set_keep_autosave(bool keep) { g_keep_autosave = keep; }

void os_android_ime_field(const std::string&, int, int) {}
void os_android_multicast_lock(bool) {}
int os_android_bind_lan(bool) { return 1; }

}  // namespace qv7engine
