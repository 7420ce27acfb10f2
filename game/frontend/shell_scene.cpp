// The shell's pages, their buttons, navigation and the per-frame update.
#include "game/frontend/shell_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/paths.h"
#include "app/settings.h"
#include "game/frontend/about_scene.h"
#include "game/frontend/credits_scene.h"
#include "game/frontend/front_end.h"
#include "game/skirmish/skirmish_setup_scene.h"
#include "game/frontend/mp_lan_scene.h"
#include "game/frontend/mp_online_scene.h"
#include "game/frontend/menu_art.h"
#include "game/movies/bink_async.h"
#include "game/movies/movie_file.h"
#include "game/movies/movies_page.h"
#include "game/presentation/audio_system.h"
#include "game/scene/defer_game_scene.h"
#include "render/pres_log.h"

namespace qv7engine {

// Routes input for one shell page and moves between pages, each page being a new ShellScene.
// handle() offers an event to an open dialog first, then to the page's own controls, then to the
// button column, where press() acts on it. A new scene goes straight into next_scene_, or waits in
// leaving_to_ while update() runs the leave time; next() then hands it over. leave_time_ doubles
// as the state: below zero means the page is staying. This frame number is static because the
// scene objects are replaced while the background movie must go on from the same place.
int ShellScene::g_menu_bink_frame = -1;

namespace {

enum class MoviesAnswer { unknown, no, yes };
// Remembers the folder search for the rest of the process; unknown makes movies_supplied search
// again.
MoviesAnswer g_movies_answer = MoviesAnswer::unknown;

bool shell_folder_has_bik(const std::string& dir) {
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder count as having no movies instead
  // of throwing.
  if (!std::filesystem::is_directory(dir, ec)) return false;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string n = movie_lower(it->path().filename().string());
    // The length test rejects a file named just ".bik".
    if (n.size() > 4 && n.ends_with(".bik")) return true;
  }
  return false;
}

bool shell_folder_has_movie_archive(const std::string& dir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string n = movie_lower(it->path().filename().string());
    // The size is read before ec is tested, and that order matters: on failure file_size returns
    // the largest value, which would pass the 64-byte test by itself.
    if (movie_archive_name(n) && it->file_size(ec) >= 64 && !ec)
      return true;
  }
  return false;
}

ShellPageButton shell_button(int slot_y, const char* label, bool enabled, int action, int page = 0) {
  return ShellPageButton{kShellButtonX, slot_y, kShellButtonW, kShellButtonH, label, enabled, action, page};
}

}  // namespace

const char* shell_page_title(ShellPage page) {
  switch (page) {
    case kPageSingle: return "Single Player";
    case kPageMovies: return "Movies & Credits";
    case kPageOptions: return "Options";
    case kPageCampaign: return "Campaign";
    default: return "Main Menu";
  }
}

// Slots are 42 apart from y = 199, so the sixth is at 199 + 5 * 42 = 409. press_back finds a
// page's way back by that last position and by kActPage, so a Back button must keep both. Disabled
// buttons still carry an action, but handle() and press_back skip them. An unknown page gets no
// buttons.
std::vector<ShellPageButton> shell_page_layout(ShellPage page, bool movies) {
  switch (page) {
    case kPageMain:
      return {shell_button(199, "Single Player", true, kActPage, kPageSingle),
              shell_button(241, "Internet", true, kActInternet),
              shell_button(283, "Network", true, kActNetwork),
              shell_button(325, "Movies & Credits", true, kActPage, kPageMovies),
              shell_button(367, "Options", true, kActPage, kPageOptions),
              shell_button(409, "Exit Game", true, kActExit)};
    case kPageSingle:
      return {shell_button(199, "New Campaign", true, kActPage, kPageCampaign),
              shell_button(241, "Load Saved Game", true, kActLoadGame),
              shell_button(283, "Skirmish", true, kActSkirmish),
              shell_button(409, "Main Menu", true, kActPage, kPageMain)};
    case kPageMovies:
      return {shell_button(199, "Sneak Peeks", false, kActPage, kPageMain),
              shell_button(241, "Play Movies", movies, kActMovies),
              shell_button(283, "View Credits", true, kActCredits),
              shell_button(409, "Main Menu", true, kActPage, kPageMain)};
    case kPageOptions:
      return {shell_button(199, "Keyboard", true, kActKeyboard),
              shell_button(241, "Network", false, kActPage, kPageMain),
              shell_button(325, "About", true, kActAbout),
              shell_button(409, "Main Menu", true, kActPage, kPageMain)};
    case kPageCampaign:
      return {shell_button(199, "Load", true, kActStartCampaign),
              shell_button(409, "Back", true, kActPage, kPageSingle)};
    default: return {};
  }
}

