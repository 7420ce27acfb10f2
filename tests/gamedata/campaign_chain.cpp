/*
 * Assembles the in-memory content of the two campaigns: the ini text of a side's closing mission,
 * the loading-screen files and the string-table entries. The functions share no state and can be
 * called in any order, each handing its finished value to the caller. The pieces meet by name
 * alone: the tags DIZ and VUV recur in movie names, picture names and text labels, so a tag
 * changed in one place has to change in the others too.
 */
#include "tests/gamedata/campaign_chain.h"

#include "tests/fixtures/shp_writer.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/campaign_late_mission.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

// The lines carry no section header, so the caller must have [Basic] open when it appends them.
// Tag "DIZ" gives "Intro=DIZintro" first; the closing newline lets more keys follow directly.
std::string chain_movie_lines(const std::string& tag) {
  return "Intro=" + tag + "intro\nBrief=" + tag + "brief\nWin=" + tag + "win\nLose=" + tag + "lose\n";
}

// Pass only 0 or 1: the tag and player treat every non-zero side as the second, while the score
// switch tests for exactly 1.
std::string last_mission_map(int side) {
  const std::string tag = side == 0 ? "DIZ" : "VUV";
  std::string t = default_map(tag + " Last Stand");
  // An ini key belongs to the header above it, so the movie lines and SkipScore have to be added
  // before the late mission's sections. The leading newline starts the header on its own line
  // however the default map's text ends.
  t += "\n[Basic]\nName=" + tag + " Last Stand\nPlayer=" + (side == 0 ? "Americans" : "Russians") +
       "\nHomeCell=" + std::to_string(kLateHomeWaypoint) + "\nEndOfGame=yes\nPostScore=" + tag + "post\n" +
       chain_movie_lines(tag);
  // The second side's campaign ends without its score page.
  if (side == 1) t += "SkipScore=yes\n";
  return t + late_mission_sections(side);
}

std::vector<NamedFile> loading_screen_files() {
  std::vector<NamedFile> files;
  for (const char* name : {"ls800diz.shp", "ls800vuv.shp"}) {
    qv7fixtures::ShpFrameSpec frame;
    frame.x = kLoadFrameX;
    frame.y = kLoadFrameY;
    frame.width = kLoadFrameW;
    frame.height = kLoadFrameH;
    // One byte per pixel, 64 * 48 = 3072 in all; the fill below writes by index and needs the size
    // set first.
    frame.pixels.resize(std::size_t(kLoadFrameW * kLoadFrameH));
    // Values run from 1 to 200 and start over: pixel 199 gets 200, pixel 200 gets 1 and the last,
    // 3071, gets 72. Palette index 0 never occurs in the frame.
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint8_t>(1 + i % 200);
    // The canvas is larger than its frame, which covers columns 600 to 663 and rows 420 to 467 of
    // the 800 by 600 picture.
    files.push_back({name, qv7fixtures::write_shp(kLoadPictureW, kLoadPictureH, {frame})});
  }
  files.push_back({"ldscrna.pal", palette_file(game_palette())});
  files.push_back({"ldscrns.pal", palette_file(shell_palette())});
  return files;
}

// Labels are written out one by one because they do not follow a single pattern for every mission,
// so building them from the tag would miss some.
std::vector<std::pair<std::string, std::string>> chain_texts() {
  return {// The first side: the crossing, the hold on the river and the last stand.
          {"Name:DIZ01", "Operation Crossing"},
          {"Brief:DIZ01", "Take your tank and rifleman over the ford and destroy the enemy outpost before the timer "
                          "runs out."},
          {"LoadBrief:DIZ01", "Cross the river before dawn and take the bridge intact."},
          {"LoadMsg:DIZ01", "Loading the crossing..."},
          {"Name:DIZ01MD", "Operation Riverwatch"},
          {"Brief:DIZ01MD", "Enemy armour is gathering beyond the river. Keep your force together by the home "
                            "and hold the near bank until the timer runs out."},
          {"LoadBrief:DIZ01MD", "The crossing is ours. Now hold it against the counter-attack."},
          {"LoadMsg:DIZ01MD", "Loading the riverbank..."},
          {"Name:DIZ02", "Operation Last Stand"},
          {"Brief:DIZ02", "Build from your construction yard, break the enemy base beyond the bridge and leave "
                          "nothing of theirs standing. Keep the yard: without it the war is lost."},
          {"LoadBrief:DIZ02", "The last enemy base lies beyond the river. End the war here."},
          {"LoadMsg:DIZ02", "Loading the last stand..."},
          // The second side: the bridgehead, the night on it and the iron wall.
          {"Name:VUV01", "Operation Bridgehead"},
          {"Brief:VUV01", "Drive your tank and rifleman over the river and destroy the enemy outpost before the "
                          "timer runs out."},
          {"LoadBrief:VUV01", "Seize a bridgehead on the far bank: the outpost there must fall."},
          {"Name:VUV01MD", "Operation Night Watch"},
          {"Brief:VUV01Map", "Night falls on the bridgehead. Hold it by your power plant until the timer runs out."},
          {"LoadBrief:VUV01MD", "Hold the bridgehead through the night."},
          {"LoadMsg:VUV01MD", "Loading the bridgehead..."},
          {"Name:VUV02", "Operation Iron Wall"},
          {"Brief:VUV02", "Build from your construction yard, break the enemy base beyond the bridge and leave "
                          "nothing of theirs standing. Keep the yard: without it the war is lost."},
          {"LoadBrief:VUV02", "Their last base stands beyond the bridge. Tear it down."},
          {"LoadMsg:VUV02", "Loading the iron wall..."},
          // The training ground.
          {"Name:TRN01", "Training Grounds"},
          {"Brief:TRN01", "Learn to give orders: select your tank and rifleman, move them over the field and "
                          "destroy the two target buildings."},
          {"LoadBrief:TRN01", "A quiet field to learn the controls on."},
          {"LoadMsg:TRN01", "Loading the training ground..."},
          {"Txt:Training", kTrainingText},
          {"Txt:Intro", kIntroText},
          {"Txt:Hold", kHoldText}};
}

}  // namespace qv7gamedata
