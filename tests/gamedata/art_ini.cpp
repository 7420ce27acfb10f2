/*
 * Builds the art ini text of the test game in one writer. art_ini writes the shared infantry
 * sequence, then a section for each entry of types() through type_art, then animations and some
 * overlays, and last joins on the texts made by the building animation, effects and cue helpers.
 * Keys belong to the section opened last, so the order of the calls decides where each line lands.
 */
#include <string>

#include "tests/gamedata/building_anim_art.h"
#include "tests/gamedata/effects_ini.h"
#include "tests/gamedata/frames.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/ini_text.h"
#include "tests/gamedata/pres_cue_art.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

// Writes the defaults for the type's kind first, then its own extra lines.
void type_art(qv7fixtures::IniWriter& out, const TypeDef& t) {
  const std::string id(t.id);
  out.section(id);
  out.key("Cameo", id + "ICON");
  switch (t.kind) {
    case Kind::Infantry:
      out.key("Sequence", "InfSeq");
      out.key("PrimaryFireFLH", "80,0,100");
      out.key("Crawls", "no");
      break;
    case Kind::Building:
      out.key("Foundation", std::to_string(t.foundation_w) + "x" + std::to_string(t.foundation_h));
      out.key("Buildup", id + "MK");
      out.key("Height", 3);
      out.key("NewTheater", "no");
      out.key("DamageLevels", 1);
      if (!t.primary.empty()) out.key("PrimaryFireFLH", "60,0,120");
      // A default dock is given only to a type that declares docks and has no offset of its own,
      // so the key is not written twice.
      if (t.extra.find("NumberOfDocks=") != std::string_view::npos &&
          t.art_extra.find("DockingOffset0=") == std::string_view::npos)
        out.key("DockingOffset0", "0,128,0");
      break;
    default:
      out.key("Voxel", "yes");
      out.key("PrimaryFireFLH", "120,0,80");
      // The same rule: the zero offset is written only when the extra lines do not set one.
      if (t.art_extra.find("TurretOffset=") == std::string_view::npos) out.key("TurretOffset", 0);
      out.key("Remapable", "yes");
      break;
  }
  // Must come before the next section opens, or these keys would go to another type.
  append_lines(out, t.art_extra);
  out.raw("");
}

}  // namespace

std::string art_ini() {
  qv7fixtures::IniWriter out;
  out.comment("Art of the synthetic test game: sprites drawn from shapes, voxels built from boxes.").raw("");
  out.section("InfSeq");
  for (const InfSeq& s : kInfSequences) {
    std::string v = std::to_string(s.start) + "," + std::to_string(s.count) + "," + std::to_string(s.stride);
    // An empty facing is left out, so the value ends after start, count and stride.
    if (*s.facing) v += std::string(",") + s.facing;
    out.key(s.key, v);
  }
  out.raw("");
  for (const TypeDef& t : types()) type_art(out, t);
  append_lines(out, "[BOOMSM];Rate=300;Layer=air;Translucent=no;;"
                    "[BOOMLG];Rate=200;Layer=air;Translucent=no;;"
                    "[SHELL];Rotates=no;UseLineTrail=yes;LineTrailColor=255,200,0;LineTrailColorDecrement=24;;"
                    "[DART];Rotates=yes;Trailer=FXFADE;SpawnDelay=2;;"
                    "[SKYDART];Voxel=yes;Trailer=FXFADE;SpawnDelay=3;");
  // The body lies on the ground under the living, fading over about forty seconds; the burning
  // and the bursting soldier play out in a second or two.
  append_lines(out, "[INFBODY];Rate=6;Layer=surface;;"
                    "[INFBURN];Rate=300;;"
                    "[INFEXPL];Rate=300;");
  for (const OverlayDef& o : overlays()) {
    const bool ore = o.id.rfind("VEVI", 0) == 0 || o.id.rfind("GEMS", 0) == 0;
    // Other overlays get no art section here.
    if (!ore && o.id != "STONEWALL" && o.id != "TIMBERFENCE") continue;
    out.raw("");
    out.section(o.id);
    // Ore has one damage level; the wall and the fence have two.
    out.key("DamageLevels", ore ? 1 : 2);
  }
  out.raw(building_anim_art_ini());
  return out.text() + "\n" + effects_art_ini() + "\n" + pres_cue_art_ini();
}

}  // namespace qv7gamedata