bool movies_supplied() {
  if (g_movies_answer != MoviesAnswer::unknown) return g_movies_answer == MoviesAnswer::yes;
  // The same folders, in the same order, as the movie lookup searches.
  const std::vector<std::string> candidates = movie_folders();
  const std::string game = env_install_dir();
  bool yes = false;
  for (const std::string& dir : candidates)
    if (!yes && shell_folder_has_bik(dir)) yes = true;
  // Archives are looked for only in the install folder, and only when no loose movie file turned
  // up.
  if (!yes) yes = shell_folder_has_movie_archive(game);
  g_movies_answer = yes ? MoviesAnswer::yes : MoviesAnswer::no;
  return yes;
}

void movies_supplied_reset() { g_movies_answer = MoviesAnswer::unknown; }

// Fills in only the state its own page needs. The rules and the art are kept as references, so
// both must outlive the scene.
ShellScene::ShellScene(const qv7assets::Rules& rules, bool no_audio, const MenuArt& art, ShellPage page)
    : rules_(rules), no_audio_(no_audio), art_(art), page_(page) {
  if (page_ == kPageOptions) options_ = OptionsPageState::from_settings(g_user_settings);
  if (page_ == kPageCampaign) campaign_build();
}

ShellScene::~ShellScene() {
  // The scene owns this texture and must go before the renderer does, since SDL frees a renderer's
  // textures along with it.
  if (movie_texture_) SDL_DestroyTexture(movie_texture_);
}

std::vector<ShellPageButton> ShellScene::layout() const {
  // The page test comes first so that the disk search runs only for the Movies page.
  return shell_page_layout(page_, page_ == kPageMovies && movies_supplied());
}

// Code here reaches through art_.audio->mixer only after this returns true.
bool ShellScene::audio_ready() const { return !no_audio_ && art_.audio && art_.audio->mixer; }

void ShellScene::play_click() const {
  if (audio_ready()) art_.audio->mixer->play("menu:click", 0.0);
}

void ShellScene::ask_exit() {
  // The order of the answers matters: handle() quits on answer 0, which is OK.
  confirm_.ask(gf_csf("GUI:ExitAreYouSure", "Are you sure you want to exit Veldrane 2?"),
               {gf_csf("GUI:OK", "OK"), gf_csf("GUI:Cancel", "Cancel")});
  confirm_.pressed = false;
}

// Copies the page's edits into the shared settings and writes them to disk; without settings they
// are dropped. Page buttons also reapply the audio settings, while the About button does not.
void ShellScene::commit_options(bool apply_audio) {
  if (!g_user_settings) return;
  options_.commit(*g_user_settings);
  save_user_settings(*g_user_settings);
  if (apply_audio && audio_ready()) apply_audio_settings(*art_.audio->mixer, *g_user_settings);
}

void ShellScene::change_page(ShellPage to) {
  auto scene = std::make_unique<ShellScene>(rules_, no_audio_, art_, to);
  // With the play log on and no leave band asked for, the new page is ready at once, with no 0.45
  // second wait.
  if (g_pres_play_log && !g_play_leave_band) {
    next_scene_ = std::move(scene);
    return;
  }
  leaving_to_ = std::move(scene);
  // Zero starts the leave clock, and from then on handle() ignores input.
  leave_time_ = 0.0;
}

