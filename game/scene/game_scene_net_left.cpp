// Players leaving a network match, in order or removed by the others, as every peer handles
// them at the same frame; and the desync report a peer writes when it went out of sync.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/paths.h"
#include "app/version.h"
#include "engine/save/sync_hash.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/camp_text.h"
#include "game/rules/skirmish_ai.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

// Carries out a departure in the simulation and records a desync for comparison between peers.
// net_house_left notes the house, tells the local player, and then either resigns the house or
// passes it to net_computer_takeover, which rearms the world with an altered copy of the match
// set-up. net_write_desync_dump is separate: it reads the session's desync record and writes a
// saved game and a text report under one base name.
constexpr double kNetLeftSeconds = 10.0;

}  // namespace

void GameScene::net_house_left(int house, bool exited) {
  const int houses = world_.house_count() > 0 ? world_.house_count() : World::kDefaultHouseCount;
  if (house < 0 || house >= houses) return;
  // A house is handled once; a repeated call must not post the message or resign the house again.
  if (std::find(houses_out_.begin(), houses_out_.end(), house) != houses_out_.end()) return;
  houses_out_.push_back(house);
  const std::string name = net_ ? net_->name_of(house) : "Player " + std::to_string(house + 1);

  if (house == local_house_) {
    net_left_ = true;
    SDL_Log("[net] our %s executed at frame %u", exited ? "EXIT" : "REMOVEPLAYER", logic_frame_);
    // The dialog is for a removal the player did not ask for. An ending already set, such as the
    // one for a long absence, keeps its own title and text.
    if (!exited && !net_exit_done_ && !net_ended_) {
      net_ended_ = true;
      net_end_title_ = "Connection lost";
      net_end_text_ = "The other players removed you from the game.";
    }
  } else {
    const std::string templ = exited ? camp::csf_text(install_dir_, "TXT_LEFT_GAME") : std::string();
    const std::string ending = exited ? " has left the game." : " lost connection and was removed.";
    std::string message = name + ending;
    // The translated sentence is used only if it has a place for the name; a removal leaves the
    // template empty and so keeps the English text.
    if (const std::size_t at = templ.find("%s"); at != std::string::npos)
      message = templ.substr(0, at) + name + templ.substr(at + 2);
    net_post(message, kNetLeftSeconds, house_colour(house));
    SDL_Log("[net] house %d %s at frame %u", house, exited ? "left" : "removed", logic_frame_);
  }

  // A house that already has a result or is defeated is not given to the computer; it goes on to
  // resign_house, as does the local house.
  const bool has_result = static_cast<std::size_t>(house) < world_.house_outcome_.size() &&
                          world_.house_outcome_[std::size_t(house)] != 0;
  if (net_ && net_->ai_takeover && house != local_house_ && !has_result && !world_.house_defeated(house)) {
    net_computer_takeover(house, name);
    return;
  }
  world_.resign_house(house);
}

// A computer player takes over the departed house, armed as at the start of a match for that
// house alone; every peer arms the same one at the same frame.
void GameScene::net_computer_takeover(int house, const std::string& name) {
  SkirmishConfig cfg = config_;
  // The flags are cleared in the copy, so computer players already in the match are not armed a
  // second time and config_ stays as it was.
  for (SkirmishSlot& s : cfg.slots) s.computer = false;
  if (static_cast<std::size_t>(house) < cfg.slots.size()) {
    cfg.slots[std::size_t(house)].computer = true;
    cfg.slots[std::size_t(house)].difficulty = 1;
  }
  // The mask has 64 bits, and a shift by 64 or more would be undefined. For house 3 a mask of 0x0F
  // becomes 0x07.
  if (house <= 63) world_.human_mask_ &= ~(std::uint64_t{1} << house);
  const qv7assets::Ini aimd = load_aimd_or_empty(install_dir_);
  arm_skirmish_ai(world_, cfg, building_assets_, rules_, rules_ini_, ai_roster_, aimd, &assets_.map, unit_assets_);
  net_post("The computer takes over " + name + ".", kNetLeftSeconds, house_colour(house));
}

std::string GameScene::net_write_desync_dump() {
  const std::string folder = save_games_dir();
  if (folder.empty() || !net_) return {};
  const qv7::net::LockstepSession& session = net_->game->session();
  const qv7::net::DesyncRecord& d = session.desync();
  // Frame and house are part of the name, so the reports of two peers can lie side by side: frame
  // 1200 at house 2 gives DESYNC_F1200_H2.
  const std::string base =
      folder + "/DESYNC_F" + std::to_string(d.frame) + "_H" + std::to_string(local_house_);
  // Saved first because the report states whether the save succeeded. A report that cannot be
  // opened does not change the returned path.
  const bool saved = save_game(base + ".SAV", "Desync frame " + std::to_string(d.frame));

  std::ofstream out(base + ".TXT", std::ios::binary | std::ios::trunc);
  if (out) {
    out << "QV7 network desync report\n";
    out << "engine " << kVersionText << "\n";
    out << "local house " << local_house_ << " (" << net_->name_of(local_house_) << ")\n";
    out << "out of sync with house " << d.player << " (" << net_->name_of(d.player) << ")\n";
    out << "frame " << d.frame << "  local crc " << d.own_crc << "  remote crc " << d.peer_crc << "\n";
    out << "detected at frame " << logic_frame_ << "  hash every " << net_->hash_every << " frames\n";
    out << "save " << (saved ? base + ".SAV" : std::string("(write failed)")) << "\n";
    out << "session seed " << net_->session_seed << "  map " << net_->map_name << "\n";
    out << "world members (name fnv32):\n";
    for (const auto& [member, hash] : save::world_field_hashes(world_)) out << "  " << member << " " << hash << "\n";
    out << "fed CRCs (frame crc), oldest first:\n";
    const std::uint32_t n = session.frame();
    // At most 256 frames are listed: for n = 1000 they are 745 to 1000. Below 255 the list starts
    // at 0, since the unsigned subtraction would wrap.
    for (std::uint32_t k = n >= 255 ? n - 255 : 0; k <= n; ++k) out << k << " " << session.crc_at(k) << "\n";
  }
  SDL_Log("[net] desync dump %s.SAV / .TXT", base.c_str());
  // A save that failed is not there to be looked at: its path is not handed out.
  return saved ? base + ".SAV" : std::string();
}

}  // namespace qv7engine
