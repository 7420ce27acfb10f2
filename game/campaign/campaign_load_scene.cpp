/*
 * Shows a mission's loading screen, then steps through its movies and build until the game scene
 * takes over. The constructor gathers texts, movie names and picture, while input, elapsed time or
 * the environment raises the start flag. That flag is acted on in next(), which returns null to
 * stay on this screen and otherwise returns the scene to follow. Copies of the screen carry its
 * state across the movies and into the loading frame, so the bar carries on from where the wait
 * left it. The factory functions at the end turn a battle or a map name into the configuration
 * this screen needs.
 */
#include "game/campaign/campaign_load_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "app/deferred_scene.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/quit_after_load.h"
#include "assets/ini.h"
#include "assets/ini_text.h"
#include "assets/mix.h"
#include "engine/scenario/scenario_basic.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_text.h"
#include "game/campaign/campaign_checkpoint_value.h"
#include "game/frontend/front_end.h"
#include "game/movies/movie_scene.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "render/hud_font.h"
#include "render/hud_text.h"
#include "render/shp_blit.h"

namespace qv7engine {

namespace {

constexpr const char* kCampaignMainArchive = "qv7.mix";
constexpr int kLoadCanvasW = 1280;
constexpr int kLoadCanvasH = 720;
// The frame of reference without a picture: a 960 by 720 column in the middle, at scale 1.2.
constexpr int kLoadNoArtX = 160;
constexpr double kLoadNoArtScale = 1.2;
constexpr int kLoadNoArtW = 960;
// Width of a character when no HUD font is loaded.
constexpr int kLoadFallbackCharW = 6;
// The HUD font's height when none is loaded: the block font's line pitch plus its skipped rows.
constexpr int kLoadFallbackFontH = kHudFallbackPitch + kHudSkipRows;
// Centred on the canvas: 560 + 80 = 640 and 300 + 60 = 360. handle() takes a click at any
// position, so this only gives a probe somewhere to click.
constexpr SDL_Rect kLoadStartTarget{560, 300, 160, 120};

std::string campaign_load_upper(std::string text) {
  for (char& c : text) c = qv7assets::ascii_upper(c);
  return text;
}

// Ignores case, so the "Vuv" set for a command-line mission matches as well.
bool campaign_load_second_side(const std::string& side) { return campaign_load_upper(side) == "VUV"; }

int campaign_load_text_width(const std::string& text) {
  if (g_hud_font != nullptr) return g_hud_font->text_width(text);
  return kLoadFallbackCharW * static_cast<int>(text.size());
}

int campaign_load_font_height() { return g_hud_font != nullptr ? g_hud_font->cell_height() : kLoadFallbackFontH; }

// Counts line breaks plus one, so "a\nb" is 2 and a trailing break adds an empty line; empty text
// takes no room at all.
int campaign_load_lines(const std::string& text) {
  if (text.empty()) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A decimal number with an optional sign at the start of the text; 0 when there is none.
bool campaign_load_autostart() {
  // Unset, "0" and text without a leading number all mean no; "1" or any other non-zero number
  // starts at once.
  const char* value = std::getenv("QV7_CAMP_AUTOSTART");
  return value != nullptr && std::strtol(value, nullptr, 10) != 0;
}

}  // namespace

CampaignLoadScene::CampaignLoadScene(bool no_audio, SkirmishConfig config)
    : no_audio_(no_audio), config_(std::move(config)), data_dir_(with_trailing_slash(env_install_dir())) {
  // A failed read does not stop the mission from being started. Whatever was read before the
  // failure is kept, and has_art_ stays false because it is set last.
  try {
    read_mission();
  } catch (const std::exception& e) {
    SDL_Log("[campaign] loading screen art unavailable (%s)", e.what());
  }
  if (campaign_load_autostart()) start_ = true;
}

CampaignLoadScene::~CampaignLoadScene() = default;

// Reads the texts before the picture, because a missing picture or palette returns early and the
// texts must be in place by then.
void CampaignLoadScene::read_mission() {
  const qv7assets::MixFile main_mix = qv7assets::MixFile::open_path(data_dir_ + kCampaignMainArchive);
  hud_font_load(main_mix);
  const MissionInfo mission = camp::load_tables(main_mix).mission(config_.campaign_map);
  // Has its own handler so that an unreadable map costs only the movies; the texts and picture
  // below are still read.
  try {
    const ScenarioBasic basic = parse_scenario_basic(camp::load_map_ini(data_dir_, config_.campaign_map));
    for (const std::string* movie : {&basic.intro, &basic.brief})
      if (!movie->empty()) movies_.push_back(*movie);
  } catch (const std::exception&) {
    // A map that cannot be read has no movies to play; its own failure shows when it is built.
  }
  // A mission without a name entry shows its map file name as the title.
  title_ = mission.ui_name.empty() ? config_.campaign_map : camp::csf_text(data_dir_, mission.ui_name);
  if (!mission.load_briefing.empty()) briefing_ = camp::csf_text(data_dir_, mission.load_briefing);
  if (!mission.load_message.empty()) message_ = camp::csf_text(data_dir_, mission.load_message);

  const qv7assets::MixFile load_mix = main_mix.open_nested("load.mix");
  std::string picture = mission.background_800;
  for (char& c : picture) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const qv7assets::MixEntry* art = load_mix.find(picture);
  if (art == nullptr) return;
  art_ = qv7assets::ShpFile::load(load_mix.read(*art));
  const qv7assets::MixEntry* pal =
      load_mix.find(campaign_load_second_side(config_.campaign_side) ? "ldscrns.pal" : "ldscrna.pal");
  if (pal == nullptr) return;
  palette_ = qv7assets::Palette::load(load_mix.read(*pal));
  // A picture of no size has no scale to draw it at.
  has_art_ = art_.frame_count() > 0 && art_.width() > 0 && art_.height() > 0;
}

// Escape is ignored once loading has begun, while before that it wins over a start, since next()
// looks at back_ first. Mouse button 1 is the only button that does not start.
void CampaignLoadScene::handle(const InputEvent& ev) {
  if (ev.kind == kEvKey && ev.key == kKeyEscape) {
    if (!loading_) back_ = true;
  } else if (ev.kind == kEvKey && ev.key == kKeyEnter) {
    start_ = true;
  } else if (ev.kind == kEvMouseDown && ev.button != 1) {
    start_ = true;
  }
}

void CampaignLoadScene::update(double dt) {
  elapsed_ += dt;
  if (elapsed_ >= kWaitSeconds) start_ = true;
}

void CampaignLoadScene::render(Platform& platform, TextureCache& cache) {
  // The bar grows with the wait, 0.75 seconds giving 0.075. Once loading is set it is held at the
  // full share even after an early start, to meet the build's first value.
  const double bar = loading_ ? kWaitShare : kWaitShare * std::min(elapsed_ / kWaitSeconds, 1.0);
  draw_screen(platform.renderer(), cache, bar);
}

// The stages run in a fixed order over several calls: back to the menu, movies, one pass with the
// bar held, then the build. Each stage sets its own flag, so it is not repeated.
std::unique_ptr<Scene> CampaignLoadScene::next() {
  if (back_) {
    back_ = false;
    campaign_checkpoint_clear();
    std::unique_ptr<Scene> menu = make_main_menu_scene(no_audio_);
    // With no menu to return to, the scene asks to quit and returns null.
    if (!menu) quit_ = true;
    return menu;
  }
  if (!start_) return nullptr;
  if (!movies_done_) {
    // Set before the copy is made, so the scene that comes back after the movies does not play
    // them again.
    movies_done_ = true;
    if (any_movie(movies_)) {
      auto started = std::make_shared<CampaignLoadScene>(*this);
      started->start_ = true;
      return std::make_unique<MovieScene>(movies_, [started] { return std::make_unique<CampaignLoadScene>(*started); });
    }
  }
  if (!loading_) {
    // This pass only marks loading and leaves start_ set, so the screen can be drawn with the
    // wait's full share before the next call begins the build.
    loading_ = true;
    return nullptr;
  }
  start_ = false;
  // The loading frame draws from this shared copy, and the build captures its settings by value,
  // so neither depends on this scene staying alive.
  auto shown = std::make_shared<CampaignLoadScene>(*this);
  return defer_scene(
      "LOADING",
      [no_audio = no_audio_, config = config_]() -> std::unique_ptr<Scene> {
        // The logical size is switched to the game's before the scene is constructed.
        game_logical_size(GameScene::kWinW, GameScene::kWinH);
        auto mission = std::make_unique<GameScene>(no_audio, config);
        // An automated run that started here ends by itself once the mission is up.
        arm_quit_after_load();
        return mission;
      },
      [shown](SDL_Renderer* r, TextureCache& cache, float f) {
        // Maps build progress onto the rest of the bar: 0 gives 0.15, 0.5 gives 0.575 and 1 gives
        // 1.
        shown->draw_screen(r, cache, kWaitShare + (1.0 - kWaitShare) * f);
      });
}

void CampaignLoadScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "campaign-load";
  probe.texts["map"] = config_.campaign_map;
  probe.texts["side"] = config_.campaign_side;
  probe.nums["difficulty"] = config_.campaign_difficulty;
  probe.targets["start"] = {kLoadStartTarget.x, kLoadStartTarget.y, kLoadStartTarget.w, kLoadStartTarget.h};
}

void CampaignLoadScene::draw_screen(SDL_Renderer* r, TextureCache& cache, double bar) const {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  int x0 = kLoadNoArtX, y0 = 0, H = kLoadCanvasH;
  double c = kLoadNoArtScale, W = kLoadNoArtW;
  if (has_art_) {
    // The smaller ratio fits the whole picture without distortion. An 800 by 600 picture gets
    // min(1.6, 1.2) = 1.2, which makes it 960 by 720 at x 160, the same frame as without a
    // picture.
    c = std::min(double(kLoadCanvasW) / art_.width(), double(kLoadCanvasH) / art_.height());
    W = art_.width() * c;
    H = int(art_.height() * c);
    x0 = (kLoadCanvasW - int(W)) / 2;
    y0 = (kLoadCanvasH - H) / 2;
    const qv7assets::ShpFrame& f = art_.frame_info(0);
    // The map name is part of the cache key, so missions with different pictures do not share a
    // texture.
    if (SDL_Texture* t = shp_frame_tex(cache, "camp-ls:" + config_.campaign_map, art_, 0, palette_)) {
      const SDL_Rect dst{x0 + int(f.x * c), y0 + int(f.y * c), int(f.width * c), int(f.height * c)};
      SDL_RenderCopy(r, t, nullptr, &dst);
    }
  }
  const SDL_Color side = campaign_load_second_side(config_.campaign_side) ? kHudAccentSide2 : kHudAccentSide1;
  const int x = x0 + int(24 * c);
  // wrap_hud measures at scale 1 but the text is drawn at 1.5, hence the division: at c = 1.2 the
  // limit is 448, which covers 672 pixels on screen.
  const int wrap = int(560 * c / 1.5);
  int y = y0 + int(20 * c);
  const int h = campaign_load_font_height();
  hud_text(r, cache, title_, x, y, side, kHudAlignLeft, false, 2.0);
  y += 2 * h + 2;
  if (!briefing_.empty()) {
    const std::string lines = wrap_hud(briefing_, wrap);
    hud_text(r, cache, lines, x, y, side, kHudAlignLeft, false, 1.5);
    // Moves down by the wrapped line count, not the original one: 3 lines with a font height of 16
    // give (3 * 13 + 19) * 1.5 = 87. Without a briefing the message moves up into its place.
    y += int((campaign_load_lines(lines) * (h - 3) + 19) * 1.5);
  }
  if (!message_.empty()) hud_text(r, cache, wrap_hud(message_, wrap), x, y, side, kHudAlignLeft, false, 1.5);

  // Half the frame wide and centred in it. At c = 1.2 and W = 960 the box is 480 by 9 at (400,
  // 699).
  const SDL_Rect box{x0 + int(0.25 * W), y0 + H - int(18 * c), int(0.5 * W), int(8 * c)};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 175);
  SDL_RenderFillRect(r, &box);
  // Inset by one pixel for the outline drawn last; at a bar of 0.15 a 480-pixel box is filled for
  // int(478 * 0.15) = 71 pixels.
  const SDL_Rect fill{box.x + 1, box.y + 1, int((box.w - 2) * bar), box.h - 2};
  SDL_SetRenderDrawColor(r, side.r, side.g, side.b, 255);
  SDL_RenderFillRect(r, &fill);
  SDL_RenderDrawRect(r, &box);
}

