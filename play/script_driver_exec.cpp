// The script driver's commands: most act on the scene only through synthetic input queued for
// this frame; the others change the driver's settings, check probe expressions, log, take shots
// or call the scene's probe callbacks.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/ime.h"
#include "app/key_map.h"
#include "app/platform.h"
#include "app/platform_os.h"
#include "game/frontend/front_end.h"
#include "assets/ini_text.h"
#include "play/script_driver.h"

namespace qv7play_drv {

using qv7play::Cmd;
using qv7play::Probe;

namespace {

// A missing word reads as an empty string, so callers can compare it without checking the argument
// count first.
std::string exec_arg(const Cmd& c, std::size_t i) {
  return i < c.args.size() ? qv7assets::to_lower(c.args[i]) : std::string();
}

// The screen offsets a `place` tries when the cursor's cell does not follow the point.
constexpr int kPlaceNudge[13][2] = {{0, 0},   {0, -15}, {0, 15},  {-30, 0}, {30, 0},  {0, -30}, {0, 30},
                               {-15, -8}, {15, -8}, {-15, 8}, {15, 8},  {0, -45}, {0, 45}};

// Commands that are the last thing the script did to the scene, for failures that belong to no
// command (a quit, an early end).
bool exec_action_op(const std::string& op) {
  return op == "key" || op == "hold" || op == "type" || op == "move" || op == "if" || op == "cycle" ||
         op == "click" || op == "touch" || op == "drag" || op == "place";
}

// An op left out of this list is treated by exec as if it acted on the scene. A passive command
// added to exec but not here would therefore overwrite the last-action record that failures
// outside a command rely on.
bool exec_known_op(const std::string& op) {
  static const char* const kHandled[] = {"set",  "wait", "until", "waituntil", "assert", "require",
                                         "let",  "dump", "log",   "expect",    "end",    "cheat",
                                         "shot", "view", "ime",   "lifecycle", "key",    "hold",
                                         "type", "move", "if",    "cycle",     "click",  "touch",
                                         "drag", "place"};
  for (const char* h : kHandled)
    if (op == h) return true;
  return false;
}

}  // namespace

// Searches every argument, the first included, and lower-cases only the script's side, so callers
// must pass the word in lower case.
bool has_word(const Cmd& c, const std::string& word) {
  for (const std::string& a : c.args)
    if (qv7assets::to_lower(a) == word) return true;
  return false;
}

// Starts at the second argument because the first is the key or target itself: `key shift` presses
// that key with no modifier, while `key a shift ctrl` gives both left-hand bits.
int mods_of(const Cmd& c) {
  int m = 0;
  for (std::size_t i = 1; i < c.args.size(); ++i) {
    const std::string w = qv7assets::to_lower(c.args[i]);
    if (w == "shift") m |= KMOD_LSHIFT;
    else if (w == "ctrl") m |= KMOD_LCTRL;
    else if (w == "alt") m |= KMOD_LALT;
  }
  return m;
}

// Replaces the whole modifier set rather than adding to it, so a mask of 0 releases all three. The
// state is kept in three places that must agree: `mods`, which button and move_to copy into their
// events, SDL's modifier state, and SDL's own key array, whose pointer is const and has to be cast
// to be written.
void Runner::press_mods(int mask) {
  mods = mask;
  SDL_SetModState(static_cast<SDL_Keymod>(mask));
  Uint8* keys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
  keys[SDL_SCANCODE_LSHIFT] = (mask & KMOD_LSHIFT) ? 1 : 0;
  keys[SDL_SCANCODE_LCTRL] = (mask & KMOD_LCTRL) ? 1 : 0;
  keys[SDL_SCANCODE_LALT] = (mask & KMOD_LALT) ? 1 : 0;
}

// Only queues the event. The modifiers are copied from `mods` at this moment, so press_mods must
// run before it, not after.
void Runner::button(int x, int y, bool right, bool down) {
  qv7engine::InputEvent ev;
  ev.kind = down ? qv7engine::kEvMouseDown : qv7engine::kEvMouseUp;
  ev.x = x;
  ev.y = y;
  ev.button = right ? 1 : 0;
  ev.shift = (mods & KMOD_SHIFT) != 0;
  ev.ctrl = (mods & KMOD_CTRL) != 0;
  ev.alt = (mods & KMOD_ALT) != 0;
  ev.time = now_ms();
  pending.push_back(ev);
}

void Runner::move_to(int x, int y) {
  qv7engine::InputEvent ev;
  ev.kind = qv7engine::kEvMouseMove;
  ev.x = x;
  ev.y = y;
  ev.shift = (mods & KMOD_SHIFT) != 0;
  ev.ctrl = (mods & KMOD_CTRL) != 0;
  ev.alt = (mods & KMOD_ALT) != 0;
  ev.time = now_ms();
  pending.push_back(ev);
}

// The move goes first so that the pointer is already over the point when the press arrives. All
// three events join the same batch.
void Runner::click_at(int x, int y, bool right) {
  move_to(x, y);
  button(x, y, right, true);
  button(x, y, right, false);
}

// Each branch moves `pc` itself, or leaves it so that the same command runs again later. Commands
// that queue input return kExecYield, bookkeeping ones return kExecNext, and kExecStop ends the
// run of commands. Helpers that look up a point or a cell report their own failure, so the
// branches add no second message.
int Runner::exec(const Cmd& c, Probe& p) {
  const std::string& op = c.op;
  // An `if` is recorded first and then, when its condition holds, exec runs again for the nested
  // command: a nested click replaces the record, while a nested log leaves the `if` in it.
  if (exec_action_op(op) || !exec_known_op(op)) {
    last_action_line = c.line;
    last_action_text = c.text;
    last_action_tags = c.tags;
  }
  if (op == "set") return exec_set(c);
  if (op == "wait") {
    wait_frames = c.n;
    ++pc;
    return kExecNext;
  }
  // Only arms the wait: `pc` stays on this command while until_active is set, and the limit comes
  // from the command's number.
  if (op == "until" || op == "waituntil") {
    until_active = true;
    until_left = c.n;
    return kExecNext;
  }
  // `pc` moves before the check, so a failed assert carries on with the next command. Any result
  // other than kExprHolds counts as a failure, and only `require` stops the script for it.
  if (op == "assert" || op == "require") {
    ++pc;
    std::string detail;
    if (qv7play::eval_expr(c.expr, p, vars, detail) == qv7play::kExprHolds) {
      say(c, detail);
    } else if (op == "assert") {
      fail(c, detail);
    } else {
      fail_hard(c.line, c.text, detail, c.tags);
      return kExecStop;
    }
    return kExecNext;
  }
  if (op == "let") {
    ++pc;
    qv7play::Value v;
    // When the operand cannot be resolved, the variable keeps whatever value it had before.
    if (qv7play::resolve_operand(c.expr, p, vars, true, v)) vars[c.args[0]] = v;
    else fail(c, "missing-probe:" + c.expr);
    return kExecNext;
  }
  if (op == "dump") {
    ++pc;
    std::string text = qv7play::probe_dump(p);
    for (const auto& [name, r] : p.targets)
      text += "target " + name + " @" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) +
              "x" + std::to_string(r.h) + "\n";
    // The word `console` is compared as written, without lower-casing.
    emit("PLAY dump L" + std::to_string(c.line) + " f=" + std::to_string(frame) + " scene=" + p.scene + "\n" + text,
         !c.args.empty() && c.args[0] == "console");
    return kExecNext;
  }
  if (op == "log") {
    ++pc;
    // Drops the first four characters, the command word and its blank: `log hello` prints `hello`,
    // and a bare `log` prints an empty message.
    emit("PLAY log L" + std::to_string(c.line) + " " + (c.text.size() > 4 ? c.text.substr(4) : std::string()));
    return kExecNext;
  }
  if (op == "expect") {
    ++pc;
    if (exec_arg(c, 0) == "quit") quit_expected = true;
    else fail(c, "expect: only 'expect quit' is supported");
    return kExecNext;
  }
  if (op == "end") {
    ++pc;
    // `end expect won` evaluates `outcome == won` with the same evaluator as assert. The script
    // finishes whichever way the check goes.
    if (c.args.size() >= 2 && exec_arg(c, 0) == "expect") {
      std::string detail;
      if (qv7play::eval_expr("outcome == " + c.args[1], p, vars, detail) == qv7play::kExprHolds) say(c, detail);
      else fail(c, detail);
    }
    done = true;
    return kExecStop;
  }
  if (op == "cheat") {
    ++pc;
    // An empty reply from the probe's callback means the cheat was accepted. Any other reply gives
    // the scene's own cheat handler a try, and only if that refuses too is the first reply
    // reported.
    if (p.cheat) {
      const std::string reply = p.cheat(c.args);
      if (!reply.empty() && !(current_scene && current_scene->cheat(c.args))) fail(c, "cheat: " + reply);
    } else if (!(current_scene && current_scene->cheat(c.args))) {
      fail(c, "missing-probe:cheat (scene '" + p.scene + "' has no cheats)");
    }
    return kExecNext;
  }
  if (op == "shot") {
    ++pc;
    shot_name = c.args[0];
    // The shot is the frame the player sees now: it is drawn and taken before any later command
    // gives input, and also when the shot is the script's last command.
    return kExecYield;
  }
  if (op == "view") {
    ++pc;
    double wx = 0, wy = 0;
    if (!locate(c, p, 0, wx, wy)) return kExecNext;
    if (!p.center_on) {
      fail(c, "missing-probe:center_on");
      return kExecNext;
    }
    // The position is kept in world units, not pixels, together with the flag that a view was
    // asked for.
    p.center_on(wx, wy);
    view_set = true;
    view_x = wx;
    view_y = wy;
    return kExecNext;
  }
  if (op == "ime") {
    ++pc;
    const std::string w = exec_arg(c, 0);
    if (w == "hide") SDL_StopTextInput();
    else if (w == "screenkb") qv7engine::g_ime_force_screen_kb = true;
    else fail(c, "ime hide|screenkb");
    return kExecNext;
  }
  if (op == "lifecycle") {
    ++pc;
    const std::string w = exec_arg(c, 0);
    qv7engine::InputEvent ev;
    if (w == "background" || w == "foreground") {
      ev.kind = w == "background" ? qv7engine::kEvBackground : qv7engine::kEvForeground;
      pending.push_back(ev);
      return kExecYield;
    }
    // Unlike background and foreground, a relaunch queues no event: it raises a flag and yields.
    if (w == "relaunch") {
      qv7engine::os_set_keep_autosave(true);
      relaunch_requested = true;
      emit("PLAY lifecycle relaunch L" + std::to_string(c.line));
      return kExecYield;
    }
    fail(c, "lifecycle background|foreground|relaunch");
    return kExecNext;
  }
  if (op == "key" || op == "hold") return exec_key(c);
  if (op == "type") {
    ++pc;
    qv7engine::InputEvent ev;
    ev.kind = qv7engine::kEvText;
    const std::string& text = c.args[0];
    // Copies at most kInputTextBytes - 1 bytes, so longer text is cut and the buffer's last byte
    // is not written here.
    std::memcpy(ev.text, text.data(), std::min<std::size_t>(text.size(), qv7engine::kInputTextBytes - 1));
    ev.time = now_ms();
    pending.push_back(ev);
    return kExecYield;
  }
  if (op == "move") {
    ++pc;
    int x = 0, y = 0;
    // A point that cannot be resolved queues nothing, but the command still yields the frame.
    if (point_of(c, p, 0, x, y)) move_to(x, y);
    return kExecYield;
  }
  // These handlers own `pc`, because cycle, place and a click on a hidden cameo can stay on the
  // same command for several frames.
  if (op == "if") return exec_if(c, p);
  if (op == "cycle") return exec_cycle(c, p);
  if (op == "click") return exec_click(c, p);
  if (op == "touch") return exec_touch(c, p);
  if (op == "drag") return exec_drag(c, p);
  if (op == "place") return exec_place(c, p);
  // Stepping past the command keeps an unknown op from failing again on the next pass.
  ++pc;
  fail(c, "unhandled command");
  return kExecNext;
}

