#pragma once
// Whole-file reads and writes for the engine's own files (settings, hotkeys, saved games).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv7assets {

// Creates `dir` and its parents; true when it exists afterwards.
bool make_dirs(const std::string& dir);

// Writes `data` to a temporary file of its own beside `path` (a unique name, so two writers
// never share one), flushes it to disk, renames it over `path` and flushes the folder, so that a
// crash leaves either the old file or the new one, never a torn one. The new file keeps the
// permission bits of the file it replaces. Creates the folder when missing. False (and the old
// file untouched) on any failure. A `path` that is a symbolic link writes the file the link
// points at (followed link by link), so that the link stays.
bool write_file_atomic(const std::string& path, std::string_view data);

// The file a write of `path` lands in: `path` itself, or, while it is a symbolic link, what the
// link points at (a relative target taken from the link's folder).
std::string link_target(const std::string& path);

// Removes the temporary files that writers of `path` killed mid-write left beside it (named as
// write_file_atomic names them) whose process no longer runs. Returns how many went.
int remove_stale_temps(const std::string& path);
// The same for every file of the folder whose name `is_target` accepts: a folder of files that
// one writer serves under many names. Nothing but a plain file of write_file_atomic's naming,
// "<target>.tmp.<pid>.<serial>.<random>", of a process that no longer runs, is removed.
int remove_stale_temps_in(const std::string& dir, const std::function<bool(std::string_view)>& is_target);

enum class ReadStatus { ok, missing, unreadable, too_large, not_regular };
// Reads a whole file of at most `max_bytes`. Only a regular file (or a link to one) is read: a
// FIFO, device or folder under the name is `not_regular`, found without waiting on it.
ReadStatus read_small_file(const std::string& path, size_t max_bytes, std::string& out);

// An exclusive advisory lock on `path` (created when missing, never removed: removing a lock
// file lets a waiting process lock a file that is no longer the one others open), held for the
// object's life. Processes that change the same file take it around their read-modify-write so
// that neither writes over what the other has just written. Waits for the lock.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // False when the lock file could not be opened or locked.
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace qv7assets
