// The modal page on which the player picks a saved game to load, a slot to save into or a saved
// game to delete. It lists the saved-games folder, edits the description of a new save, asks
// before overwriting or deleting, deletes files itself and reports the chosen file to its owner.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/save/save_slots.h"

namespace qv7play {
struct Probe;
}

namespace qv7engine {

class TextureCache;

class SaveLoadDialog {
 public:
  enum Mode { kLoad = 1, kSave = 2, kDelete = 3 };
  // What handle reports to the owner.
  enum Result { kNothing = 0, kClosed = 1, kLoadChosen = 2, kSaveChosen = 3 };

  void open(int mode, const std::string& description);
  int handle(const InputEvent& ev);
  void render(SDL_Renderer* r, TextureCache& cache, uint32_t now_ms, bool second_side) const;
  void play_probe(qv7play::Probe& probe) const;
  int commit(bool confirmed);
  void move_sel(int delta);
  void close();

  // Rows in the list, the save mode's new-save row included.
  int row_count() const;
  int visible_rows() const { return mode == kSave ? 15 : 18; }
  // The save a list row stands for; null for the new-save row or no such row.
  const save::SlotEntry* row_entry(int row) const;
  // The right-hand mark of a row ("Damaged", "Newer version", "Older version", the save time).
  static std::string row_mark(const save::SlotEntry& e, bool& dimmed);
  const char* title() const;

  bool is_open = false;
  int mode = kLoad;
  std::string folder;
  std::vector<save::SlotEntry> rows;
  int selection = -1;
  int top = 0;
  std::string description;
  std::string message;
  std::string path;
  std::string confirm_text;
  bool prefilled = false;
  bool confirming = false;
  uint32_t last_click_ms = 0;
  int last_click_row = -1;
  int mouse_x = -1, mouse_y = -1;
  bool pressed = false;

 private:
  bool action_enabled() const;
  int mouse_press(int x, int y, uint32_t time);
};


}  // namespace qv7engine