// The key is lower-cased but the value is compared as written. Numbers go through atoi, where a
// word that is no number reads 0; the clamps then apply, so `set render_every x` gives 1.
int Runner::exec_set(const Cmd& c) {
  ++pc;
  const std::string key = exec_arg(c, 0);
  const std::string value = c.args.size() > 1 ? c.args[1] : std::string();
  if (key == "dt" || key == "hz" || key == "campaign" || key == "movie_dir" || key == "humans" ||
      key == "local_house")
    return kExecNext;  // the play runner applied them before the run
  if (key == "align") {
    align = std::max(0, std::atoi(value.c_str()));
  } else if (key == "leave_band") {
    qv7engine::g_play_leave_band = std::atoi(value.c_str()) != 0;
  } else if (key == "render_every") {
    render_every = std::max(1, std::atoi(value.c_str()));
  } else if (key == "max_frames") {
    max_frames = std::atol(value.c_str());
  } else if (key == "park" && c.args.size() >= 3) {
    // With fewer than two coordinates the branch is not taken and the command ends as an unknown
    // setting.
    park_x = std::atoi(c.args[1].c_str());
    park_y = std::atoi(c.args[2].c_str());
  } else if (key == "states") {
    // Anything but `off`, even a missing value, turns the printing on.
    print_states = value != "off";
  } else if (key == "on_quit") {
    on_quit_continue = value == "continue";
  } else if (key == "cycle_max") {
    cycle_max = std::max(1, std::atoi(value.c_str()));
  } else if (key == "canvas") {
    int w = 0, h = 0;
    // Takes `800x600` as one word or `800 600` as two. A lone `800` matches only one number, so
    // the second form is tried if there is another word.
    bool read = std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2;
    if (!read && c.args.size() >= 3) {
      w = std::atoi(c.args[1].c_str());
      h = std::atoi(c.args[2].c_str());
      read = true;
    }
    if (!read || w < 320 || h < 240) {
      fail(c, "set canvas WxH");
    } else {
      // Clearing the low bit rounds down to an even size, so 801x601 becomes 800x600. A size under
      // 320x240 never gets here and the earlier canvas stays.
      qv7engine::g_play_canvas_w = w & ~1;
      qv7engine::g_play_canvas_h = h & ~1;
    }
  } else {
    fail(c, "unknown setting");
  }
  return kExecNext;
}

