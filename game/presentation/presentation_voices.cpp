// Unit voices: each type's voice and sound names read once from the rules, and the per-frame
// unit audio that answers selection and orders, plays movement loops and warns of attacked ore
// miners.
#include <iterator>
#include "assets/ini_text.h"
#include "game/presentation/audio_system.h"
#include "engine/world/abilities.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Looks at the first character only, in either case, so "yes", "True" and "1" all pass. Empty text
// is false.
bool voices_yes(std::string_view v) {
  if (v.empty()) return false;
  const char c = qv7assets::ascii_upper(v.front());
  return c == 'Y' || c == 'T' || c == '1';
}

// An empty name that lets a choice list skip an entry which does not apply.
const std::string kNoVoice;

bool voices_moving(const Unit& u) {
  return !u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size());
}

// Returns the first name that is not empty, or the last one even if it is empty, so the list must
// have at least one entry. The result refers to the caller's own string and lives no longer than
// that.
const std::string& voices_first(std::initializer_list<const std::string*> names) {
  for (const std::string* n : names)
    if (!n->empty()) return *n;
  return **std::prev(names.end());
}

}  // namespace

// Pieces left empty after cleaning are dropped, so "A,,B" gives A and B. When no comma is left,
// the end of the text closes the last piece, and stepping past it ends the loop.
std::vector<std::string> Presentation::w5_split(std::string_view list) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    if (std::string piece = pres_clean(list.substr(at, comma - at)); !piece.empty()) out.push_back(std::move(piece));
    at = comma + 1;
  }
  return out;
}

// A single name is returned unchanged and does not advance the seed. A list holding nothing but
// commas gives an empty name.
std::string Presentation::pick_report(const std::string& list) {
  if (list.find(',') == std::string::npos) return list;
  const std::vector<std::string> pieces = w5_split(list);
  if (pieces.empty()) return {};
  report_seed_ = report_seed_ * 1664525u + 1013904223u;
  return pieces[(report_seed_ >> 8) % pieces.size()];
}

// Builds the record without storing it. Where a key is missing or there are no rules, the name
// stays empty and the callers' fallbacks take over.
UnitVoices Presentation::read_voices(const qv7assets::Rules& rules, const std::string& type) const {
  UnitVoices v;
  v.select = pres_clean(rules.voice_select(type));
  v.move = pres_clean(rules.voice_move(type));
  v.attack = pres_clean(rules.voice_attack(type));
  v.die = pres_clean(rules.die_sound(type));
  v.report = pres_clean(rules.weapon_report(pres_clean(rules.primary(type))));
  auto key = [&](std::string_view k) { return rules_ini_ ? pres_clean(rules_ini_->get(type, k)) : std::string(); };
  // A type whose primary weapon gives no report is tried again with its first numbered weapon.
  if (v.report.empty())
    if (const std::string weapon = key("Weapon1"); !weapon.empty()) v.report = pres_clean(rules.weapon_report(weapon));
  v.move_sound = key("MoveSound");
  v.crush_sound = key("CrushSound");
  if (rules_ini_) {
    v.feedback = key("VoiceFeedback");
    v.special_attack = key("VoiceSpecialAttack");
    v.enter = key("VoiceEnter");
    v.capture = key("VoiceCapture");
    v.harvest = key("VoiceHarvest");
    v.deploy = key("VoiceDeploy");
    v.deploy_sound = key("DeploySound");
    v.undeploy_sound = key("UndeploySound");
    v.sinking_sound = key("SinkingSound");
    v.crashing_sound = key("CrashingSound");
    v.voice_sinking = key("VoiceSinking");
    v.voice_crashing = key("VoiceCrashing");
    v.turret_rotate_sound = key("TurretRotateSound");
    v.c4 = voices_yes(key("C4"));
    v.primary_attack = key("VoicePrimaryWeaponAttack");
    v.primary_elite_attack = key("VoicePrimaryEliteWeaponAttack");
    v.secondary_attack = key("VoiceSecondaryWeaponAttack");
    v.secondary_elite_attack = key("VoiceSecondaryEliteWeaponAttack");
    v.activate_sound = key("ActivateSound");
    v.deactivate_sound = key("DeactivateSound");
    v.select_deactivated = key("VoiceSelectDeactivated");
    v.mind_cleared_sound = key("MindClearedSound");
    // The type's own sound comes first, with the general one as its default.
    if (v.mind_cleared_sound.empty()) v.mind_cleared_sound = pres_clean(rules_ini_->get("AudioVisual", "MindClearedSound"));
    v.spawned = voices_yes(key("Spawned"));
  }
  // Set even when no name was found, so that a type without voices is not read again on each
  // lookup.
  v.loaded = true;
  return v;
}

