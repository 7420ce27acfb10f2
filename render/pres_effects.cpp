// The effects layer's set-up, its rules lookups, its generator and the particle type tables.
#include "render/pres_effects.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "assets/asset_fs.h"
#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "engine/world/world.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

int fx3_atoi(std::string_view v) { return qv7assets::leading_int(v).value_or(0); }
double fx3_atof(std::string_view v) { return qv7assets::leading_double(v).value_or(0.0); }

// Cuts at the first ';' and trims the rest, so "6 ; note" gives "6". Without a ';', find returns
// npos and the whole value is kept.
std::string fx3_clean(std::string_view v) {
  return std::string(qv7assets::trim(v.substr(0, v.find(';'))));
}

// An integer key whose default is not 0: atoi of a non-empty value, else the default.
int fx3_int_or(const PresEffects& e, std::string_view s, std::string_view key, int fallback) {
  // The fallback covers only an empty value; text that holds no leading number gives 0.
  const std::string v = e.rget(s, key);
  return v.empty() ? fallback : fx3_atoi(v);
}

}  // namespace

// Scans once, collecting digits only between '(' and ')'. Characters that are neither digits nor
// separators are skipped, and a group without its ')' adds no colour. "(300,20,5)" gives red 44,
// green 20, blue 5.
std::vector<SDL_Color> fx_color_list(std::string_view value) {
  std::vector<SDL_Color> out;
  std::array<std::uint32_t, 3> slots{};
  bool in_group = false;
  std::size_t k = 0;
  std::uint32_t number = 0;
  for (const char c : value) {
    if (c == '(') {
      in_group = true;
      k = 0;
      number = 0;
    } else if (!in_group) {
      continue;
    } else if (c >= '0' && c <= '9') {
      number = number * 10 + static_cast<std::uint32_t>(c - '0');
    } else if (c == ',' || c == ')') {
      // A fourth or later number in a group is dropped here, which keeps the index inside the
      // array.
      if (k < 3) slots[k++] = number;
      number = 0;
      if (c == ')') {
        out.push_back({static_cast<std::uint8_t>(slots[0] % 256), static_cast<std::uint8_t>(slots[1] % 256),
                       static_cast<std::uint8_t>(slots[2] % 256), 255});
        in_group = false;
      }
    }
  }
  return out;
}

// Keeps plain pointers to the layer and the rules, so both must outlive this object. Call it
// before any type lookup: ps_type and pt_type remember their first answer for a name.
void PresEffects::init(PresFx& layer, const qv7assets::Ini& rules, const qv7assets::MixFile&,
                       const std::string& data_dir) {
  fx = &layer;
  rules_ = &rules;
  // The expansion's own rules hide whole sections of the match rules; without them the match
  // rules stand alone.
  try {
    const qv7assets::MixFile expand = qv7assets::MixFile::open_path(data_dir + "expand01.mix");
    if (const qv7assets::MixEntry* e = expand.find("rules.ini"))
      expand_rules_ = qv7assets::Ini::parse(expand.read(*e));
  } catch (const std::exception&) {
    // An empty Ini has no sections, so rget then falls through to the match rules for every name.
    expand_rules_ = qv7assets::Ini();
  }
  // Takes the first non-empty value in the order the sections are listed. It reads the match rules
  // directly, not the expansion rules.
  auto general = [&](std::string_view key) {
    for (const char* s : {"General", "AudioVisual", "CombatDamage"})
      if (std::string v = fx3_clean(rules.get(s, key)); !v.empty()) return v;
    return std::string();
  };
  const std::string gravity = general("Gravity");
  gravity_ = gravity.empty() ? 6 : fx3_atof(gravity);
  wake_ = general("Wake");
  ore_twinkle_ = general("OreTwinkle");
  // A missing key reads as 0 and is raised to 1, so the chance set here is at least 1.
  ore_twinkle_chance_ = std::max(1, fx3_atoi(general("OreTwinkleChance")));
  metallic_debris_ = PresFx::split(general("MetallicDebris"));
  splash_list_ = PresFx::split(general("SplashList"));
  condition_yellow_ = fx_condition(rules, "ConditionYellow", 0.5);
  condition_red_ = fx_condition(rules, "ConditionRed", 0.25);
  std::vector<std::uint8_t> bytes;
  try {
    // Without a readable file the flag keeps its initial false; it turns true only after the load
    // has returned without throwing.
    if (layer.fs_ && layer.fs_->read("voxels.vpl", bytes)) {
      vpl_ = qv7assets::Vpl::load(bytes);
      vpl_loaded_ = true;
    }
  } catch (const std::exception&) {
    vpl_loaded_ = false;
  }
}