int Runner::exec_key(const Cmd& c) {
  ++pc;
  const int sc = scancode_for(c.args[0]);
  // 0 is SDL_SCANCODE_UNKNOWN, so no key array slot is touched for an unknown name.
  if (sc == 0) {
    fail(c, "unknown key '" + c.args[0] + "'");
    return kExecYield;
  }
  const int m = mods_of(c);
  // Must come before the key's own slot is set: press_mods clears the slots of modifiers not in
  // the mask, so for `key shift` the reverse order would wipe out the key just pressed.
  press_mods(m);
  const_cast<Uint8*>(SDL_GetKeyboardState(nullptr))[sc] = 1;
  qv7engine::InputEvent ev;
  qv7engine::key_event_from_sdl(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc)), static_cast<Uint16>(m), ev);
  ev.time = now_ms();
  pending.push_back(ev);
  // Nothing in this method lifts the key again; the entry records how long it stays down, the
  // command's number for `hold` and 1 for `key`.
  held_keys[sc] = c.op == "hold" ? c.n : 1;
  return kExecYield;
}

int Runner::exec_if(const Cmd& c, Probe& p) {
  std::string detail;
  // A condition that does not hold is a logged skip, not a failure.
  if (qv7play::eval_expr(c.expr, p, vars, detail) != qv7play::kExprHolds) {
    emit("PLAY skip L" + std::to_string(c.line) + " f=" + std::to_string(frame) + " (" + detail + ")", echo);
    // The condition is checked again on every pass of a nested place. If it stops holding halfway,
    // the step must go back to 0, or the next place would resume with this one's point.
    if (!c.then.empty() && c.then[0].op == "place") place_step = 0;
    ++pc;
    return kExecNext;
  }
  // `pc` is left to the nested command, which moves it when it has finished.
  return exec(c.then[0], p);
}

