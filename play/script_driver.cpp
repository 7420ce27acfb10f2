// The script driver's life cycle: the hooks the scene loop calls every frame, the bookkeeping
// of passes and failures, and the result written when the run ends.
#include "play/script_driver.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/capture.h"
#include "app/data_files.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/platform_os.h"
#include "game/frontend/front_end.h"
#include "game/frontend/resume_scene.h"
#include "game/frontend/shell_scene.h"
#include "render/pres_log.h"

namespace qv7play_drv {

using qv7play::Cmd;
using qv7play::Probe;

// The script is taken by value and its parts moved in, so the runner owns the command list that pc
// indexes for the whole run.
Runner::Runner(qv7play::Script script, std::string out)
    : script_name(std::move(script.name)), cmds(std::move(script.cmds)), out_dir(std::move(out)) {}

// The console flag gates only standard output; the log gets the line either way. Both are flushed
// per line, so an aborted run still leaves its last lines behind.
void Runner::emit(const std::string& line, bool to_console) {
  if (to_console) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (log.good()) log << line << '\n' << std::flush;
}

void Runner::say(const Cmd& c, const std::string& detail) {
  emit("PLAY PASS L" + std::to_string(c.line) + " f=" + std::to_string(frame) + " " + c.text + "  [" + detail + "]");
}

// Under soft a failure is only printed: nothing enters failures, so the result and the exit code
// stay unaffected.
void Runner::fail(const Cmd& c, const std::string& why) {
  if (soft) {
    emit("PLAY skip L" + std::to_string(c.line) + " f=" + std::to_string(frame) + " soft: " + why, echo);
    return;
  }
  failures.push_back({c.line, frame, c.text, why, c.tags, false});
  emit("PLAY FAIL L" + std::to_string(c.line) + " f=" + std::to_string(frame) + " " + c.text + "  [" + why + "] " +
       join_tags(c.tags));
}

// Ignores soft. It only records the failure and sets hard_failed, which keeps finish from adding a
// second one; stopping the run is left to the caller, as begin does by returning false.
void Runner::fail_hard(int line, const std::string& text, const std::string& why,
                       const std::vector<std::string>& tags) {
  failures.push_back({line, frame, text, why, tags, true});
  hard_failed = true;
  emit("PLAY FAIL(hard) L" + std::to_string(line) + " f=" + std::to_string(frame) + " " + text + "  [" + why + "] " +
       join_tags(tags));
}

// Each call on an unchanged scene adds one to scene_frames, and the first call on a new scene
// gives sf=0.
void Runner::note_scene(Probe& p) {
  if (p.scene != last_scene) {
    emit("PLAY scene f=" + std::to_string(frame) + " " + last_scene + " -> " + p.scene);
    last_scene = p.scene;
    scene_frames = 0;
  } else {
    ++scene_frames;
  }
  stamp_frame(p);
}

void Runner::stamp_frame(Probe& p) {
  // -1 means not checked yet, so the data files are examined once and the count is reused for
  // every later probe.
  if (missing_optional < 0) {
    const qv7engine::DataCheck check = qv7engine::preflight_data_files(qv7engine::env_install_dir());
    missing_optional = static_cast<int>(check.missing_optional.size());
  }
  p.nums["f"] = frame;
  p.nums["sf"] = scene_frames;
  p.nums["quit_seen"] = quit_seen ? 1 : 0;
  p.nums["quits"] = quits;
  p.nums["transitions"] = transitions;
  p.nums["data_missing_optional"] = missing_optional;
  p.texts["scene"] = p.scene;
}

namespace {

// Ops whose input waits for an anim tick that is a multiple of `set align`.
bool driver_aligned_op(const std::string& op) {
  return op == "click" || op == "drag" || op == "move" || op == "key" || op == "hold" || op == "type" ||
         op == "cheat" || op == "place";
}

// SDL returns its own internal array, so a write here is seen by whatever reads the keyboard
// state, though no key event is made.
Uint8* driver_keyboard_state() { return const_cast<Uint8*>(SDL_GetKeyboardState(nullptr)); }

}  // namespace

bool Runner::begin(int loop_frame, qv7engine::Scene& scene) {
  // The window's own input never reaches the scene during a scripted run.
  SDL_Event dropped;
  while (SDL_PollEvent(&dropped)) {
  }
  current_scene = &scene;
  frame = loop_frame + 1;
  Uint8* keys = driver_keyboard_state();
  // A key set with 2 frames left drops to 1 at the next begin and is released at the one after.
  // Erasing returns the next iterator, which keeps the walk valid.
  for (auto it = held_keys.begin(); it != held_keys.end();) {
    if (--it->second <= 0) {
      keys[it->first] = 0;
      it = held_keys.erase(it);
    } else {
      ++it;
    }
  }
  // Modifiers are let go only when no held key remains, so a key held for several frames keeps its
  // Ctrl, Shift or Alt throughout.
  if (held_keys.empty() && mods != 0) {
    mods = 0;
    SDL_SetModState(KMOD_NONE);
    keys[SDL_SCANCODE_LCTRL] = keys[SDL_SCANCODE_LSHIFT] = keys[SDL_SCANCODE_LALT] = 0;
  }
  if (park_pending) {
    park_pending = false;
    move_to(park_x, park_y);
  }
  // With the default limit, frame 2500 still runs and frame 2501 ends the run. The test comes
  // before any command, so a script stuck in a wait is ended too.
  if (frame > max_frames) {
    fail_hard(-1, "max_frames", "run exceeded " + std::to_string(max_frames) + " frames", {});
    return false;
  }
  // A frame that only waits needs the scene's name, one that tests an until only the keys it
  // reads; the scene may then fill just the groups that answer them.
  qv7play::ProbeWant want;
  Probe p;
  if (wait_frames > 0 || until_active) {
    // When a wait is running the key list stays empty, since nothing is evaluated this frame.
    if (wait_frames == 0) want.keys = qv7play::expr_keys(cmds[pc].expr);
    p.want = &want;
  }
  probe(p);
  note_scene(p);
  // Runs commands until one needs a later frame or the run ends. A pending wait is served first,
  // then an active until, then the command at pc, so several commands can share one frame.
  for (;;) {
    if (wait_frames > 0) {
      --wait_frames;
      return true;
    }
    if (until_active) {
      bool waiting = false;
      run_until(cmds[pc], p, waiting);
      if (waiting) return true;
      if (p.partial) {
        // The commands after it see the whole probe.
        p = Probe();
        probe(p);
        // stamp_frame is used here because note_scene has already run this frame and would count
        // it in scene_frames again.
        stamp_frame(p);
      }
      continue;
    }
    // Running off the end is the normal finish: done makes quit ignore later reports and keeps
    // finish from adding a failure.
    if (pc >= cmds.size()) {
      done = true;
      return false;
    }
    // The reference is read again after exec, so cmds must not be resized while a command runs.
    const Cmd& c = cmds[pc];
    // With align 4, a click at tick 5 yields until tick 8. A second click at tick 8 waits for a
    // later multiple, since clicks and drags each need a tick beyond the last one used. Without an
    // anim_tick in the probe the command runs at once.
    if (align > 0 && driver_aligned_op(c.op)) {
      auto tick = p.nums.find("anim_tick");
      if (tick != p.nums.end()) {
        const int t = static_cast<int>(std::trunc(tick->second));
        if (t % align != 0) return true;
        if (c.op == "click" || c.op == "drag") {
          if (t <= last_action_tick) return true;
          last_action_tick = t;
        }
      }
    }
    // cycle and place can come back here on later frames with their progress kept in a counter;
    // the step line is printed only on the first pass.
    const bool continuing = (c.op == "cycle" && cycle_clicks >= 1) || (c.op == "place" && place_step >= 1);
    if (!continuing) emit("PLAY step L" + std::to_string(c.line) + " f=" + std::to_string(frame) + " " + c.text, echo);
    const int r = exec(c, p);
    if (r == kExecStop) return false;
    if (r == kExecYield) return true;
    // The commands that follow in this frame would otherwise test values read before this one ran.
    if (c.op == "cheat" || c.op == "view") {
      p = Probe();
      probe(p);
      note_scene(p);
    }
  }
}

// Settles the active until, or asks for another frame through waiting. With n and until_left both
// 3, three failed tests wait and the fourth is the timeout. An expression that neither holds nor
// fails is reported at once, without waiting. Every settled case moves pc on.
void Runner::run_until(const Cmd& c, Probe& p, bool& waiting) {
  std::string detail;
  const qv7play::ExprResult r = qv7play::eval_expr(c.expr, p, vars, detail);
  waiting = false;
  if (r == qv7play::kExprHolds) {
    say(c, detail + " (after " + std::to_string(c.n - until_left) + " frames)");
  } else if (r == qv7play::kExprFails) {
    if (until_left > 0) {
      --until_left;
      waiting = true;
      return;
    }
    // A waituntil that runs out is only noted in the output; an until that runs out goes through
    // fail.
    if (c.op == "waituntil")
      emit("PLAY timeout L" + std::to_string(c.line) + " f=" + std::to_string(frame) + " " + c.text, echo);
    else
      fail(c, detail + " (timeout " + std::to_string(c.n) + " frames)");
  } else {
    fail(c, detail);
  }
  until_active = false;
  ++pc;
}

// Expects four bytes per pixel, row by row, and returns 0 for an empty view or a short buffer.
// With w 800 and view_frac 0.75, the left 600 columns count. A pixel of 24, 24, 24 is dark and one
// of 25, 0, 0 is lit; alpha is ignored.
double shot_lit_fraction(const std::vector<unsigned char>& rgba, int w, int h, double view_frac) {
  const int view_w = std::clamp(static_cast<int>(w * view_frac), 0, w);
  if (view_w <= 0 || h <= 0 || rgba.size() < std::size_t(w) * std::size_t(h) * 4) return 0;
  std::size_t lit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < view_w; ++x) {
      const unsigned char* px = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
      if (px[0] > kShotDark || px[1] > kShotDark || px[2] > kShotDark) ++lit;
    }
  return static_cast<double>(lit) / (static_cast<double>(view_w) * h);
}