// Entries are stored under the upper-case type name and read once. The sounds are requested here
// as well, so later playback does not depend on a first use to load them.
void Presentation::add_voices(const qv7assets::Rules& rules, const std::string& type_name) {
  const std::string type = pres_upper(type_name);
  if (type.empty() || !audio_system_) return;
  std::map<std::string, UnitVoices>& voices = audio_system_->voices;
  if (auto it = voices.find(type); it != voices.end() && it->second.loaded) return;
  const UnitVoices v = read_voices(rules, type);
  if (rules_ini_) {
    // These two fields may hold comma lists, so each piece is requested by itself. The fields in
    // the loop below are passed on as single names.
    for (const std::string& s : w5_split(v.feedback)) audio_.ensure_sound(s);
    for (const std::string& s : w5_split(v.special_attack)) audio_.ensure_sound(s);
    for (const std::string* s : {&v.enter, &v.capture, &v.harvest, &v.deploy, &v.deploy_sound, &v.undeploy_sound,
                                 &v.sinking_sound, &v.crashing_sound, &v.voice_sinking, &v.voice_crashing,
                                 &v.turret_rotate_sound, &v.primary_attack, &v.primary_elite_attack,
                                 &v.secondary_attack, &v.secondary_elite_attack, &v.activate_sound,
                                 &v.deactivate_sound, &v.select_deactivated, &v.mind_cleared_sound})
      audio_.ensure_sound(*s);
  }
  // Filled in place. A std::map keeps the addresses of its entries when others are added, which is
  // what lets voices_at hold on to them.
  UnitVoices& stored = voices[type];
  stored = v;
  for (const std::string* s : {&v.select, &v.move, &v.attack, &v.die, &v.move_sound, &v.crush_sound})
    audio_.ensure_sound(*s);
  for (const std::string& s : w5_split(v.report)) audio_.ensure_sound(s);
}

// Tries the name as written first, which avoids the conversion for names already in upper case.
// Without rules the last line creates an empty, unloaded entry, so a reference is returned in each
// case. audio_system_ must not be null.
const UnitVoices& Presentation::voices_of(const Unit& u) {
  std::map<std::string, UnitVoices>& voices = audio_system_->voices;
  if (auto it = voices.find(u.type_name); it != voices.end() && it->second.loaded) return it->second;
  if (rules_) add_voices(*rules_, u.type_name);
  return voices[pres_upper(u.type_name)];
}

// A voices entry, once loaded, stays the one its type name finds (the table only gains entries
// and never unloads one), so a slot keeps it until the slot holds another type.
const UnitVoices& Presentation::voices_at(const std::vector<Unit>& units, std::size_t i) {
  const Unit& u = units[i];
  // The slots point into the voice table of one audio system, so they are dropped as soon as
  // another one is in use.
  if (voice_slots_system_ != audio_system_) {
    voice_slots_.clear();
    voice_slots_system_ = audio_system_;
  }
  if (voice_slots_.size() < units.size()) voice_slots_.resize(units.size());
  VoiceSlot& slot = voice_slots_[i];
  // The name comparison catches a slot index that now holds a unit of another type.
  if (slot.voices != nullptr && slot.type == u.type_name) return *slot.voices;
  const UnitVoices& v = voices_of(u);
  // A nameless type's entry stays the empty name's, which nothing ever loads.
  if (v.loaded || u.type_name.empty()) {
    slot.voices = &v;
    slot.type = u.type_name;
  } else {
    // An entry that is not loaded is not kept, so the next call looks it up again and can pick up
    // rules that have arrived since.
    slot.voices = nullptr;
  }
  return v;
}

// Each unit has one pending voice, and a newer request replaces an older one that has not started.
// The sound itself starts at the end of unit_audio. An empty name changes nothing, so a waiting
// voice survives it.
void Presentation::queue_voice(int unit, const std::string& sound, const char* why) {
  if (sound.empty()) return;
  UVoice& v = voice_queue_[unit];
  v.pending = sound;
  v.why = why;
}

