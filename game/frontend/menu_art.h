// The front end's art: menu screens, side-column pieces, buttons, dialog panels, PCX pictures,
// palettes, the classic font and the menu's own audio. A MenuArtStore owns what loaded; its
// MenuArt is the view the shell pages read, with null pointers for what did not load.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "assets/bink.h"
#include "assets/bink_video.h"
#include "assets/fnt.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "assets/pcx.h"
#include "assets/shp.h"
#include "game/movies/bink_async.h"

namespace qv7engine {

struct AudioSystem;

inline constexpr int kMenuFlagCount = 11;
// The side flag pictures, in the order of the lobby's countries, then random and observer.
inline constexpr std::array<const char*, kMenuFlagCount> kFlags = {
    "usai.pcx", "japi.pcx", "frai.pcx", "geri.pcx", "gbri.pcx", "djbi.pcx",
    "arbi.pcx", "lati.pcx", "rusi.pcx", "rani.pcx", "obsi.pcx"};

struct MenuArt {
  const qv7assets::ShpFile* bg = nullptr;
  const qv7assets::ShpFile* btn = nullptr;
  const qv7assets::ShpFile* dlg = nullptr;
  const qv7assets::Palette* pal = nullptr;
  const qv7assets::Palette* uibkgd_pal = nullptr;
  const qv7assets::PcxImage* logo = nullptr;
  const qv7assets::PcxImage* title = nullptr;
  const qv7assets::Font* font = nullptr;
  const qv7assets::Palette* label_pal = nullptr;
  AudioSystem* audio = nullptr;
  const qv7assets::ShpFile* bg_s = nullptr;
  const qv7assets::ShpFile* lwscrn = nullptr;
  const qv7assets::ShpFile* sdtp = nullptr;
  const qv7assets::ShpFile* sdbtm = nullptr;
  const qv7assets::ShpFile* sdbtnbkgd = nullptr;
  const qv7assets::ShpFile* sdbtnanm = nullptr;
  const qv7assets::ShpFile* sdwrnanm = nullptr;
  qv7assets::Palette shell_pal, shell2_pal, sdbtnanm_pal, mainbttn_pal;
  bool shell_pal_ok = false, shell2_pal_ok = false, sdbtnanm_pal_ok = false, mainbttn_pal_ok = false;
  // The background movie; empty while the menu has none.
  qv7assets::BinkVideoDecoder* bink_decoder = nullptr;
  BinkAsync* bink_async = nullptr;
  int bink_frames = 0, bink_width = 0, bink_height = 0;
  const qv7assets::PcxImage* trakgrip = nullptr;
  const qv7assets::PcxImage* trofl = nullptr;
  const qv7assets::PcxImage* trofm = nullptr;
  const qv7assets::PcxImage* trofr = nullptr;
  const qv7assets::PcxImage* cue_i = nullptr;
  const qv7assets::PcxImage* cce_i = nullptr;
  std::array<const qv7assets::PcxImage*, kMenuFlagCount> flag_images{};
  const qv7assets::Palette* yellow_pal = nullptr;
  const qv7assets::Palette* red_pal = nullptr;
  const qv7assets::ShpFile* pudlgbga = nullptr;
  const qv7assets::ShpFile* pudlgbgs = nullptr;
  const qv7assets::Palette* dialog_pal = nullptr;
  const qv7assets::ShpFile* fsbkgdsm = nullptr;
  const qv7assets::Palette* fsscrn_pal = nullptr;
  bool ok = false;       // bg and pal both present
  bool font_ok = false;  // font present

  // The normal look is drawn when the art has its shell palette or its archive palette.
  bool drawable() const { return shell_pal_ok || pal != nullptr; }
};

struct MenuArtStore {
  MenuArtStore();
  ~MenuArtStore();
  MenuArtStore(const MenuArtStore&) = delete;
  MenuArtStore& operator=(const MenuArtStore&) = delete;

  std::unique_ptr<qv7assets::ShpFile> bg, btn, dlg, bg_s, lwscrn, sdtp, sdbtm, sdbtnbkgd, sdbtnanm, sdwrnanm;
  qv7assets::Palette shell_pal, mainbttn_pal, shell2_pal, sdbtnanm_pal;
  bool shell_pal_ok = false, mainbttn_pal_ok = false, shell2_pal_ok = false, sdbtnanm_pal_ok = false;
  std::unique_ptr<qv7assets::Palette> pal, uibkgd_pal;
  std::unique_ptr<qv7assets::PcxImage> logo, title, trakgrip, trofl, trofm, trofr, cue_i, cce_i;
  std::array<std::unique_ptr<qv7assets::PcxImage>, kMenuFlagCount> flag_images;
  std::unique_ptr<qv7assets::ShpFile> pudlgbga, pudlgbgs, fsbkgdsm;
  std::unique_ptr<qv7assets::Palette> fsscrn_pal, dialog_pal;
  std::unique_ptr<qv7assets::Font> font;
  qv7assets::Palette label_pal, yellow_pal, red_pal;
  std::unique_ptr<AudioSystem> audio;
  // The background movie and its worker; the worker goes first, before the decoder it reads.
  std::unique_ptr<qv7assets::BinkFile> bink_file;
  std::unique_ptr<qv7assets::BinkVideoDecoder> bink_decoder;
  std::unique_ptr<BinkAsync> bink_async;
  MenuArt art;
};

// The movie scenes' sound: the audio of the last menu art loaded (null when that ran silent).
extern AudioSystem* g_movie_audio;

// Loads the front end's art from the game folder `folder` (a path prefix ending in a separator)
// into an empty store, and the menu audio unless `no_audio`. Never throws: what is missing or
// damaged is logged and left empty.
void load_menu_art(const std::string& folder, bool no_audio, MenuArtStore& store);

// One sprite or picture of an archive; null (with a "[menu-art] " log line) when missing or damaged.
std::unique_ptr<qv7assets::ShpFile> load_menu_shp(const qv7assets::MixFile& archive, std::string_view name);
std::unique_ptr<qv7assets::PcxImage> load_menu_pcx(const qv7assets::MixFile& archive, std::string_view name);

// The three text palettes built in code: entry i from v = min(40 + 55 i, 255), entry 0 clear.
qv7assets::Palette menu_label_palette();
qv7assets::Palette menu_yellow_palette();
qv7assets::Palette menu_red_palette();

}  // namespace qv7engine