bool shot_name_stays_inside(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

void Runner::take_shot(qv7engine::Platform& platform) {
  std::string name = shot_name;
  // Clearing the request first means one shot per request, whichever way this function leaves.
  shot_name.clear();
  const std::string::size_type at = name.find("{tick}");
  if (at != std::string::npos) {
    Probe p;
    probe(p);
    auto tick = p.nums.find("anim_tick");
    // Only the first {tick} is replaced, 6 being its length. The name is checked after this, in
    // its final form.
    name.replace(at, 6, tick == p.nums.end() ? "na" : std::to_string(static_cast<long long>(tick->second)));
  }
  if (!shot_name_stays_inside(name)) {
    // A name is a file inside the out folder, never a path that leads out of it.
    emit("PLAY shot " + name + " FAILED: the name must be a file name inside the out folder");
    return;
  }
  if (renderer) {
    // The size test keeps size() - 4 from wrapping on short names. "a" becomes "a.png", while
    // "a.png" stays as it is.
    const bool has_png = name.size() > 3 && name.compare(name.size() - 4, 4, ".png") == 0;
    const std::string path = out_dir + "/" + name + (has_png ? "" : ".png");
    int w = 0, h = 0;
    platform.output_size(w, h);
    try {
      std::vector<unsigned char> rgba;
      qv7engine::capture_png(renderer, path, w, h, &rgba);
      emit("PLAY shot f=" + std::to_string(frame) + " " + path);
      Probe view;
      probe(view);
      const auto frac = view.nums.find("view_frac");
      const double view_frac = frac == view.nums.end() ? 1.0 : frac->second;
      vars["shot_lit"] = qv7play::Value{true, shot_lit_fraction(rgba, w, h, view_frac), {}};
    } catch (const std::exception& e) {
      const std::string what = e.what();
      const std::string read_prefix = "RenderReadPixels: ";
      if (what.rfind(read_prefix, 0) == 0)
        emit("PLAY shot " + name + " FAILED: " + what.substr(read_prefix.size()));
      else
        emit("PLAY shot " + path + " FAILED (write)");
    }
  }
  Probe p;
  probe(p);
  // -1 -1 is written when no view was set or the scene offers no cell_to_screen.
  int sx = -1, sy = -1;
  if (view_set && p.cell_to_screen) p.cell_to_screen(view_x, view_y, sx, sy);
  std::ofstream shots(out_dir + "/shots.txt", std::ios::app);
  shots << name << ' ' << sx << ' ' << sy << '\n';
}

void Runner::write_state() {
  Probe p;
  probe(p);
  p.texts["scene"] = p.scene;
  // The previous hash, mixed with the frame number, goes into the next one, so the final value
  // depends on each written state and on their order.
  play_hash = qv7play::probe_hash(p, static_cast<std::uint64_t>(static_cast<std::int64_t>(frame)) ^ play_hash);
  std::ostringstream line;
  line << "play_state f=" << frame << " scene=" << p.scene;
  for (const char* key : {"credits", "units(0)", "units(1)", "buildings(0)", "buildings(1)", "selected", "tab"}) {
    auto it = p.nums.find(key);
    if (it != p.nums.end()) line << ' ' << key << '=' << it->second;
  }
  auto outcome = p.texts.find("outcome");
  if (outcome != p.texts.end()) line << " outcome=" << outcome->second;
  // end calls this every 15 frames, so every tenth state line can reach the console, at frames
  // 150, 300 and so on; the rest go to the log only.
  const bool console = print_states && frame % 150 == 0;
  emit(line.str(), console);
}

void Runner::end(int, qv7engine::Scene& scene, qv7engine::Platform& platform) {
  current_scene = &scene;
  renderer = platform.renderer();
  // want_render forces a render while shot_name is set, so the frame is drawn before this reads it
  // back.
  if (!shot_name.empty()) take_shot(platform);
  if (frame % 15 == 0) write_state();
}

void Runner::quit(int loop_frame, qv7engine::Scene* scene, const char* reason) {
  // Only the first quit is kept, and one that comes after the script has finished does not matter.
  if (done || quit_seen) return;
  quit_seen = true;
  quit_frame = loop_frame + 1;
  quit_reason = std::string(reason) + " in scene " + (scene ? scene->name() : "?");
}

bool Runner::swallow_quit(int) {
  ++quits;
  if (quit_expected || !on_quit_continue) return false;
  const std::string why = "process would quit at f=" + std::to_string(frame) +
                          " (InputEvent::Quit reached run_scene_driver; swallowed by set on_quit continue)";
  // The quit is blamed on the last recorded action and is not hard, so the script can go on to its
  // later commands.
  failures.push_back({last_action_line, frame, last_action_text, why, last_action_tags, false});
  emit("PLAY FAIL L" + std::to_string(last_action_line) + " f=" + std::to_string(frame) + " " + last_action_text +
       "  [" + why + "] " + join_tags(last_action_tags));
  return true;
}

bool Runner::want_render(int) {
  // The test for render_every <= 1 comes first and so also guards the modulo against zero.
  return !shot_name.empty() || render_every <= 1 || frame % render_every == 0;
}

void Runner::transition(int) { ++transitions; }

// Reading the request clears it, so one request gives one relaunch.
bool Runner::want_relaunch() {
  const bool wanted = relaunch_requested;
  relaunch_requested = false;
  return wanted;
}

std::unique_ptr<qv7engine::Scene> Runner::relaunch_scene() {
  qv7engine::os_set_keep_autosave(false);
  // A resumed scene is preferred; failing that the shell opens on its main page, and null is
  // returned when the menu rules or art are not set.
  if (auto resume = qv7engine::make_resume_scene(true)) return resume;
  if (!qv7engine::g_menu_rules || !qv7engine::g_menu_art) return nullptr;
  return std::make_unique<qv7engine::ShellScene>(*qv7engine::g_menu_rules, true, *qv7engine::g_menu_art,
                                                 qv7engine::kPageMain);
}

bool Runner::poll(qv7engine::InputEvent& ev) {
  if (pending.empty()) return false;
  ev = pending.front();
  pending.pop_front();
  return true;
}

int Runner::finish(const std::string& reason) {
  // An expected quit adds no failure even with commands left over. Without a quit, a run that is
  // neither done nor already failed hard must have been ended by the scene loop, which counts as a
  // hard failure.
  if (quit_seen) {
    if (!quit_expected)
      fail_hard(last_action_line, last_action_text.empty() ? "process-quit" : last_action_text,
                "process would quit at f=" + std::to_string(quit_frame) + " (" + quit_reason + ")", last_action_tags);
  } else if (!done && !hard_failed) {
    fail_hard(last_action_line, last_action_text.empty() ? "session-ended" : last_action_text,
              "the scene driver returned at f=" + std::to_string(frame) + " (" + reason +
                  ") before the script finished",
              last_action_tags);
  }
  // The command at pc counts as unreached: pc 3 of 10 gives 7. A count above zero also proves that
  // pc is a valid index for the listing below.
  const std::size_t unreached = done || pc >= cmds.size() ? 0 : cmds.size() - static_cast<std::size_t>(pc);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, play_hash);
  const std::string result = std::string("play_result=") + (failures.empty() ? "PASS" : "FAIL") +
                             " script=" + script_name + " frames=" + std::to_string(frame) +
                             " failures=" + std::to_string(failures.size()) + " unreached=" + std::to_string(unreached);
  emit(result);
  emit(std::string("play_hash=") + hash);
  {
    std::ofstream pres(out_dir + "/pres.log", std::ios::trunc);
    for (const std::string& line : qv7engine::g_pres_log) pres << line << '\n';
  }
  std::ofstream out(out_dir + "/result.txt", std::ios::trunc);
  out << result << '\n' << "play_hash=" << hash << '\n';
  for (const Failure& f : failures) {
    out << "FAIL L" << f.line << " f=" << f.frame << " | " << f.text << " | " << f.why << " | " << join_tags(f.tags);
    if (f.hard) out << " | HARD";
    out << '\n';
  }
  if (unreached > 0) {
    out << "UNREACHED " << unreached << " command(s) from L" << cmds[pc].line << '\n';
    // The count covers all remaining commands, but only those with tags are listed by name.
    for (std::size_t i = static_cast<std::size_t>(pc); i < cmds.size(); ++i)
      if (!cmds[i].tags.empty()) out << "  unreached L" << cmds[i].line << " | " << cmds[i].text << '\n';
  }
  return failures.empty() ? 0 : 1;
}

}  // namespace qv7play_drv