// Picks the voice by guessing which weapon the order will use. Against a building, the C4 voice
// comes first, and otherwise the secondary counts if its warhead is marked as an airstrike.
// Against a unit, the target's height decides. With no valid target, the primary is assumed.
void Presentation::attack_voice(const World& world, int id, const UnitVoices& v, int attack_building) {
  const Unit& u = world.units()[std::size_t(id)];
  bool secondary = false;
  if (attack_building >= 0) {
    if (v.c4 && !v.special_attack.empty()) {
      queue_voice(id, pick_report(v.special_attack), "special attack order");
      return;
    }
    if (u.secondary.present) {
      const std::string warhead = rules_value(u.secondary.name, "Warhead");
      const std::string airstrike = qv7assets::to_lower(rules_value(warhead, "Airstrike"));
      secondary = voices_yes(airstrike);
    }
  } else if (u.secondary.present && world.valid_unit(u.target_unit)) {
    const Unit& t = world.units()[std::size_t(u.target_unit)];
    const bool airborne = t.flier && t.altitude > 0;
    // The secondary is chosen only when the primary cannot hit the target's layer and the
    // secondary can. For an airborne target, primary_aa false and anti_air true gives the
    // secondary.
    secondary =
        airborne ? !u.primary_aa && u.secondary.anti_air : !u.primary_ag && u.secondary.anti_ground;
  }
  const bool elite = world.vet_any_ && u.rank == 2;
  // A unit below elite rank has an empty name in the first place, so the choice moves on to the
  // weapon's normal voice and then to the general attack voice.
  const std::string& voice =
      secondary ? voices_first({elite ? &v.secondary_elite_attack : &kNoVoice, &v.secondary_attack, &v.attack})
                : voices_first({elite ? &v.primary_elite_attack : &kNoVoice, &v.primary_attack, &v.attack});
  queue_voice(id, voice, "attack order");
}

