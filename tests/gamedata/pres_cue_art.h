#pragma once
// What the presentation's event cues, building turrets and mouse cursor find in the synthetic
// game: the sound keys of units, buildings and the audio-visual section, the voxel turrets of
// two defences, and a cursor sprite with every frame the cursor table names.
#include <string>
#include <vector>

#include "tests/gamedata/canvas.h"
#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// The frames of "mouse.shp": arrows first, then the animated cursors up to the last frame of
// the air-attack cursor.
inline constexpr int kCursorFrames = 488;

std::string pres_cue_rules_ini();  // appended to rulesmd.ini
std::string pres_cue_art_ini();    // appended to artmd.ini
std::vector<Canvas> cursor_frames();
// "bridge00.tem" to "bridge27.tem": the planks of the low bridge's pieces, four frames each.
std::vector<NamedFile> bridge_sprites();
// "fountain.tem": the water of the fountain tile, the theater's animated tile.
std::vector<NamedFile> tile_anim_sprites();

}  // namespace qv7gamedata
