// Service depots: who may use one, who is served, the step rhythm, its price and parasites.
#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "engine/world/repair_sell.h"

namespace qv7engine {
namespace {

using testing::CaptureWorld;
using testing::kCapDepot;
using testing::kCapTarget;

// A 3x3 depot of house 0 at (10, 10) to (12, 12); house 0 has 100000 in its income account.
struct DepotWorld : CaptureWorld {
  int depot = -1;
  DepotWorld() {
    depot = add(kCapDepot, 10, 10, 0);
    w.house_credits_ = {100000, 0, 0, 0};
  }
  // Places an MTNK of house 0 with the given health. Health below strength makes it a candidate
  // for service; equal values make it whole.
  int tank(int x, int y, int health, int strength = 300) {
    const int i = vehicle(x, y, "MTNK", 0);
    u(i).max_strength = strength;
    u(i).strength = health;
    return i;
  }
  // The step reads repair_frame_ before it is raised, so the first call after setup runs as frame
  // 0.
  void service_frame() {
    w.step_service_depots();
    ++w.repair_frame_;
  }
};

TEST(DepotClient, WithinOneCellOfTheFootprintIncludingDiagonals) {
  // The footprint spans 10 to 12 on both axes, so cells from 9 to 13 are served, corners included,
  // and 8 or 14 on either axis is one too far.
  struct Case {
    int x, y;
    bool served;
  } const cases[] = {{9, 9, true},    {13, 13, true}, {11, 13, true}, {13, 10, true},
                     {11, 11, true},  {8, 8, false},  {14, 11, false}, {11, 14, false}};
  for (const Case& c : cases) {
    DepotWorld r;
    const int t = r.tank(c.x, c.y, 100);
    EXPECT_EQ(r.w.depot_client(r.depot), c.served ? t : -1) << c.x << "," << c.y;
  }
}

TEST(DepotClient, OnlyFinishedGroundVehiclesOfTheOwnerThatNeedService) {
  DepotWorld r;
  const int walking = r.tank(9, 10, 100);
  r.u(walking).path = {{8, 10}, {9, 10}};
  // Step 1 of a path of two cells means the tank is still moving, which keeps the depot from
  // taking it although it stands within reach. Step 2 equals the path length, so the path is
  // finished.
  r.u(walking).path_step = 1;
  const int whole = r.tank(9, 11, 300);
  const int foreign = r.tank(9, 12, 100);
  r.u(foreign).house = 1;
  const int soldier = r.unit(13, 10, "E1", 0);
  r.u(soldier).strength = 1;
  r.u(soldier).max_strength = 100;
  const int flier = r.tank(13, 11, 100);
  r.u(flier).flier = true;
  const int boat = r.tank(13, 12, 100);
  r.u(boat).naval = true;
  EXPECT_EQ(r.w.depot_client(r.depot), -1);
  // The walker arrives and is served.
  r.u(walking).path_step = 2;
  EXPECT_EQ(r.w.depot_client(r.depot), walking);
  EXPECT_FALSE(r.w.depot_wants(0, {whole, soldier, flier, boat}, r.depot));
  // One candidate in the group is enough; the whole tank beside it does not spoil the answer.
  EXPECT_TRUE(r.w.depot_wants(0, {whole, walking}, r.depot));
  EXPECT_EQ(r.w.depot_client(99), -1);
  // A depot still being built serves nobody, even with the walker waiting next to it.
  r.b(r.depot).state = kBuildingUp;
  EXPECT_EQ(r.w.depot_client(r.depot), -1);
}

TEST(DepotStep, EveryFourteenFramesTwentyFiveStepsFrom100To300) {
  DepotWorld r;
  ASSERT_EQ(repair_interval_frames(r.w.repair_rules_.unit_repair_rate), 14);
  const int t = r.tank(9, 9, 100);
  r.u(t).w7.depot = r.depot;
  const int step_cost = repair_step_cost(300, 300, 8, 0.15);
  r.service_frame();  // the first step is due at once
  EXPECT_EQ(r.u(t).strength, 108);
  EXPECT_EQ(r.b(r.depot).service_client, t);
  // These fourteen calls run as frames 1 to 14 and must change nothing.
  for (int f = 1; f < 15; ++f) r.service_frame();
  EXPECT_EQ(r.u(t).strength, 108);
  r.service_frame();  // frame 15: the step due at 14
  EXPECT_EQ(r.u(t).strength, 116);
  int steps = 2;
  // The frame limit ends the loop if the repair ever stalls, so the test fails on its counts and
  // does not hang.
  while (r.u(t).strength < 300 && r.w.repair_frame_ < 1000) {
    const int before = r.u(t).strength;
    r.service_frame();
    steps += r.u(t).strength != before ? 1 : 0;
  }
  EXPECT_EQ(steps, 25);
  // The second step runs in frame 15 and the 25th in 15 + 23 x 14 = 337; the counter then moves on
  // to 338. 200 missing points at 8 a step make the 25 steps.
  EXPECT_EQ(r.w.repair_frame_, 15u + 23u * 14u + 1u);
  EXPECT_EQ(r.u(t).w7.depot, -1);  // free to go
  EXPECT_EQ(r.w.house_credits_[0], 100000 - 25 * step_cost);
  // The tank is released in the frame of its last step, but the depot forgets its client and its
  // schedule one frame later.
  r.service_frame();
  EXPECT_EQ(r.b(r.depot).service_client, -1);
  EXPECT_EQ(r.b(r.depot).next_service_frame, -1);
}

TEST(DepotStep, ShortMoneyPausesWithoutLosingTheClient) {
  DepotWorld r;
  r.w.house_credits_[0] = 0;
  const int t = r.tank(9, 9, 100);
  // The unpaid step heals nothing and keeps the client. It is not put off by a full interval
  // either, so money is noticed in the very next frame.
  r.service_frame();
  EXPECT_EQ(r.u(t).strength, 100);
  EXPECT_EQ(r.b(r.depot).service_client, t);
  r.w.house_credits_[0] = 1000;
  r.service_frame();  // tried again the next frame
  EXPECT_EQ(r.u(t).strength, 108);
  EXPECT_TRUE(r.w.depot_servicing(0));
  EXPECT_FALSE(r.w.depot_servicing(1));
}

TEST(DepotStep, WholeUnitWithAParasiteIsACandidateAndOneStepRemovesIt) {
  DepotWorld r;
  const int t = r.tank(9, 9, 300);
  const int p = r.vehicle(20, 20, "DRON", 1);
  // The link has two ends, the parasite's carrier and the host's parasite, and both must be set
  // for the depot to find and remove it.
  r.u(p).carrier = t;
  r.u(t).parasite = p;
  r.u(t).w7.depot = r.depot;
  EXPECT_TRUE(r.w.depot_wants(0, {t}, r.depot));
  r.service_frame();
  EXPECT_EQ(r.u(t).parasite, -1);
  EXPECT_FALSE(r.u(p).alive);
  EXPECT_EQ(r.u(t).w7.depot, -1);
}

TEST(GroupDepot, SendsTheCandidatesNextToTheDepot) {
  DepotWorld r;
  const int a = r.tank(2, 2, 100);
  const int b = r.tank(3, 2, 300);
  const int c = r.tank(4, 2, 200);
  r.u(a).target_unit = 7;
  EXPECT_EQ(r.w.group_depot(1, {a, c}, r.depot), 0);  // not house 1's depot
  // The result counts the tanks sent: those with 100 and 200 of 300 go, while the whole one keeps
  // its depot at -1. Being sent also drops a target the tank had.
  EXPECT_EQ(r.w.group_depot(0, {a, b, c}, r.depot), 2);
  EXPECT_EQ(r.u(a).w7.depot, r.depot);
  EXPECT_EQ(r.u(b).w7.depot, -1);
  EXPECT_EQ(r.u(a).target_unit, -1);
  ASSERT_FALSE(r.u(a).path.empty());
  const Cellxy end = r.u(a).path.back();
  // The larger of the two axis distances is 1, so the path ends next to the corner cell (10, 10)
  // and not on it.
  EXPECT_EQ(std::max(std::abs(end.x - 10), std::abs(end.y - 10)), 1);
  const int other = r.add(kCapTarget, 18, 18, 0);
  EXPECT_FALSE(r.w.depot_wants(0, {a}, other));
}

}  // namespace
}  // namespace qv7engine
