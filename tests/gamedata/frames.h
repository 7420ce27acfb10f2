#pragma once
// Frame layouts shared by the art INI and the sprites drawn for it.

namespace qv7gamedata {

// Infantry: eight facings. Each sequence is (start, frames per facing, facing stride), and for
// some a facing the figure turns to when the sequence ends; a stride of 0 draws the sequence
// once for every facing. Sequences that look alike share frames, as the getting-up and the
// getting-down, or the panicking and the walking run. `pose` says how the frames are drawn.
// The shadow frames follow the body frames in the same order.
inline constexpr int kInfFacings = 8;
enum class InfPose {
  Stand, Walk, Fire, Fall, Prone, Kneel, Crawl, ProneFire, Idle, Tread, Swim, WetFire, WetFall,
  Hover, Fly, Tumble, FlyFire, Planted, PlantedFire, Cheer, Chute, Shovel
};
struct InfSeq {
  const char* key;
  int start, count, stride;
  const char* facing;  // "" or a compass point
  InfPose pose;
};
inline constexpr InfSeq kInfSequences[] = {
    {"Ready", 0, 1, 1, "", InfPose::Stand},
    {"Guard", 0, 1, 1, "", InfPose::Stand},
    {"Prone", 94, 1, 1, "", InfPose::Prone},
    {"Walk", 8, 6, 6, "", InfPose::Walk},
    {"FireUp", 56, 4, 4, "", InfPose::Fire},
    {"Down", 102, 2, 2, "", InfPose::Kneel},
    {"Crawl", 118, 2, 2, "", InfPose::Crawl},
    {"Up", 102, 2, 2, "", InfPose::Kneel},
    {"FireProne", 134, 2, 2, "", InfPose::ProneFire},
    {"Idle1", 150, 4, 0, "S", InfPose::Idle},
    {"Idle2", 154, 4, 0, "E", InfPose::Idle},
    {"Die1", 88, 6, 0, "", InfPose::Fall},
    {"Die2", 158, 6, 0, "", InfPose::Fall},
    {"Die3", 164, 6, 0, "", InfPose::Fall},
    {"Die4", 170, 6, 0, "", InfPose::Fall},
    {"Die5", 176, 6, 0, "", InfPose::Fall},
    {"Tread", 182, 1, 1, "", InfPose::Tread},
    {"Swim", 190, 2, 2, "", InfPose::Swim},
    {"WetIdle1", 206, 3, 0, "S", InfPose::Tread},
    {"WetIdle2", 209, 3, 0, "E", InfPose::Tread},
    {"WetDie1", 212, 4, 0, "", InfPose::WetFall},
    {"WetDie2", 216, 4, 0, "", InfPose::WetFall},
    {"WetAttack", 220, 1, 1, "", InfPose::WetFire},
    {"Hover", 228, 1, 1, "", InfPose::Hover},
    {"Fly", 236, 2, 2, "", InfPose::Fly},
    {"Tumble", 252, 4, 0, "", InfPose::Tumble},
    {"FireFly", 256, 1, 1, "", InfPose::FlyFire},
    {"Deploy", 264, 2, 2, "", InfPose::Planted},
    {"Deployed", 280, 1, 1, "", InfPose::Planted},
    {"DeployedFire", 288, 2, 2, "", InfPose::PlantedFire},
    {"DeployedIdle", 280, 1, 1, "", InfPose::Planted},
    {"Undeploy", 264, 2, 2, "", InfPose::Planted},
    {"Cheer", 304, 4, 0, "E", InfPose::Cheer},
    {"Paradrop", 308, 1, 0, "", InfPose::Chute},
    {"AirDeathStart", 309, 3, 0, "", InfPose::Tumble},
    {"AirDeathFalling", 312, 2, 0, "", InfPose::Tumble},
    {"AirDeathFinish", 314, 4, 0, "", InfPose::Fall},
    {"Panic", 8, 6, 6, "", InfPose::Walk},
    {"Shovel", 318, 4, 0, "S", InfPose::Shovel},
    {"Carry", 8, 6, 6, "", InfPose::Walk},
    {"SecondaryFire", 322, 2, 2, "", InfPose::Fire},
    {"SecondaryProne", 338, 2, 2, "", InfPose::ProneFire},
};
inline constexpr int kInfBodyFrames = 354;

// Buildings: intact and damaged, then their shadows. Build-up sprites: kBuildupFrames.
inline constexpr int kBuildingFrames = 2;
inline constexpr int kBuildupFrames = 8;

// Map cells in pixels.
inline constexpr int kCellW = 60;
inline constexpr int kCellH = 30;

}  // namespace qv7gamedata