double fx_condition(const qv7assets::Ini& rules, std::string_view key, double fallback) {
  return fx_condition_value(rules.get("AudioVisual", key), fallback);
}

// "50%" and "0.5" both give 0.5; a bare "50" stays 50, as only the percent sign causes the
// division.
double fx_condition_value(std::string_view value, double fallback) {
  const std::string v = fx3_clean(value);
  if (v.empty()) return fallback;
  const double d = fx3_atof(v);
  return v.find('%') != std::string::npos ? d / 100 : d;
}

// The choice is made per section, not per key: once the expansion rules have the section, a key
// missing there comes back empty even if the match rules define it.
std::string PresEffects::rget(std::string_view section, std::string_view key) const {
  if (expand_rules_.has(section)) return fx3_clean(expand_rules_.get(section, key));
  return rules_ ? fx3_clean(rules_->get(section, key)) : std::string();
}

int PresEffects::num(std::string_view section, std::string_view key) const { return fx3_atoi(rget(section, key)); }

double PresEffects::dbl(std::string_view section, std::string_view key, double fallback) const {
  const std::string v = rget(section, key);
  return v.empty() ? fallback : fx3_atof(v);
}

// Only the first letter counts, in either case: "yes", "True" and "1" pass, while an empty value
// is false.
bool PresEffects::yes(std::string_view value) {
  if (value.empty()) return false;
  const char c = qv7assets::ascii_upper(value.front());
  return c == 'Y' || c == 'T' || c == '1';
}

// Case is ignored, and an empty or unknown word falls to 0, the smoke behaviour.
int PresEffects::behaves(std::string_view value) {
  const std::string v = qv7assets::to_lower(value);
  if (v == "gas") return 1;
  if (v == "fire") return 2;
  if (v == "spark") return 3;
  if (v == "railgun") return 4;
  return 0;
}

// Builds the type on first use and caches it under its upper-case name. The map owns each type
// through a unique_ptr, so a returned pointer stays valid as more types are added.
const FxPsType* PresEffects::ps_type(const std::string& name) {
  const std::string u = qv7assets::to_upper(name);
  if (u.empty()) return nullptr;
  if (auto it = ps_types_.find(u); it != ps_types_.end()) return it->second.get();
  std::unique_ptr<FxPsType> t;
  // A section counts as a particle system only if it names what it holds; otherwise the result is
  // null.
  if ((expand_rules_.has(u) || (rules_ && rules_->has(u))) && !rget(u, "HoldsWhat").empty()) {
    t = std::make_unique<FxPsType>();
    t->name = u;
    t->holds_what = qv7assets::to_upper(rget(u, "HoldsWhat"));
    t->spawns = yes(rget(u, "Spawns"));
    t->spawn_frames = fx3_int_or(*this, u, "SpawnFrames", 1);
    t->slowdown = dbl(u, "Slowdown", 0);
    t->particle_cap = fx3_int_or(*this, u, "ParticleCap", 10);
    t->spawn_radius = num(u, "SpawnRadius");
    t->spawn_cutoff = dbl(u, "SpawnCutoff", 30);
    t->spawn_translucency_cutoff = dbl(u, "SpawnTranslucencyCutoff", 30);
    t->behaves_like = behaves(rget(u, "BehavesLike"));
    t->lifetime = fx3_int_or(*this, u, "Lifetime", -1);
    t->spark_spawn_frames = num(u, "SparkSpawnFrames");
    t->spawn_spark_percentage = dbl(u, "SpawnSparkPercentage", 1);
    t->particles_per_coord = dbl(u, "ParticlesPerCoord", 0.1);
    t->spiral_radius = dbl(u, "SpiralRadius", 0);
    t->spiral_delta_per_coord = dbl(u, "SpiralDeltaPerCoord", 0);
    t->laser = yes(rget(u, "Laser"));
    const std::vector<std::string> c = PresFx::split(rget(u, "LaserColor"));
    // With fewer than three numbers the laser keeps its default white.
    if (c.size() >= 3)
      t->laser_color = {static_cast<std::uint8_t>(fx3_atoi(c[0]) & 255), static_cast<std::uint8_t>(fx3_atoi(c[1]) & 255),
                        static_cast<std::uint8_t>(fx3_atoi(c[2]) & 255), 255};
  }
  // A null result is stored too, so an unknown name is looked up in the rules only once.
  return ps_types_.emplace(u, std::move(t)).first->second.get();
}

