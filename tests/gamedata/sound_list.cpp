/*
 * Keeps the synthetic game's sound events and music themes as two constant tables and hands them
 * out as spans over static storage, so a caller may hold a span for the whole run. sounds.cpp
 * turns each row into tone samples or a theme file.
 */
#include "tests/gamedata/sound_list.h"

namespace qv7gamedata {

namespace {

// Pitch and length feed tone(): "uiclick" at 40 ms and 22050 samples a second gives 882 samples.
// Row order is also the order in which clips enter the bank.
constexpr SoundDef kSounds[] = {
    {"MenuClick", "uiclick", 1200, 40},        {"MenuACBOpen", "uiopen", 660, 90},
    {"MenuACBClose", "uiclose", 440, 90},      {"CarbineShot", "popshot", 900, 60},
    {"RocketShot", "whoosh", 300, 180},        {"TorchShot", "hiss", 220, 200},
    {"CannonShot", "thump", 110, 160},         {"ArcShot", "zap", 1500, 120},
    {"TorpedoShot", "gurgle", 180, 220},       {"InfantrySelect", "infsel", 520, 100},
    {"InfantryMove", "infmove", 580, 100},     {"InfantryAttack", "infatk", 640, 100},
    {"InfantryDie", "infdie", 260, 200},       {"VehicleSelect", "vehsel", 390, 110},
    {"VehicleMove", "vehmove", 430, 110},      {"VehicleAttack", "vehatk", 470, 110},
    {"VehicleDie", "vehdie", 150, 250},        {"BuildingDie", "blddie", 90, 300},
    {"PlaceBuilding", "place", 330, 120},      {"CashTick", "tick", 2000, 20},
    {"AnnounceReady", "ready", 700, 250},      {"AnnounceLowPower", "lowpwr", 200, 300},
    {"VehicleEngine", "engine", 80, 400},
};

// Rows are positional, and fields left off the end take the ThemeDef defaults. "Static" can carry
// zero pitch and length because theme_files() writes a damaged row without calling tone().
constexpr ThemeDef kThemes[] = {
    {"Grinder", "grinder.wav", 110, 2000, 22050, 1, {}, false},
    {"Advance", "advance.wav", 147, 1500, 11025, 1, "allied", true, false, true},
    {"Holdfast", "holdfast.wav", 131, 1500, 44100, 2, "-1", true, false, false, true},
    {"Ironline", "ironline.wav", 165, 1200, 22050, 2, "soviet", true, true, false, true},
    {"Steppe", "steppe.wav", 98, 1200, 44100, 1, "ulm"},
    {"Outpost", "outpost.wav", 196, 1000, 22050, 2},
    {"Static", "static.wav", 0, 0, 22050, 1, "-1", true, false, false, false, true},
};

}  // namespace

std::span<const SoundDef> sound_defs() { return kSounds; }
std::span<const ThemeDef> theme_defs() { return kThemes; }

}  // namespace qv7gamedata