// Clicks one target until the expression holds. The expression is checked before each click, so a
// value that is already right costs no click at all.
int Runner::exec_cycle(const Cmd& c, Probe& p) {
  std::string detail;
  if (qv7play::eval_expr(c.expr, p, vars, detail) == qv7play::kExprHolds) {
    ++pc;
    cycle_clicks = 0;
    return kExecNext;
  }
  // Counts before clicking. With cycle_max at 3, passes one to three click, and the fourth fails
  // only after the expression has been checked once more, so the third click's effect still
  // counts.
  if (++cycle_clicks > cycle_max) {
    fail(c, detail + " (after " + std::to_string(cycle_max) + " clicks)");
    ++pc;
    cycle_clicks = 0;
    return kExecNext;
  }
  Cmd target = c;
  // Keeps only the first word, so that point_of sees the target's name and nothing after it.
  target.args.resize(1);
  int x = 0, y = 0;
  if (point_of(target, p, 0, x, y)) {
    click_at(x, y, false);
  } else {
    // The lookup has failed and been reported. Moving on here prevents the same failure on every
    // later frame.
    ++pc;
    cycle_clicks = 0;
  }
  return kExecYield;
}

int Runner::exec_click(const Cmd& c, Probe& p) {
  const std::string name = target_name(c, 0);
  int x = 0, y = 0;
  // A cameo on a sidebar tab that is not shown: open its tab first, a few tries at most.
  if (name.rfind("cameo:", 0) == 0 && !p.targets.count(name) && current_scene &&
      current_scene->locate("cameotab:" + name.substr(6), x, y)) {
    // `pc` stays put, so the command runs again on a later frame and looks for the cameo afresh.
    // After four tab clicks the fifth pass falls through to the normal lookup, which reports the
    // cameo if it is still not found.
    if (++tab_clicks <= 4) {
      click_at(x, y, false);
      return kExecYield;
    }
  }
  tab_clicks = 0;
  ++pc;
  // The flag covers this one lookup and is cleared straight after, so later failures are not
  // affected by it.
  soft = has_word(c, "soft");
  const bool found = point_of(c, p, 0, x, y);
  soft = false;
  if (found) {
    // Sets the modifiers before the events are built. A click without modifier words thus also
    // releases those left from an earlier command.
    press_mods(mods_of(c));
    click_at(x, y, has_word(c, "right"));
    if (!has_word(c, "nopark")) park_pending = true;
  }
  return kExecYield;
}

