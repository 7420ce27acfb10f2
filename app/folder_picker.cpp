/*
 * Lets the player choose a folder by running an external dialog program and reading the path it
 * prints. start() spawns the program with its standard output on a pipe; poll() is then called
 * repeatedly, collecting output without blocking until the process has ended, and reports the
 * result once. After that the picker is idle and can be started again.
 */
#include "app/folder_picker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace qv7engine {

namespace {

constexpr const char* kPickerProgram = "zenity";
constexpr const char* kPickerTitle = "--title=Choose the game folder";
// A folder path longer than this is no answer from a folder dialog.
constexpr std::size_t kMaxPickerOutput = 64 * 1024;

}  // namespace

// The environment variable replaces the program alone, as one unsplit word; the arguments stay the
// same, so a replacement must accept them. An empty value counts as unset.
std::vector<std::string> default_folder_picker_command() {
  const char* over = std::getenv("QV7_FOLDER_PICKER");
  std::string program = over && *over ? over : kPickerProgram;
  return {program, "--file-selection", "--directory", kPickerTitle};
}

std::string find_in_path(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The <= lets an empty last entry be tried: "/bin:" searches /bin and then the current folder,
  // as an empty PATH entry means.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string full = end > start ? dirs.substr(start, end - start) : std::string(".");
    full += '/';
    full.append(name);
    if (::access(full.c_str(), X_OK) == 0) return full;
    start = end + 1;
  }
  return {};
}

ProcessFolderPicker::ProcessFolderPicker(std::vector<std::string> argv) : argv_(std::move(argv)) {}

ProcessFolderPicker::~ProcessFolderPicker() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) ::close(out_fd_);
}

bool ProcessFolderPicker::available() const {
  return !argv_.empty() && !find_in_path(argv_[0]).empty();
}

bool ProcessFolderPicker::start() {
  if (pid_ > 0 || argv_.empty()) return false;
  std::string exe = find_in_path(argv_[0]);
  if (exe.empty()) return false;
  int fds[2];
  // O_CLOEXEC keeps the pipe's own descriptors out of the spawned program; the dup2 copy on its
  // standard output does not carry the flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  std::vector<char*> args;
  // These pointers refer to argv_'s own strings, which must stay unchanged until the spawn call
  // returns.
  for (std::string& a : argv_) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    SDL_Log("[data] cannot start the folder dialog %s", exe.c_str());
    return false;
  }
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  out_fd_ = fds[0];
  output_.clear();
  return true;
}

// Also keeps the dialog from blocking on a full pipe. Past the cap, bytes are still read but
// dropped.
void ProcessFolderPicker::drain() {
  char buf[4096];
  while (out_fd_ >= 0) {
    ssize_t n = ::read(out_fd_, buf, sizeof buf);
    if (n > 0) {
      if (output_.size() < kMaxPickerOutput) output_.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // would block, end of output or an error
  }
}

PickState ProcessFolderPicker::poll(std::string& folder) {
  if (pid_ <= 0) return PickState::idle;
  drain();
  int status = 0;
  pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0) return PickState::running;
  // The process has been reaped and its number may be reused, so the destructor must not signal
  // it.
  pid_ = -1;
  // The dialog may have written its answer between the first drain and its exit.
  drain();
  ::close(out_fd_);
  out_fd_ = -1;
  while (!output_.empty() && (output_.back() == '\n' || output_.back() == '\r')) output_.pop_back();
  // A failed wait, a signal, a non-zero exit, no output, output at the cap or a second line all
  // count as cancelled, and `folder` is left as it was.
  bool ok = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !output_.empty() &&
            output_.size() < kMaxPickerOutput && output_.find('\n') == std::string::npos;
  if (!ok) return PickState::cancelled;
  folder = output_;
  return PickState::chosen;
}

}  // namespace qv7engine
