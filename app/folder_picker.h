#pragma once
// Asking the player for a folder with the desktop's own folder dialog, run as a separate
// program so the window keeps drawing while the dialog is open.
#include <sys/types.h>

#include <string>
#include <vector>

namespace qv7engine {

enum class PickState { idle, running, chosen, cancelled };

class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  // Whether a dialog can be shown at all.
  virtual bool available() const = 0;
  // Opens the dialog; false when it could not be started.
  virtual bool start() = 0;
  // running while the dialog is open; then chosen (with the folder in `folder`) or cancelled,
  // once, after which the picker is idle again.
  virtual PickState poll(std::string& folder) = 0;
};

// The dialog program and its arguments; QV7_FOLDER_PICKER, when set, names a program that is
// run instead of zenity with the same arguments (tests use a stand-in).
std::vector<std::string> default_folder_picker_command();

// Runs a program (found through PATH, started without a shell) that prints the chosen folder on
// its standard output and exits with 0, or exits otherwise when the player cancels.
class ProcessFolderPicker : public FolderPicker {
 public:
  explicit ProcessFolderPicker(std::vector<std::string> argv = default_folder_picker_command());
  ~ProcessFolderPicker() override;
  ProcessFolderPicker(const ProcessFolderPicker&) = delete;
  ProcessFolderPicker& operator=(const ProcessFolderPicker&) = delete;

  bool available() const override;
  bool start() override;
  PickState poll(std::string& folder) override;

 private:
  void drain();
  std::vector<std::string> argv_;
  pid_t pid_ = -1;
  int out_fd_ = -1;
  std::string output_;
};

// The path of an executable `name` (as is when it has a '/'), searched along PATH; empty when
// there is none.
std::string find_in_path(const std::string& name);

}  // namespace qv7engine