int Runner::exec_drag(const Cmd& c, Probe& p) {
  ++pc;
  if (c.args.size() < 5) {
    fail(c, "drag cell|xy X1 Y1 X2 Y2");
    return kExecYield;
  }
  // Each end becomes a command of its own that point_of can read from its first word: `drag cell 1
  // 2 3 4` splits into `cell 1 2` and `cell 3 4`. Being copies, they keep the line and tags for
  // failure messages.
  Cmd from = c, to = c;
  from.args = {c.args[0], c.args[1], c.args[2]};
  to.args = {c.args[0], c.args[3], c.args[4]};
  // The words after the points (onscreen, right) still apply to both.
  for (std::size_t i = 5; i < c.args.size(); ++i) {
    from.args.push_back(c.args[i]);
    to.args.push_back(c.args[i]);
  }
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Both ends are resolved before anything is queued, so a bad second point cannot leave the
  // button held down.
  if (!point_of(from, p, 0, x1, y1) || !point_of(to, p, 0, x2, y2)) return kExecYield;
  const bool right = has_word(c, "right");
  move_to(x1, y1);
  button(x1, y1, right, true);
  // Gives the scene a movement with the button held before the end point: from 100,100 to 200,160
  // it passes 150,130.
  move_to((x1 + x2) / 2, (y1 + y2) / 2);
  move_to(x2, y2);
  button(x2, y2, right, false);
  park_pending = true;
  return kExecYield;
}