// Runs in three stages: sounds that follow each unit's state, the choice of the one unit that
// answers the player, and the start of waiting voices. The second stage fills the queue that the
// third empties, so an answer can start in the same frame.
void Presentation::unit_audio(const World& world, const InputActions& actions) {
  const std::vector<Unit>& units = world.units();
  const std::size_t n = units.size();
  moving_.resize(n, 0);
  // A strength of -1 marks a slot not seen before, which keeps a new ore miner from raising the
  // attack warning.
  last_strength_.resize(n, -1);
  move_loops_.resize(n, 0);
  deactivated_.resize(n, 0);
  const bool ready = audio_.ready();
  for (std::size_t i = 0; i < n; ++i) {
    const Unit& u = units[i];
    const UnitVoices& v = voices_at(units, i);
    const double x = u.pos_x, y = u.pos_y;
    const bool live = u.alive && u.death_clock < 0;
    const bool moving = live && u.carrier < 0 && voices_moving(u);
    if (!v.move_sound.empty() && !u.flier && u.vehicle) {
      const std::string& name = v.move_sound;
      bool looping = false;
      if (audio_.sounds_) {
        // Whether a sound loops is looked up once per name and remembered, because this runs for
        // each unit on each frame.
        auto cached = audio_.loop_cache_.find(name);
        if (cached == audio_.loop_cache_.end()) {
          const qv7assets::SoundEntry entry = audio_.sounds_->entry(name);
          bool loop = false;
          for (const std::string& word : entry.control) loop = loop || word == "loop";
          cached = audio_.loop_cache_.emplace(name, loop).first;
        }
        looping = cached->second;
      }
      // A handle of 0 means no loop, 1 a loop that is logged but has no playing sound behind it,
      // and larger values a real loop in the audio front.
      std::int32_t& handle = move_loops_[i];
      if (moving && !moving_[i]) {
        if (!looping) {
          audio_.play_at(name, x, y, "move start");
        } else {
          pres_log(frame_, "sound " + name + " (move loop)");
          handle = ready ? static_cast<std::int32_t>(audio_.loop_at(name, x, y)) : 1;
          if (handle == 0) handle = 1;
        }
      } else if (moving) {
        if (handle > 1 && !audio_.update_loop(std::uint32_t(handle), x, y))
          handle = static_cast<std::int32_t>(audio_.loop_at(name, x, y));
      } else if (handle != 0) {
        // Only a real loop needs stopping, but the log line is written for both kinds.
        if (handle != 1) audio_.stop_loop(std::uint32_t(handle));
        pres_log(frame_, "sound-stop " + name + " (move loop)");
        handle = 0;
      }
    }
    moving_[i] = moving ? 1 : 0;
    if (!live) {
      // Death clears the mark without an activation sound.
      deactivated_[i] = 0;
    } else if (unit_unpowered(u) != (deactivated_[i] != 0)) {
      if (unit_unpowered(u))
        audio_.play_at(v.deactivate_sound, x, y, "deactivate");
      else
        audio_.play_at(v.activate_sound, x, y, "activate");
      deactivated_[i] = unit_unpowered(u) ? 1 : 0;
    }
    // The warning needs a real loss of strength that the miner survived. radar_event stands last
    // so that it is called only when all else holds, and its refusal keeps the line unspoken.
    if (u.house == g_local_house && u.harvester && live && last_strength_[i] >= 0 &&
        last_strength_[i] > u.strength && u.strength > 0 && radar_event(4, x, y))
      audio_.eva("EVA_OreMinerUnderAttack");
    last_strength_[i] = u.strength;
  }

  // One unit answers for the whole group. After a selection it is the first that newly joined, and
  // after an order the first of the player's own in joining order. If neither is found, the unit
  // named by the input stands.
  int chosen = actions.ack_unit;
  if (actions.select_ack) {
    if (!newly_selected_.empty()) chosen = newly_selected_.front();
  } else if (actions.attack_ack || actions.order_ack) {
    for (const std::int32_t id : selected_)
      if (world.valid_unit(id) && units[std::size_t(id)].house == g_local_house) {
        chosen = id;
        break;
      }
  }
  if (world.valid_unit(chosen)) {
    const Unit& u = units[std::size_t(chosen)];
    const UnitVoices& v = voices_of(u);
    // Units of passive houses answer a selection, but not an order.
    const bool passive = u.house >= 0 && std::size_t(u.house) < world.passive_houses_.size() &&
                         world.passive_houses_[std::size_t(u.house)] != 0;
    if (u.house == g_local_house || passive) {
      if (actions.select_ack) {
        queue_voice(chosen, unit_unpowered(u) && !v.select_deactivated.empty() ? v.select_deactivated : v.select,
                    "select");
      } else if (u.house == g_local_house && actions.attack_ack) {
        attack_voice(world, chosen, v, actions.attacked_building);
      } else if (u.house == g_local_house && actions.order_ack) {
        // Each order falls back towards the plain move voice. Deploying is the exception: without
        // a deploy voice the queue ignores the empty name and the unit stays silent.
        switch (actions.order_kind) {
          case 1: queue_voice(chosen, voices_first({&v.enter, &v.move}), "enter order"); break;
          case 2: queue_voice(chosen, voices_first({&v.capture, &v.enter, &v.move}), "capture order"); break;
          case 3: queue_voice(chosen, voices_first({&v.harvest, &v.move}), "harvest order"); break;
          case 4:
            queue_voice(chosen, v.special_attack.empty() ? v.move : pick_report(v.special_attack), "special order");
            break;
          case 5: queue_voice(chosen, v.deploy, "deploy order"); break;
          default: queue_voice(chosen, v.move, "move order"); break;
        }
      }
    }
  }
  if (actions.repair_click) audio_.eva("EVA_Repairing");

  // A unit does not talk over itself: a waiting voice stays pending until the current one ends.
  for (auto& [unit, v] : voice_queue_) {
    if (v.pending.empty()) continue;
    if (v.handle != 0 && ready && audio_system_->mixer->voice_alive(v.handle)) {
      // A request for the sound already being spoken is dropped, so repeated clicks do not line up
      // the same words again.
      if (v.playing == v.pending) v.pending.clear();
      continue;
    }
    pres_log(audio_.log_frame_, "sound " + v.pending + " (" + v.why + ")");
    // When audio is not ready, the voice is still logged and taken off the queue with a handle of
    // 0, so old requests do not pile up and sound later.
    v.handle = 0;
    if (ready) {
      audio_.ensure_sound(v.pending);
      v.handle = audio_system_->mixer->play_at(v.pending, 0, 8192);
    }
    v.playing = v.pending;
    v.pending.clear();
  }
}

}  // namespace qv7engine
