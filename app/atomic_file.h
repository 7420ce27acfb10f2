#pragma once
// Whole-file reads and writes for the engine's own small text files (settings, hotkeys).
#include <optional>
#include <string>
#include <string_view>

namespace qv7engine {

// Writes `data` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so that a crash leaves either the old file or the new one, never a torn one.
// Creates the folder when missing. False (and the old file untouched) on any failure.
bool write_file_atomic(const std::string& path, std::string_view data);

enum class ReadStatus { ok, missing, unreadable, too_large };
// Reads a whole file of at most `max_bytes`.
ReadStatus read_small_file(const std::string& path, size_t max_bytes, std::string& out);

}  // namespace qv7engine
