// The script driver: runs a parsed play script against the live scenes. The scene loop takes it
// as its event source (every event a scene gets is one the script made; the window's own input
// is dropped) and as its hooks (commands run before each frame, shots and play-state lines after
// it, and the driver decides when the run ends). It writes "PLAY " lines to the standard output
// and to "play.log", and "shots.txt", "result.txt" and "pres.log" in the out folder.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/event_source.h"
#include "app/scene_driver.h"
#include "engine/input/touch_gestures.h"
#include "play/expr.h"
#include "play/probe.h"
#include "play/script.h"

namespace qv7play_drv {

struct Failure {
  int line = -1;  // the command's line; -1 for the frame limit
  int frame = 0;
  std::string text;
  std::string why;
  std::vector<std::string> tags;
  bool hard = false;
};

// exec's answer to the driver loop.
inline constexpr int kExecNext = 0;   // go on with the next command in this frame
inline constexpr int kExecYield = 1;  // no further command this frame
inline constexpr int kExecStop = 2;   // end the run

inline constexpr std::uint64_t kPlayHashBasis = 0x14650fb0739d0383ULL;

class Runner : public qv7engine::DriverHooks, public qv7engine::EventSource {
 public:
  Runner(qv7play::Script script, std::string out_dir);

  // DriverHooks.
  bool begin(int frame, qv7engine::Scene& scene) override;
  void end(int frame, qv7engine::Scene& scene, qv7engine::Platform& platform) override;
  void quit(int frame, qv7engine::Scene* scene, const char* reason) override;
  bool want_render(int frame) override;
  bool swallow_quit(int frame) override;
  void transition(int frame) override;
  bool want_relaunch() override;
  std::unique_ptr<qv7engine::Scene> relaunch_scene() override;
  // EventSource.
  bool poll(qv7engine::InputEvent& ev) override;

  // Classifies how the run ended, writes the result line and files; 1 when any failure was
  // recorded, else 0.
  int finish(const std::string& reason);

  void fail(const qv7play::Cmd& c, const std::string& why);
  void fail_hard(int line, const std::string& text, const std::string& why, const std::vector<std::string>& tags);
  void say(const qv7play::Cmd& c, const std::string& detail);
  void emit(const std::string& line, bool echo);
  void emit(const std::string& line) { emit(line, true); }
  // Follows the scene and its frames, then stamps the probe (stamp_frame).
  void note_scene(qv7play::Probe& p);
  // The driver's own keys of this frame: the frame numbers, quits, transitions, the scene.
  void stamp_frame(qv7play::Probe& p);
  // Fills a fresh probe from the current scene: only what its want asks for, when it has one.
  void probe(qv7play::Probe& p);
  // Runs one command; kExecNext, kExecYield or kExecStop.
  int exec(const qv7play::Cmd& c, qv7play::Probe& p);

  // Targets: false after reporting through fail.
  bool point_of(const qv7play::Cmd& c, qv7play::Probe& p, std::size_t i, int& x, int& y);
  bool locate(const qv7play::Cmd& c, qv7play::Probe& p, std::size_t i, double& wx, double& wy);
  std::string target_name(const qv7play::Cmd& c, std::size_t i) const;

  // The time of an event made in the current frame: 67 ms a frame from 1000.
  std::uint32_t now_ms() const { return static_cast<std::uint32_t>(frame * 67 + 1000); }

  bool relaunch_requested = false;
  bool print_states = true;
  int missing_optional = -1;
  std::string script_name;
  std::vector<qv7play::Cmd> cmds;
  std::string out_dir;
  std::ofstream log;
  SDL_Renderer* renderer = nullptr;
  qv7engine::Scene* current_scene = nullptr;
  std::deque<qv7engine::InputEvent> pending;
  qv7engine::TouchGestures gestures;
  std::string quit_reason = "Quit event";
  int tab_clicks = 0;
  int frame = 0;
  int scene_frames = 0;
  std::string last_scene = "(none)";
  std::uint64_t pc = 0;
  int wait_frames = 0;
  int cycle_clicks = 0;
  int place_step = 0;
  int place_x = 0, place_y = 0;
  bool soft = false;
  int cycle_max = 8;
  bool until_active = false;
  int until_left = 0;
  std::map<int, int> held_keys;  // SDL scancode to frames left
  int mods = 0;
  bool park_pending = false;
  int park_x = 560, park_y = 360;
  std::string shot_name;
  double dt = 1.0 / 15.0;
  double view_x = 0, view_y = 0;
  int align = 0;
  int last_action_tick = -1;
  bool view_set = false;
  int render_every = 1;
  long max_frames = 2500;
  std::map<std::string, qv7play::Value> vars;
  std::vector<Failure> failures;
  std::uint64_t play_hash = kPlayHashBasis;
  bool done = false;
  bool hard_failed = false;
  bool quit_seen = false;
  bool quit_expected = false;
  int quit_frame = 0;
  int quits = 0;
  int transitions = 0;
  bool on_quit_continue = false;
  std::string last_action_text;
  int last_action_line = -1;
  std::vector<std::string> last_action_tags;
  bool echo = true;

 private:
  void run_until(const qv7play::Cmd& c, qv7play::Probe& p, bool& waiting);
  void take_shot(qv7engine::Platform& platform);
  void write_state();
  int exec_set(const qv7play::Cmd& c);
  int exec_key(const qv7play::Cmd& c);
  int exec_if(const qv7play::Cmd& c, qv7play::Probe& p);
  int exec_cycle(const qv7play::Cmd& c, qv7play::Probe& p);
  int exec_click(const qv7play::Cmd& c, qv7play::Probe& p);
  int exec_drag(const qv7play::Cmd& c, qv7play::Probe& p);
  int exec_touch(const qv7play::Cmd& c, qv7play::Probe& p);
  int exec_place(const qv7play::Cmd& c, qv7play::Probe& p);
  int place_click(int x, int y);
  bool world_to_screen(const qv7play::Cmd& c, qv7play::Probe& p, const std::string& kind, std::size_t i,
                       double wx, double wy, int& x, int& y);
  void press_mods(int mask);
  void button(int x, int y, bool right, bool down);
  void move_to(int x, int y);
  void click_at(int x, int y, bool right);
};

// The SDL scancode of a script's key name (aliases first, then SDL's key names); 0 when unknown.
int scancode_for(const std::string& name);
// "@a @b": each tag after an at sign, one blank between; empty for none.
std::string join_tags(const std::vector<std::string>& tags);
// Whether any argument, lower-cased, is the word.
bool has_word(const qv7play::Cmd& c, const std::string& word);
// The SDL modifier bits named by the arguments from the second on.
int mods_of(const qv7play::Cmd& c);
// The share of a shot's pixels left of view_frac of its width that are not near black: what a
// script reads as $shot_lit after a shot, to tell a drawn map view from an empty one.
inline constexpr unsigned char kShotDark = 24;
double shot_lit_fraction(const std::vector<unsigned char>& rgba, int w, int h, double view_frac);
// Whether a shot's file name would stay inside the out folder.
bool shot_name_stays_inside(const std::string& name);

}  // namespace qv7play_drv
