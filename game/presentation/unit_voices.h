// The voice and sound names of one unit type, kept per type in the audio bundle.
#pragma once

#include <string>

namespace qv7engine {

struct UnitVoices {
  std::string select;
  std::string move;
  std::string attack;
  std::string die;
  std::string report;  // a comma list
  std::string move_sound;
  std::string crush_sound;
  std::string feedback;        // a comma list
  std::string special_attack;  // a comma list
  std::string enter;
  std::string capture;
  std::string harvest;
  std::string deploy;
  std::string deploy_sound;
  std::string undeploy_sound;
  std::string sinking_sound;
  std::string crashing_sound;
  std::string voice_sinking;
  std::string voice_crashing;
  std::string turret_rotate_sound;
  bool c4 = false;
  std::string primary_attack;
  std::string primary_elite_attack;
  std::string secondary_attack;
  std::string secondary_elite_attack;
  std::string activate_sound;
  std::string deactivate_sound;
  std::string select_deactivated;
  std::string mind_cleared_sound;
  bool spawned = false;
  bool loaded = false;
};

}  // namespace qv7engine
