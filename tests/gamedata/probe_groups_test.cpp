// The in-game probe's key groups on a populated match of the game folder: every key and family
// a group writes is one its table entry declares, a probe taken for a single key reads it as the
// whole probe does, and what the probe reports does not depend on how often it was taken.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/scene/game_scene.h"
#include "play/expr.h"
#include "render/pres_log.h"
#include "play/probe.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_groups_test {

using qv7engine::GameScene;

constexpr double kFrame = 1.0 / 15;

bool declared(const GameScene::ProbeGroup& group, const std::string& key) {
  for (const std::string_view prefix : group.keys)
    if (std::string_view(key).substr(0, prefix.size()) == prefix) return true;
  return false;
}

class ProbeGroups : public qv7gamedata::ProbeSuite {
 protected:
  // Both sides' units out, one of each selected, and the match run for a while.
  void populate() {
    const std::vector<qv7engine::Unit>& units = world().units();
    bool own = false;
    for (std::size_t i = 0; i < units.size() && !own; ++i)
      if (units[i].alive && units[i].house == scene_->local_house()) {
        select_unit(static_cast<int>(i));
        own = true;
      }
    for (int i = 0; i < 45; ++i) scene_->update(kFrame);
  }

  qv7play::Probe taken_for(const std::vector<std::string>& keys) {
    qv7play::ProbeWant want{keys};
    qv7play::Probe p;
    p.want = &want;
    scene_->play_probe(p);
    return p;
  }

  // Each group alone on a fresh probe: every key and family it writes matches its declaration.
  // The number of keys written.
  std::size_t check_declarations(const char* state) {
    std::size_t written = 0;
    for (const GameScene::ProbeGroup& group : GameScene::probe_groups()) {
      qv7play::Probe p;
      group.fill(*scene_, p);
      for (const auto& [key, value] : p.nums)
        EXPECT_TRUE(declared(group, key)) << state << ": " << group.name << " writes " << key;
      for (const auto& [key, value] : p.texts)
        EXPECT_TRUE(declared(group, key)) << state << ": " << group.name << " writes " << key;
      for (const std::string& family : p.families)
        EXPECT_TRUE(declared(group, family + "(")) << state << ": " << group.name << " declares the family " << family;
      written += p.nums.size() + p.texts.size();
    }
    return written;
  }
};

TEST_F(ProbeGroups, EveryKeyAndFamilyAGroupWritesIsItsOwnDeclaredOne) {
  populate();
  // A match whose groups wrote nothing would prove nothing.
  EXPECT_GT(check_declarations("running"), 0u);
  // A structure armed for placement, then the in-game menu up over it.
  scene_->input().place_type_ = type_index("GAPOWR");
  ASSERT_EQ(publish().num("placing"), 1);
  check_declarations("placing");
  scene_->gf_open_menu();
  ASSERT_EQ(publish().num("menu_open"), 1);
  check_declarations("menu");
}

TEST_F(ProbeGroups, AProbeTakenForOneKeyReadsItAsTheWholeProbeDoes) {
  populate();
  const qv7play::Probe full = publish();
  ASSERT_FALSE(full.nums.empty());
  for (const auto& [key, value] : full.nums) {
    const qv7play::Probe light = taken_for({key});
    EXPECT_TRUE(light.partial);
    const auto it = light.nums.find(key);
    ASSERT_NE(it, light.nums.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  for (const auto& [key, value] : full.texts) {
    const qv7play::Probe light = taken_for({key});
    const auto it = light.texts.find(key);
    ASSERT_NE(it, light.texts.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  // An unknown member of a family reads 0 in both.
  for (const std::string& family : full.families) {
    const std::string member = family + "(no-such-member)";
    const qv7play::Probe light = taken_for({member});
    std::string full_detail, light_detail;
    const std::map<std::string, qv7play::Value> vars;
    EXPECT_EQ(qv7play::eval_expr(member + " == 0", light, vars, light_detail), qv7play::kExprHolds) << member;
    qv7play::eval_expr(member + " == 0", full, vars, full_detail);
    EXPECT_EQ(light_detail, full_detail) << member;
  }
}

TEST_F(ProbeGroups, AProbeWithoutAWantIsWhole) {
  const qv7play::Probe p = publish();
  EXPECT_FALSE(p.partial);
  EXPECT_TRUE(p.nums.count("frame") && p.nums.count("houses") && p.texts.count("mode"));
}

// The lines of one dump that the other lacks.
std::vector<std::string> lines_not_in(const std::string& a, const std::string& b) {
  std::vector<std::string> missing;
  std::size_t at = 0;
  while (at < a.size()) {
    const std::size_t end = a.find('\n', at);
    const std::string line = a.substr(at, end - at + 1);
    if (b.find(line) == std::string::npos) missing.push_back(line);
    at = end + 1;
  }
  return missing;
}

TEST_F(ProbeGroups, WhatTheProbeReportsDoesNotDependOnHowOftenItIsTaken) {
  // The same match twice, probed twice a frame and not at all, then once at its end. The
  // sound counters are the process's own: each run starts them afresh.
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    qv7engine::g_pres_audio_counts.clear();
    scene_ = qv7gamedata::quiet_duel_scene();
    populate();
    for (int i = 0; i < 60; ++i) {
      if (run == 0) {
        publish();
        publish();
      }
      scene_->update(kFrame);
    }
    dumps[run] = qv7play::probe_dump(publish());
  }
  ASSERT_FALSE(dumps[0].empty());
  EXPECT_EQ(lines_not_in(dumps[0], dumps[1]), std::vector<std::string>{});
  EXPECT_EQ(lines_not_in(dumps[1], dumps[0]), std::vector<std::string>{});
}

}  // namespace probe_groups_test