// Plays finger events into the gesture recogniser with times set ahead of t0, so a gesture lasting
// most of a second is finished within this one call. What the recogniser makes of it is then
// queued as ordinary input.
int Runner::exec_touch(const Cmd& c, Probe& p) {
  ++pc;
  if (c.args.empty()) {
    fail(c, "touch tap|dtap|hold|drag|boxdrag|pan2 ...");
    return kExecYield;
  }
  const std::string g = exec_arg(c, 0);
  const std::uint32_t t0 = now_ms();
  int x = 0, y = 0;
  if (g == "tap" || g == "dtap" || g == "hold") {
    if (c.args.size() >= 2 && point_of(c, p, 1, x, y)) {
      gestures.finger_down(1, x, y, t0);
      if (g == "hold") {
        // The tick lets 700 ms pass with the finger still down, before the lift at 720.
        gestures.tick(t0 + 700);
        gestures.finger_up(1, x, y, t0 + 720);
      } else {
        gestures.finger_up(1, x, y, t0 + 60);
      }
      if (g == "dtap") {
        // The second tap lands 140 ms after the first lift (200 against 60) and a few pixels away.
        gestures.finger_down(1, x + 3, y + 2, t0 + 200);
        gestures.finger_up(1, x + 3, y + 2, t0 + 260);
      }
    }
  } else if (g == "drag" || g == "boxdrag" || g == "pan2") {
    Cmd from = c, to = c;
    const bool rel = exec_arg(c, 1) == "rel";
    // The gesture word is dropped and the rest split as for drag: `touch drag rel T 0 0 1 1` gives
    // `rel T 0 0` and `rel T 1 1`.
    if (rel && c.args.size() >= 7) {
      from.args = {c.args[1], c.args[2], c.args[3], c.args[4]};
      to.args = {c.args[1], c.args[2], c.args[5], c.args[6]};
    } else if (!rel && c.args.size() >= 6) {
      from.args = {c.args[1], c.args[2], c.args[3]};
      to.args = {c.args[1], c.args[4], c.args[5]};
    } else {
      fail(c, rel ? "touch " + g + " rel <target> FX1 FY1 FX2 FY2"
                  : "touch " + g + " xy|cell X1 Y1 X2 Y2 | rel <target> FX1 FY1 FX2 FY2");
      return kExecYield;
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (point_of(from, p, 0, x1, y1) && point_of(to, p, 0, x2, y2)) {
      const bool two = g == "pan2";
      std::uint32_t u = t0;
      gestures.finger_down(1, x1, y1, u);
      if (two) gestures.finger_down(2, x1 + 80, y1, t0 + 5);
      // The finger rests for 700 ms before it first moves, which is all that sets this apart from
      // a plain drag.
      if (g == "boxdrag") {
        u = t0 + 700;
        gestures.tick(u);
      }
      // Eight steps 16 ms apart. Multiplying before dividing makes the last step land exactly on
      // the end point: from 0 to 100 the path is 12, 25, 37, 50, 62, 75, 87, 100. The second
      // finger of pan2 stays 80 pixels to the right throughout.
      for (int i = 1; i <= 8; ++i) {
        const int px = x1 + (x2 - x1) * i / 8, py = y1 + (y2 - y1) * i / 8;
        u += 16;
        gestures.finger_move(1, px, py, u);
        if (two) gestures.finger_move(2, px + 80, py, u + 1);
      }
      gestures.finger_up(1, x2, y2, u + 20);
      if (two) gestures.finger_up(2, x2 + 80, y2, u + 25);
    }
  } else {
    fail(c, "unknown touch gesture '" + g + "'");
  }
  // One gesture can yield several events; all are queued in the order the recogniser gives them.
  qv7engine::InputEvent ev;
  while (gestures.pop(ev)) pending.push_back(ev);
  return kExecYield;
}

// Ends a place. Resetting the step makes the next place search for a cell of its own, and no move
// is queued here, only the press and release.
int Runner::place_click(int x, int y) {
  ++pc;
  place_step = 0;
  button(x, y, false, true);
  button(x, y, false, false);
  park_pending = true;
  return kExecYield;
}

// Runs over several frames with place_step as its state. Step 0 picks a cell and moves the cursor
// there; later steps compare the placement origin the scene reports with its target, and try
// another offset while they differ. `pc` moves only on a failure in step 0 or in place_click.
int Runner::exec_place(const Cmd& c, Probe& p) {
  if (place_step == 0) {
    int cx = 0, cy = 0;
    bool found = false;
    if (!p.auto_place) {
      ++pc;
      fail(c, "missing-probe:auto_place");
      return kExecYield;
    }
    if (exec_arg(c, 0) == "near" && c.args.size() >= 3) {
      if (!p.auto_place_near) {
        ++pc;
        fail(c, "missing-probe:auto_place_near");
        return kExecYield;
      }
      found = p.auto_place_near(std::atoi(c.args[1].c_str()), std::atoi(c.args[2].c_str()), cx, cy);
    } else {
      found = p.auto_place(cx, cy);
    }
    if (!found) {
      ++pc;
      fail(c, "no valid placement cell (or nothing armed)");
      return kExecYield;
    }
    bool on_screen = p.cell_to_screen && p.cell_to_screen(cx, cy, place_x, place_y);
    // Centring changes where the cell lies on screen, so the point has to be converted again
    // afterwards.
    if (!on_screen && p.cell_to_screen && p.center_on) {
      p.center_on(cx, cy);
      on_screen = p.cell_to_screen(cx, cy, place_x, place_y);
    }
    if (!on_screen) {
      ++pc;
      fail(c, "placement cell off-screen (" + std::to_string(cx) + "," + std::to_string(cy) + ")");
      return kExecYield;
    }
    emit("PLAY place L" + std::to_string(c.line) + " cell=" + std::to_string(cx) + "," + std::to_string(cy) +
             " xy=" + std::to_string(place_x) + "," + std::to_string(place_y),
         false);
    move_to(place_x, place_y);
    // A scene that does not report a placement target gives nothing to compare, so the click
    // follows the move at once.
    if (!p.nums.count("place_target_x")) return place_click(place_x, place_y);
    // Step 1 means that the first offset, 0,0, has been tried by the move just queued.
    place_step = 1;
    return kExecYield;
  }
  const bool reports = p.nums.count("place_origin_x") && p.nums.count("place_origin_y") &&
                       p.nums.count("place_target_x") && p.nums.count("place_target_y");
  if (!reports) return place_click(place_x, place_y);
  if (p.num("place_origin_x") == p.num("place_target_x") && p.num("place_origin_y") == p.num("place_target_y")) {
    // The offset that worked is the one queued on the previous pass, hence the minus one: at step
    // 3 it is entry 2, 0,15, and the click goes 15 pixels below the point.
    const int* n = kPlaceNudge[place_step - 1];
    return place_click(place_x + n[0], place_y + n[1]);
  }
  // The table has 13 entries. Step 12 queues the last one and becomes 13, which gets its
  // comparison on the next pass and then goes no further.
  if (place_step < 13) {
    const int* n = kPlaceNudge[place_step];
    move_to(place_x + n[0], place_y + n[1]);
    ++place_step;
    return kExecYield;
  }
  // No offset brought origin and target together, so the click goes to the cell's original point.
  return place_click(place_x, place_y);
}

}  // namespace qv7play_drv