// Builds lines greedily from whole words. Runs of spaces shrink to one, line breaks in the text
// are kept, and a word wider than the limit stays unsplit on a line of its own.
std::string CampaignLoadScene::wrap_hud(const std::string& text, int width) {
  std::string out, line, word;
  const auto end_word = [&] {
    // Consecutive spaces and breaks arrive here with no word, and returning keeps them from adding
    // a stray space.
    if (word.empty()) return;
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && campaign_load_text_width(candidate) > width) {
      out += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
  };
  for (const char ch : text) {
    if (ch == ' ') {
      end_word();
    } else if (ch == '\n') {
      end_word();
      out += line + "\n";
      line.clear();
    } else {
      word += ch;
    }
  }
  // The last word has no separator after it, so it is placed here before the unfinished line is
  // returned.
  end_word();
  return out + line;
}

std::unique_ptr<Scene> make_campaign_start_scene(bool no_audio, const std::string& battle, const std::string& side,
                                                 int difficulty) {
  std::string map = battle == "SOV1" ? "SOV01t.MAP" : "ALL01t.MAP";
  try {
    const qv7assets::MixFile main_mix =
        qv7assets::MixFile::open_path(with_trailing_slash(env_install_dir()) + kCampaignMainArchive);
    const CampaignTables tables = camp::load_tables(main_mix);
    // A battle found in the tables replaces the default map; an unknown battle keeps it, just as
    // unreadable tables do.
    if (const BattleEntry* entry = tables.battle(battle)) map = entry->scenario;
  } catch (const std::exception&) {
    // Without the tables the side's first map stands.
  }
  SkirmishConfig config;
  config.campaign_map = map;
  config.campaign_side = side;
  config.campaign_difficulty = difficulty;
  return std::make_unique<CampaignLoadScene>(no_audio, std::move(config));
}

std::unique_ptr<Scene> make_command_line_campaign_scene(bool no_audio, const std::string& map) {
  SkirmishConfig config;
  // Upper-cased before the prefix test, so "sov03t.map" also selects the second side.
  config.campaign_map = campaign_load_upper(map);
  config.campaign_side = config.campaign_map.rfind("SOV", 0) == 0 ? "Vuv" : "DIZ";
  config.campaign_difficulty = 1;
  return std::make_unique<CampaignLoadScene>(no_audio, std::move(config));
}

}  // namespace qv7engine