void ShellScene::press(const ShellPageButton& b) {
  play_click();
  switch (b.action) {
    case kActPage:
      // The edits live in this scene's options_, so they must be saved before another page
      // replaces it.
      if (page_ == kPageOptions) commit_options(true);
      change_page(b.page);
      break;
    case kActSkirmish: next_scene_ = make_skirmish_setup_scene(rules_, no_audio_, art_); break;
    case kActExit: ask_exit(); break;
    case kActLoadGame: dialog_.open(SaveLoadDialog::kLoad, ""); break;
    case kActKeyboard: keyboard_.open_page(); break;
    case kActStartCampaign:
      // campaign_start indexes its table unchecked, so the range is tested here. Saving first puts
      // the slider's difficulty on disk before the page goes.
      if (campaign_list_.selected >= 0 && campaign_list_.selected < 3) {
        if (g_user_settings) save_user_settings(*g_user_settings);
        campaign_start(campaign_list_.selected);
      }
      break;
    case kActCredits: next_scene_ = std::make_unique<CreditsScene>(rules_, no_audio_, art_, false); break;
    case kActMovies: {
      auto movies = std::make_unique<MoviesPageScene>(rules_, no_audio_, art_);
      movies->build();
      next_scene_ = std::move(movies);
      break;
    }
    case kActAbout:
      commit_options(false);
      next_scene_ = std::make_unique<AboutScene>(rules_, no_audio_, art_);
      break;
    case kActNetwork: next_scene_ = std::make_unique<MpLanScene>(rules_, no_audio_, art_); break;
    case kActInternet: next_scene_ = std::make_unique<MpOnlineScene>(rules_, no_audio_, art_); break;
    default: break;
  }
}

// Imitates a press at the centre of the Back button, so Escape gives the same click, commit and
// page change as the mouse. The event passes through options_handle first, so an open window-size
// list takes it and closes instead.
void ShellScene::press_back() {
  for (const ShellPageButton& b : layout()) {
    if (!b.enabled || b.y != kShellBackY || b.action != kActPage) continue;
    const SDL_Rect d = xf().hit(b.x, b.y, b.w, b.h);
    InputEvent click;
    click.kind = kEvMouseDown;
    click.x = d.x + d.w / 2;
    click.y = d.y + d.h / 2;
    handle(click);
    return;
  }
}

void ShellScene::handle(const InputEvent& ev) {
  if (leave_time_ >= 0.0) return;
  const bool mouse = ev.kind == kEvMouseDown || ev.kind == kEvMouseUp || ev.kind == kEvMouseMove;
  if (mouse) {
    // Stored before the dialogs get the event, so the hover position stays current while one is
    // open.
    mouse_x_ = ev.x;
    mouse_y_ = ev.y;
    if (ev.button == 0 && ev.kind == kEvMouseDown) pressed_ = true;
    if (ev.button == 0 && ev.kind == kEvMouseUp) pressed_ = false;
  }
  // The exit question, the keyboard page and the load dialog each take all input while open, in
  // this order, so nothing beneath them reacts.
  if (confirm_.open) {
    if (confirm_.handle(ev) == 0) quit_ = true;
    return;
  }
  if (keyboard_.open) {
    keyboard_.handle(ev);
    return;
  }
  if (dialog_.is_open) {
    if (dialog_.handle(ev) == SaveLoadDialog::kLoadChosen) load_chosen_save();
    return;
  }
  if (ev.kind == kEvKey && ev.key == kKeyEscape) {
    if (page_ != kPageMain) {
      press_back();
    } else if (ev.back_key) {
      ask_exit();
    }
    return;
  }
  // A false return means the page did not use the event, and it goes on to the buttons.
  if (mouse && page_ == kPageOptions && options_handle(ev)) return;
  if (mouse && page_ == kPageCampaign && campaign_handle(ev)) return;
  if (ev.kind != kEvMouseDown || ev.button != 0) return;
  for (const ShellPageButton& b : layout()) {
    if (b.enabled && point_in(xf().hit(b.x, b.y, b.w, b.h), ev.x, ev.y)) {
      press(b);
      return;
    }
  }
}