// Cached like ps_type, nulls included, but here the section merely has to exist.
const FxPtType* PresEffects::pt_type(const std::string& name) {
  const std::string u = qv7assets::to_upper(name);
  if (u.empty()) return nullptr;
  if (auto it = pt_types_.find(u); it != pt_types_.end()) return it->second.get();
  std::unique_ptr<FxPtType> t;
  if (expand_rules_.has(u) || (rules_ && rules_->has(u))) {
    t = std::make_unique<FxPtType>();
    t->name = u;
    // The image comes from the animation layer, so a type first asked for while fx is null stays
    // without one for good.
    if (const std::string image = rget(u, "Image"); !image.empty() && fx) t->image = fx->type(image);
    t->behaves_like = behaves(rget(u, "BehavesLike"));
    t->max_ec = fx3_int_or(*this, u, "MaxEC", 100);
    t->velocity = dbl(u, "Velocity", 0);
    t->deacc = dbl(u, "Deacc", 0);
    t->translucency = num(u, "Translucency");
    t->start_state_ai = num(u, "StartStateAI");
    t->end_state_ai = num(u, "EndStateAI");
    t->state_ai_advance = fx3_int_or(*this, u, "StateAIAdvance", 1);
    t->delete_on_state_limit = yes(rget(u, "DeleteOnStateLimit"));
    t->start_frame = num(u, "StartFrame");
    t->num_loop_frames = num(u, "NumLoopFrames");
    t->x_velocity = num(u, "XVelocity");
    t->y_velocity = num(u, "YVelocity");
    t->min_z_velocity = num(u, "MinZVelocity");
    t->z_velocity_range = num(u, "ZVelocityRange");
    t->color_speed = dbl(u, "ColorSpeed", 0.1);
    t->color_list = fx_color_list(rget(u, "ColorList"));
    t->wind_effect = num(u, "WindEffect");
  }
  return pt_types_.emplace(u, std::move(t)).first->second.get();
}

// Unsigned arithmetic wraps modulo 2^32. All draws share this one state, so an added or dropped
// call shifts every later random choice.
std::uint32_t PresEffects::next_rng() { return rng_ = rng_ * 1664525u + 1013904223u; }

// The low 8 bits are dropped because the low bits of such a generator repeat after short periods.
// For n = 0 the result is 0, and a number is still used up.
std::uint32_t PresEffects::draw_below(std::uint32_t n) { return (next_rng() >> 8) % std::max(n, 1u); }

double PresEffects::ground_at(double x, double y) const {
  if (!world || !world->map_) return 0;
  const qv7assets::MapCell* c = world->map_->at(lepton_to_cell(static_cast<std::int32_t>(x)),
                                                lepton_to_cell(static_cast<std::int32_t>(y)));
  // A cell at level 3 gives 312.
  return c ? c->level * 104.0 : 0;
}

}  // namespace qv7engine
