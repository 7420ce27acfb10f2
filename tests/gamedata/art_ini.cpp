#include <string>

#include "tests/gamedata/frames.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/ini_text.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

void type_art(std::string& out, const TypeDef& t) {
  const std::string id(t.id);
  section(out, id);
  key(out, "Cameo", id + "ICON");
  switch (t.kind) {
    case Kind::Infantry:
      key(out, "Sequence", "InfSeq");
      key(out, "PrimaryFireFLH", "80,0,100");
      key(out, "Crawls", "no");
      break;
    case Kind::Building:
      key(out, "Foundation", std::to_string(t.foundation_w) + "x" + std::to_string(t.foundation_h));
      key(out, "Buildup", id + "MK");
      key(out, "Height", 3);
      key(out, "NewTheater", "no");
      key(out, "DamageLevels", 1);
      if (!t.primary.empty()) key(out, "PrimaryFireFLH", "60,0,120");
      break;
    default:
      key(out, "Voxel", "yes");
      key(out, "PrimaryFireFLH", "120,0,80");
      key(out, "TurretOffset", 0);
      key(out, "Remapable", "yes");
      break;
  }
  out += "\n";
}

}  // namespace

std::string art_ini() {
  std::string out = "; Art of the synthetic test game: sprites drawn from shapes, voxels built from boxes.\n\n";
  section(out, "InfSeq");
  for (const InfSeq& s : kInfSequences)
    key(out, s.key, std::to_string(s.start) + "," + std::to_string(s.count) + "," + std::to_string(s.stride));
  out += "\n";
  for (const TypeDef& t : types()) type_art(out, t);
  append_lines(out, "[BOOMSM];Rate=300;Layer=air;Translucent=no;;"
                    "[BOOMLG];Rate=200;Layer=air;Translucent=no;;"
                    "[SHELL];Rotates=no;;"
                    "[DART];Rotates=yes;");
  for (const OverlayDef& o : overlays()) {
    if (o.id.rfind("VEVI", 0) != 0 && o.id != "STONEWALL" && o.id != "TIMBERFENCE") continue;
    out += "\n";
    section(out, o.id);
    key(out, "DamageLevels", o.id.rfind("VEVI", 0) == 0 ? 1 : 2);
  }
  return out;
}

}  // namespace qv7gamedata