void ShellScene::update(double dt) {
  anim_time_ += dt;
  enter_time_ += dt;
  if (leave_time_ >= 0.0) {
    leave_time_ += dt;
    // With steps of 0.1 s the handover comes on the fifth update, at 0.5. Testing leaving_to_
    // keeps later updates from overwriting next_scene_ with the emptied pointer.
    if (leave_time_ >= kShellLeaveSeconds && leaving_to_) next_scene_ = std::move(leaving_to_);
  }
  // The Options page leaves the movie still; the shared frame lets the next page pick up where it
  // stopped.
  if (page_ != kPageOptions && art_.bink_async && art_.bink_frames > 0) update_movie(dt);
  if (audio_ready()) {
    Mixer& mixer = *art_.audio->mixer;
    // The background sound starts again only once no voice is active, so a click still playing
    // holds it back.
    if (mixer.active_voices() == 0) mixer.play("menu:grinder", 0.0);
    art_.audio->output.pump(mixer);
  }
}

void ShellScene::load_chosen_save() {
  std::vector<uint8_t> bytes;
  save::SaveFile file;
  // The file must be readable, decode, have the current version and hold both sections before a
  // load begins. Any failure reopens the dialog with a message.
  if (save::read_file_bytes(dialog_.path, bytes) && save::decode_save(bytes, file, false) &&
      file.version == save::kSaveVersion && file.sections.count(save::kTagWorld) &&
      file.sections.count(save::kTagConfig)) {
    next_scene_ = defer_load_scene(no_audio_, file);
    return;
  }
  dialog_.open(SaveLoadDialog::kLoad, "");
  dialog_.message = "COULD NOT LOAD THAT SAVED GAME";
}

void ShellScene::update_movie(double dt) {
  BinkAsync& movie = *art_.bink_async;
  movie.blocking = g_pres_play_log;
  const int frames = art_.bink_frames;
  if (!movie_started_) {
    int f = g_menu_bink_frame;
    // The first call only requests a frame. The shared value starts at -1 and is replaced by 0
    // when it does not fit this movie.
    if (f < 0 || f >= frames) f = 0;
    movie_frame_ = g_menu_bink_frame = f;
    movie_started_ = true;
    movie.want(f);
    return;
  }
  // Time is not added while the window is inactive, so the movie resumes without a jump. Play-log
  // runs ignore focus.
  if (!g_pres_play_log && !window_active()) return;
  movie_time_ += dt;
  if (movie_time_ < 1.0 / 15) return;
  // Catches up at 15 frames a second and keeps the remainder. A step of 0.25 s moves three frames
  // and leaves about 0.05; in a 100-frame movie, frame 98 goes to 1. Only the final frame is
  // requested. frames must be above zero, which update() checks.
  while (movie_time_ >= 1.0 / 15) {
    movie_time_ -= 1.0 / 15;
    movie_frame_ = (movie_frame_ + 1) % frames;
  }
  g_menu_bink_frame = movie_frame_;
  movie.want(movie_frame_);
}

bool ShellScene::window_active() {
  // SDL returns null when none of the program's windows has the focus, which counts as inactive.
  SDL_Window* w = SDL_GetKeyboardFocus();
  return w && !(SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED);
}

// Moving gives the caller ownership and leaves null behind, so a scene is handed over once.
std::unique_ptr<Scene> ShellScene::next() { return std::move(next_scene_); }

}  // namespace qv7engine
