// What the presentation made of the match: its sound counters, the infantry sequences, the
// effect, projectile and beam counts, the unit voices, the radar and superweapon events and the
// drawing counters.
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "engine/world/inf_anim.h"
#include "engine/world/superweapon.h"
#include "game/paint/unit_painter.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "render/local_house.h"
#include "render/pres_layers.h"
#include "render/pres_log.h"
#include "render/terrain_list.h"

namespace qv7engine {

namespace {

// The unit types and voice events scripts ask about, in the order their keys are written.
const char* const kProbeVoiceTypes[] = {"E1",   "E2",   "HTNK",    "ENGINEER", "SENGINEER", "CIV1",  "CIV3",
                                        "CTECH", "COW", "JUMPJET", "ORCA",     "DTRUCK",    "GHOST", "SAPC"};
// The place of a name here is the case number in probe_voice_of, so the two must change together:
// index 4 is "move_sound", and case 4 returns v.move_sound.
const char* const kProbeVoiceEvents[] = {"select", "die", "deploy", "feedback", "move_sound", "crush", "report"};

// Hands back a reference into v, so v must outlive the use of the result. An event past 5 falls to
// the default and reads as the report voice.
const std::string& probe_voice_of(const UnitVoices& v, std::size_t event) {
  switch (event) {
    case 0: return v.select;
    case 1: return v.die;
    case 2: return v.deploy_sound;
    case 3: return v.feedback;
    case 4: return v.move_sound;
    case 5: return v.crush_sound;
    default: return v.report;
  }
}

constexpr std::size_t kProbeVoiceTypeCount = std::size(kProbeVoiceTypes);
constexpr std::size_t kProbeVoiceEventCount = std::size(kProbeVoiceEvents);

// The keys of every type and event, made once: they are the same in every probe.
const std::string& probe_voice_key(std::size_t type, std::size_t event) {
  // The local static is filled by the lambda on the first call and only read after that. The index
  // order follows the two name arrays, so keys[0][1] is "voice(E1,die)".
  static const std::array<std::array<std::string, kProbeVoiceEventCount>, kProbeVoiceTypeCount> keys = [] {
    std::array<std::array<std::string, kProbeVoiceEventCount>, kProbeVoiceTypeCount> made;
    for (std::size_t t = 0; t < kProbeVoiceTypeCount; ++t)
      for (std::size_t e = 0; e < kProbeVoiceEventCount; ++e)
        made[t][e] = std::string("voice(") + kProbeVoiceTypes[t] + "," + kProbeVoiceEvents[e] + ")";
    return made;
  }();
  // Nothing checks the two indices; callers must keep them below kProbeVoiceTypeCount and
  // kProbeVoiceEventCount.
  return keys[type][event];
}

}  // namespace

// The counters go over under the keys they already have, so a sound or event that was not counted
// gets no key from here.
void GameScene::probe_audio_counts(qv7play::Probe& probe) const {
  probe.families.insert({"snd", "why", "eva", "evareq"});
  for (const auto& [key, count] : g_pres_audio_counts) probe.nums[key] = count;
}

void GameScene::probe_effects(qv7play::Probe& probe) const {
  probe.families.insert("iseq");
  // Set before the loop so that the key exists even when no soldier is prone. The sequence keys
  // have no such start: one appears only once a soldier plays that sequence.
  probe.nums["iprone"] = 0;
  // A dying soldier still plays its death sequence: it counts until it is gone.
  for (const Unit& u : world_.units()) {
    if (!u.alive || !u.infantry) continue;
    // Adds to what the key holds, starting from zero for a new key. The probe must therefore
    // arrive without counts of an earlier publication, or they would be added in.
    probe.nums["iseq(" + std::string(inf_seq_name(u.anim.seq)) + ")"] += 1;
    if (u.anim.prone) probe.nums["iprone"] += 1;
  }

  const PresEffects& fx3 = pres_.effects_;
  probe.nums["corpses"] = pres_.fx_.count_role(PresFx::kRoleCorpse);
  probe.nums["death_anims"] = pres_.fx_.count_role(PresFx::kRoleDeath);
  probe.nums["veh_explosions"] = pres_.fx_.count_role(PresFx::kRoleVehicleExplosion);
  probe.nums["unloading_drawn"] = static_cast<double>(g_unloading_class.size());
  probe.nums["fx_systems"] = static_cast<double>(fx3.systems_.size());
  std::size_t particles = 0;
  // Sums over the systems, so a system whose particles are all gone still counts in fx_systems but
  // adds nothing here.
  for (const PresEffects::Sys& s : fx3.systems_) particles += s.parts.size();
  probe.nums["fx_particles"] = static_cast<double>(particles);
  probe.nums["fx_debris"] = static_cast<double>(fx3.debris_.size() + fx3.voxel_debris_.size());
  probe.nums["fx_twinkles"] = static_cast<double>(fx3.twinkles.size());
  probe.nums["fx_wakes"] = static_cast<double>(fx3.wakes_started_);
  probe.nums["fx_lines"] = static_cast<double>(fx3.line_trails_.size());
  probe.nums["fx_v3_puffs"] = static_cast<double>(fx3.rocket_puffs_);
  probe.nums["fx_splashes"] = static_cast<double>(fx3.splashes_started_);
  probe.nums["ambient_live"] = static_cast<double>(pres_.ambient_.size());
  const std::vector<Projectile>& shots = world_.projectiles_;
  probe.nums["projectiles"] = static_cast<double>(shots.size());
  std::string launcher;
  // back() on an empty vector is undefined, so the launcher is looked up only when a shot exists.
  // The last element stands for the latest entry in the list.
  if (!shots.empty()) {
    const Projectile& last = shots.back();
    // The shooter is checked before it is used as an index into the units. Without a valid one, a
    // firing building gives "building", and failing that the text stays empty.
    if (world_.valid_unit(last.shooter))
      launcher = world_.units()[static_cast<std::size_t>(last.shooter)].type_name;
    else if (last.firing_building >= 0)
      launcher = "building";
  }
  probe.texts["proj_last"] = launcher;
  probe.nums["fx_anims"] = static_cast<double>(pres_.fx_.anims.size());

  probe.families.insert("pres");
  for (const auto& [name, count] : pres_.event_counts_) {
    std::string key = name;
    // Keys carry no spaces: a count named "a b" is written as "pres(a_b)". Two names that differ
    // only in space and underscore would share a key, and the later one would win.
    for (char& c : key)
      if (c == ' ') c = '_';
    probe.nums["pres(" + key + ")"] = count;
  }

  // The counter runs one ahead of the number reported: a counter of 5 reads as 4 beams.
  probe.nums["beams_added"] = pres_.fx_.beam_counter - 1;
  probe.nums["beams_live"] = static_cast<double>(pres_.fx_.beams.size());
  probe.nums["mc_pairs"] = static_cast<double>(pres_.fx_.links.size());
  probe.nums["sinking_hulls"] = static_cast<double>(g_pres_sinkers.size());
  // -1 stands for an empty selection, where front() must not be called.
  probe.nums["first_selected"] = pres_.selected_.empty() ? -1 : pres_.selected_.front();
}

// Each type takes its voices from the first source that has them: a loaded table entry, then a
// fresh reading of the rules, then an entry that is not loaded. Without an audio system all texts
// come from the default UnitVoices.
void GameScene::probe_voices(qv7play::Probe& probe) const {
  const AudioSystem* audio = pres_.audio_system_;
  const UnitVoices none;
  for (std::size_t t = 0; t < kProbeVoiceTypeCount; ++t) {
    // The names are already in capitals, as the voice table keeps them. A type the table has
    // not loaded reads as the rules give it; the probe loads nothing into the table itself.
    const char* type = kProbeVoiceTypes[t];
    // Declared outside the branches because voices may point at it until the event loop below has
    // copied the texts.
    UnitVoices read;
    const UnitVoices* voices = &none;
    if (audio != nullptr) {
      const auto it = audio->voices.find(type);
      if (it != audio->voices.end() && it->second.loaded) voices = &it->second;
      else if (pres_.rules_ != nullptr) voices = &(read = pres_.read_voices(*pres_.rules_, type));
      else if (it != audio->voices.end()) voices = &it->second;
    }
    for (std::size_t e = 0; e < kProbeVoiceEventCount; ++e)
      probe.texts[probe_voice_key(t, e)] = probe_voice_of(*voices, e);
  }
}

void GameScene::probe_event_counts(qv7play::Probe& probe) const {
  probe.nums["radar_pings"] = static_cast<double>(g_radar_pings.size());
  probe.nums["sw_strikes"] = static_cast<double>(world_.an_.strikes.size());
  // The position is overwritten by each bolt, so the last one in the list wins: bolts at (10,12)
  // and then (30,8) give a count of 2 and the position 30, 8. With no bolt both coordinates stay
  // -1.
  int bolts = 0, bolt_x = -1, bolt_y = -1;
  for (const SwEvent& e : world_.an_.sw_events) {
    if (e.kind != static_cast<std::int32_t>(SwEventKind::Bolt)) continue;
    ++bolts;
    bolt_x = e.cell_x;
    bolt_y = e.cell_y;
  }
  probe.nums["sw_bolts"] = bolts;
  probe.nums["sw_bolt_x"] = bolt_x;
  probe.nums["sw_bolt_y"] = bolt_y;
}

void GameScene::probe_drawing_counts(qv7play::Probe& probe) const {
  probe.nums["hover_unit"] = g_hover_unit;
  probe.nums["tile_misses"] = static_cast<double>(assets_.theater.tile_misses());
  probe.nums["tile_fallbacks"] = terrain_fallback_cells();
}

}  // namespace qv7engine
