/*
 * Decides at start-up whether an interrupted match or a campaign checkpoint can be offered, and
 * runs the page that offers it. make_resume_scene looks for the autosave first and the checkpoint
 * second, and builds a ResumeScene of the matching kind with its texts ready. From then on handle
 * only records a request in action_, and next carries it out by returning the scene to switch to.
 * Discarding an autosave or a checkpoint passes through the confirmation box, which takes all
 * input while it is open.
 */
#include "game/frontend/resume_scene.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/paths.h"
#include "app/platform.h"
#include "app/shell_painter.h"
#include "app/shell_ui.h"
#include "assets/mix.h"
#include "engine/save/save_slots.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/camp_text.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/front_end.h"
#include "game/scene/defer_game_scene.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "render/shell_frame.h"

namespace qv7engine {

// String-table keys, with the plain English fallbacks in kDiffFb at the same index. Both have
// three entries, so an index must be brought into 0..2 first, as make_resume_scene does.
const char* const ResumeScene::kDiff[3] = {"GUI:Easy", "GUI:Normal", "GUI:Hard"};
const char* const ResumeScene::kDiffFb[3] = {"Easy", "Normal", "Hard"};

namespace {

constexpr const char* kAutosaveName = "AUTOSAVE.SAV";
constexpr SDL_Rect kResumeButton{484, 199, 156, 42};
constexpr SDL_Rect kResumeMenuButton{484, 409, 156, 42};
constexpr int kResumeTextW = 407;

// The index is the scene's kind: 0 autosave, 1 checkpoint, 2 stale. The table is static, so the
// returned reference stays valid after the call.
const std::vector<std::string>& resume_lines(int kind) {
  static const std::vector<std::string> kLines[3] = {
      {"The last game was interrupted (the app was closed", "in the background). It was saved automatically:"},
      {"You won the last mission, but the game was closed", "before the next one started."},
      {"A game was interrupted, but it was saved by a", "different version of the engine and cannot be",
       "resumed. Saves do not carry over between versions yet."}};
  return kLines[std::clamp(kind, 0, 2)];
}

// Accepts both separators, since the path may use either: "maps\\a.map" and "maps/a.map" both give
// "a.map", and a bare name comes back whole.
std::string resume_last_component(const std::string& path) {
  const std::size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// The autosave's page, when there is an autosave file; null otherwise.
std::unique_ptr<Scene> resume_autosave_scene(bool no_audio) {
  const std::string path = autosave_path();
  // With an error code the file test does not throw; a path that cannot be examined counts as no
  // autosave.
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  auto file = std::make_shared<save::SaveFile>();
  save::Bytes bytes;
  // The order matters: decoding needs the bytes, and the version and section tests need the
  // decoded file. One failed step makes the autosave stale, even if the file itself decodes.
  const bool usable = save::read_file_bytes(path, bytes) && save::decode_save(bytes, *file, false) &&
                      file->version == save::kSaveVersion && file->sections.count(save::kTagWorld) &&
                      file->sections.count(save::kTagConfig);
  SDL_Log("[lifecycle] autosave found (%s)", usable ? "valid" : "unreadable or another version");
  // An unusable file still gets a page, without save, title or detail, so that the player learns
  // of it and can have it removed.
  if (!usable) return std::make_unique<ResumeScene>(no_audio, ResumeScene::kStale, nullptr, CampaignCheckpoint{}, "", "");
  std::string title;
  if (file->campaign == 1) {
    title = resume_mission_name(file->map_name);
  } else {
    title = gf_csf("GUI:SkirmishGame", "Skirmish");
    if (!file->map_file.empty()) title += ": " + resume_last_component(file->map_file);
  }
  // Taken before the call below, which moves `file` away and leaves it null.
  const std::string detail = play_time_text(file->frame);
  return std::make_unique<ResumeScene>(no_audio, ResumeScene::kAutosave, std::move(file), CampaignCheckpoint{},
                                       std::move(title), detail);
}

}  // namespace

std::string autosave_path() {
  const std::string dir = save_games_dir();
  return dir.empty() ? std::string() : dir + "/" + kAutosaveName;
}

std::string resume_mission_name(const std::string& map) {
  // An empty map name gives an empty title, and render then leaves the title line out. A mission
  // without a ui_name falls through to the map name, just as a failed table load does.
  if (map.empty()) return "";
  try {
    const std::string dir = with_trailing_slash(env_install_dir());
    const MissionInfo mission = camp::load_tables(qv7assets::MixFile::open_path(dir + "qv7.mix")).mission(map);
    if (!mission.ui_name.empty()) return camp::csf_text(dir, mission.ui_name);
  } catch (const std::exception&) {
    // Without the tables the map's own name is all there is to show.
  }
  return map;
}

std::unique_ptr<Scene> make_resume_scene(bool no_audio) {
  // An autosave file wins over a checkpoint even when it is stale; the checkpoint is read only
  // when there is no autosave file at all.
  if (std::unique_ptr<Scene> autosave = resume_autosave_scene(no_audio)) return autosave;
  const std::optional<CampaignCheckpoint> cp = read_campaign_checkpoint();
  if (!cp) return nullptr;
  SDL_Log("[lifecycle] campaign checkpoint found: %s", cp->map.c_str());
  // The clamp serves the label lookup alone: a stored 7 is shown as "Hard", while the checkpoint
  // is handed on with the value it had.
  const int d = std::clamp(cp->difficulty, 0, 2);
  return std::make_unique<ResumeScene>(no_audio, ResumeScene::kCheckpoint, nullptr, *cp, resume_mission_name(cp->map),
                                       gf_csf(ResumeScene::kDiff[d], ResumeScene::kDiffFb[d]));
}

ResumeScene::ResumeScene(bool no_audio, int kind, std::shared_ptr<save::SaveFile> save,
                         CampaignCheckpoint checkpoint, std::string title, std::string detail)
    : no_audio_(no_audio), kind_(kind), save_(std::move(save)), checkpoint_(std::move(checkpoint)),
      title_(std::move(title)), detail_(std::move(detail)) {}

ResumeScene::~ResumeScene() = default;

// The menu button and Escape both come here. A stale file cannot be played, so there is nothing to
// lose and no question is asked; otherwise action_ stays unset until the box is answered.
void ResumeScene::ask_discard() {
  if (kind_ == kStale) {
    action_ = kActionDiscard;
    return;
  }
  confirm_.ask(kind_ == kCheckpoint ? "Forget the campaign progress? You will have to start this mission again."
                                    : "Discard the interrupted game? It cannot be resumed later.",
               {gf_csf("GUI:OK", "OK"), gf_csf("GUI:Cancel", "Cancel")});
}

void ResumeScene::handle(const InputEvent& ev) {
  if (confirm_.open) {
    // Answer 0 is the first button given to ask, the OK one. Other results leave action_ alone, so
    // cancelling returns to the page.
    if (confirm_.handle(ev) == 0) action_ = kActionDiscard;
    return;
  }
  bool left_press = false;
  // Updates the stored pointer state that hovered and render use. Pointer events end in this
  // block, so the key tests below see only the others.
  if (page_pointer_event(ev, mouse_x_, mouse_y_, mouse_down_, left_press)) {
    if (!left_press) return;
    // Event positions are in device pixels, so the button is converted with ui_dev before the
    // test. A stale page draws this button disabled, and the kind test keeps it from acting.
    if (kind_ != kStale && point_in(ui_dev(kResumeButton), ev.x, ev.y)) action_ = kActionResume;
    if (point_in(ui_dev(kResumeMenuButton), ev.x, ev.y)) ask_discard();
    return;
  }
  if (ev.kind != kEvKey) return;
  if (ev.key == kKeyEscape) ask_discard();
  if (ev.key == kKeyEnter && kind_ != kStale) action_ = kActionResume;
}

std::unique_ptr<Scene> ResumeScene::next() {
  // The request is taken and cleared before it is acted on, so one click is carried out once
  // however often next is called.
  const int requested = action_;
  action_ = 0;
  if (requested == kActionResume) {
    if (kind_ == kAutosave && save_) {
      g_resumed_from_autosave = true;
      SDL_Log("[lifecycle] autosave resumed");
      return defer_load_scene(no_audio_, *save_);
    }
    if (kind_ == kCheckpoint) {
      SDL_Log("[lifecycle] campaign checkpoint resumed: %s", checkpoint_.map.c_str());
      // A checkpoint names a mission rather than a match in progress, so the mission goes through
      // the campaign load scene with only these three fields set and the rest at their defaults.
      SkirmishConfig config;
      config.campaign_map = checkpoint_.map;
      config.campaign_side = checkpoint_.side;
      config.campaign_difficulty = checkpoint_.difficulty;
      return std::make_unique<CampaignLoadScene>(no_audio_, std::move(config));
    }
    return nullptr;
  }
  if (requested != kActionDiscard) return nullptr;
  // Both remaining kinds, autosave and stale, stand for the file on disk and share the removal
  // below.
  if (kind_ == kCheckpoint) {
    campaign_checkpoint_clear();
    SDL_Log("[lifecycle] campaign checkpoint discarded");
  } else {
    // A file left behind is offered again at the next start: say so rather than claim it gone.
    const std::string path = autosave_path();
    // remove returns false with `ec` clear when the file was already gone, which counts as
    // discarded. Only false together with an error is logged as a failure, and the menu opens in
    // either case.
    std::error_code ec;
    if (path.empty())
      SDL_Log("[lifecycle] autosave not discarded: the saved-games folder is unknown");
    else if (!std::filesystem::remove(path, ec) && ec)
      SDL_Log("[lifecycle] autosave not discarded: %s (%s)", path.c_str(), ec.message().c_str());
    else
      SDL_Log("[lifecycle] autosave discarded");
  }
  std::unique_ptr<Scene> menu = make_main_menu_scene(no_audio_);
  // Without a menu there is no scene to go to, so wants_quit starts reporting true.
  if (!menu) quit_ = true;
  return menu;
}

// The result indexes the button list built in render: 0 resume, 1 menu, -1 none. The pointer is
// converted to logical units here, the reverse of what handle does, and an open confirmation
// suppresses the highlight.
int ResumeScene::hovered() const {
  if (confirm_.open) return -1;
  int cx = 0, cy = 0;
  ui_to_logical(mouse_x_, mouse_y_, cx, cy);
  if (kind_ != kStale && point_in(kResumeButton, cx, cy)) return 0;
  if (point_in(kResumeMenuButton, cx, cy)) return 1;
  return -1;
}

void ResumeScene::render(Platform& platform, TextureCache& cache) {
  SDL_Renderer* r = platform.renderer();
  const ShellXform xf = ui_xform();
  const ShellPainter p{r, &cache, g_shell_art, xf};
  std::vector<ShellButton> buttons(2);
  buttons[0].x = kResumeButton.x;
  buttons[0].y = kResumeButton.y;
  buttons[0].w = kResumeButton.w;
  buttons[0].h = kResumeButton.h;
  buttons[0].label = kind_ == kCheckpoint ? gf_csf("GUI:Continue", "Continue") : "Resume";
  buttons[0].enabled = kind_ != kStale;
  buttons[1].x = kResumeMenuButton.x;
  buttons[1].y = kResumeMenuButton.y;
  buttons[1].w = kResumeMenuButton.w;
  buttons[1].h = kResumeMenuButton.h;
  buttons[1].label = gf_csf("GUI:MainMenu", "Main Menu");
  // The same index serves as highlight and, while the mouse is held, as the pressed button, so
  // dragging off a button releases its look.
  const int hover = hovered();
  draw_shell(r, &cache, g_shell_art, xf, buttons, hover, mouse_down_ ? hover : -1,
             kind_ == kCheckpoint ? "Continue Campaign?" : "Resume Game?", "", -1, nullptr, 1, nullptr);
  p.shade({24, 60, 423, 200}, SDL_Color{0, 0, 0, 170});
  p.outline({24, 60, 423, 200}, SDL_Color{255, 0, 0, 255});
  const std::vector<std::string>& lines = resume_lines(kind_);
  int y = 72;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // y keeps the last line's position for the texts below. Two lines end at 72 + 22 = 94, which
    // puts the title at 126 and the detail at 154; with no title the detail moves up to 126.
    y = 72 + 22 * static_cast<int>(i);
    p.text(p.fit(lines[i], kResumeTextW), 32, y, kResumeTextW, 20, kAlignLeft, ShellTone::bright, "opy:",
           kShellTextSize);
  }
  if (!title_.empty())
    p.text(p.fit(title_, kResumeTextW, 14), 32, y + 32, kResumeTextW, 24, kAlignLeft, ShellTone::heading, "oph:", 14);
  if (!detail_.empty())
    p.text(detail_, 32, title_.empty() ? y + 32 : y + 60, kResumeTextW, 20, kAlignLeft, ShellTone::bright, "opy:",
           kShellTextSize);
  const char* tip = hover == 0 ? (kind_ == kCheckpoint ? "Start the next mission of the campaign"
                                                       : "Go back to the interrupted game")
                    : hover == 1 ? "Discard it and go to the main menu"
                                 : "";
  if (tip[0] != '\0') p.text(tip, 15, 458, 454, 19, kAlignLeft, ShellTone::bright, "opy:", kShellTextSize);
  // Drawn last so that the box lies over the page.
  confirm_.render(r, &cache, true);
}

void ResumeScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "resume";
  static const char* const kKinds[3] = {"autosave", "campaign", "stale"};
  probe.texts["resume_kind"] = kKinds[std::clamp(kind_, 0, 2)];
  probe.texts["resume_what"] = title_;
  probe.texts["resume_map"] = kind_ == kCheckpoint ? checkpoint_.map : save_ ? save_->map_name : "";
  // The target is published only when the button works, matching the test in handle.
  if (kind_ != kStale) {
    const SDL_Rect d = ui_dev(kResumeButton);
    probe.targets["resume"] = {d.x, d.y, d.w, d.h};
  }
  const SDL_Rect m = ui_dev(kResumeMenuButton);
  probe.targets["menu"] = {m.x, m.y, m.w, m.h};
  confirm_.play_probe(probe);
}

}  // namespace qv7engine
