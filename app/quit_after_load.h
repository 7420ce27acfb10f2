#pragma once
// Automated runs end by themselves: QV7_QUIT_AFTER_LOAD_MS asks the process to quit that many
// milliseconds after the start-up has settled on its first page (the loaded game, an error
// page or the missing-files page).
#include <cstdint>
#include <optional>

namespace qv7engine {

inline constexpr const char* kQuitAfterLoadVar = "QV7_QUIT_AFTER_LOAD_MS";

// When QV7_QUIT_AFTER_LOAD_MS holds a number of milliseconds, starts a timer that posts a quit
// event after that time (once per process). Returns whether a timer was started.
bool arm_quit_after_load();

// The value of QV7_QUIT_AFTER_LOAD_MS: a decimal number of milliseconds of at most nine digits;
// nullopt when unset, empty or anything else.
std::optional<uint32_t> quit_after_load_ms(const char* value);

}  // namespace qv7engine
