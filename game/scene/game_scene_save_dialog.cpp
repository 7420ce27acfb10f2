// Saving and loading a match from the save/load dialog, with the free-space check before a
// save, and the automatic save when the program goes to the background.
#include <SDL.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/paths.h"
#include "engine/save/save_file.h"
#include "engine/save/save_slots.h"
#include "game/campaign/camp_text.h"
#include "game/scene/defer_game_scene.h"
#include "game/scene/game_scene.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Room left beside the save itself, so that a save never fills the disk to the last byte.
constexpr std::uint64_t kSaveDialogDiskReserve = 2u * 1024u * 1024u;

}  // namespace

// Bytes the user may still write beside `path`; false when the system cannot tell. The
// environment variable QV7_TEST_FREE_BYTES stands for the disk, so that a full one can be tried.
bool save_free_bytes(const std::string& path, std::uint64_t& free_bytes) {
  if (const char* fake = std::getenv("QV7_TEST_FREE_BYTES")) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(fake, &end, 10);
    if (end == fake || *end != '\0' || errno == ERANGE) return false;
    free_bytes = v;
    return true;
  }
  const std::size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct statvfs fs{};
  if (statvfs(dir.c_str(), &fs) != 0) return false;
  free_bytes = static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize);
  return true;
}

void GameScene::dialog_result(int result) {
  switch (result) {
    case SaveLoadDialog::kClosed:
      open_ingame_menu();
      break;
    case SaveLoadDialog::kLoadChosen:
      load_from_dialog();
      break;
    case SaveLoadDialog::kSaveChosen:
      save_from_dialog();
      break;
    default:
      break;
  }
}

void GameScene::load_from_dialog() {
  save::Bytes bytes;
  save::SaveFile file;
  if (save::read_file_bytes(save_dialog_.path, bytes) && save::decode_save(bytes, file, false) &&
      file.version == save::kSaveVersion && file.sections.contains(save::kTagWorld) &&
      file.sections.contains(save::kTagConfig)) {
    next_scene_ = defer_load_scene(no_audio_, std::move(file));
    return;
  }
  save_dialog_.open(SaveLoadDialog::kLoad, "");
  save_dialog_.message = "COULD NOT LOAD THAT SAVED GAME";
}

void GameScene::save_from_dialog() {
  const std::string path = save_dialog_.path;
  const std::string description = save_dialog_.description;
  const std::uint64_t needed = state_bytes().size();
  std::uint64_t free_bytes = 0;
  if (save_free_bytes(path, free_bytes) && free_bytes < needed + kSaveDialogDiskReserve) {
    save_dialog_.open(SaveLoadDialog::kSave, description);
    save_dialog_.message = "NOT ENOUGH DISK SPACE";
    pres_log(static_cast<long>(logic_frame_), "save refused: disk full");
    return;
  }
  ++save_indicators_;
  pres_log(static_cast<long>(logic_frame_), "saving indicator");
  if (save_game(path, description)) {
    saved_message_ = camp::csf_text(install_dir_, "TXT_GAME_WAS_SAVED");
    post_message(saved_message_);
    return;
  }
  save_dialog_.open(SaveLoadDialog::kSave, description);
  save_dialog_.message = "ERROR SAVING GAME";
}

// Going to the background may end the program: an undecided match is saved on the way.
void GameScene::autosave_on_background() {
  const std::string dir = save_games_dir();
  if (dir.empty() || match_result_ != 0) return;
  const std::string path = dir + "/AUTOSAVE.SAV";
  const std::uint32_t start = SDL_GetTicks();
  const bool ok = save_game(path, "AUTOSAVE");
  if (ok) autosaved_ = true;
  SDL_Log("[lifecycle] background: paused, autosave %s (%u ms) -> %s", ok ? "ok" : "FAILED",
          static_cast<unsigned>(SDL_GetTicks() - start), path.c_str());
}

}  // namespace qv7engine
