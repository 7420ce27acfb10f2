#include "tests/gamedata/campaign_chain.h"

#include "tests/fixtures/shp_writer.h"
#include "tests/gamedata/campaign_late_mission.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

std::string chain_movie_lines(const std::string& tag) {
  return "Intro=" + tag + "intro\nBrief=" + tag + "brief\nWin=" + tag + "win\nLose=" + tag + "lose\n";
}

std::string last_mission_map(int side) {
  const std::string tag = side == 0 ? "DIZ" : "VUV";
  std::string t = default_map(tag + " Last Stand");
  t += "\n[Basic]\nName=" + tag + " Last Stand\nPlayer=" + (side == 0 ? "Americans" : "Russians") +
       "\nEndOfGame=yes\nPostScore=" + tag + "post\n" + chain_movie_lines(tag);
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
    frame.pixels.resize(std::size_t(kLoadFrameW * kLoadFrameH));
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint8_t>(1 + i % 200);
    files.push_back({name, qv7fixtures::write_shp(kLoadPictureW, kLoadPictureH, {frame})});
  }
  files.push_back({"ldscrna.pal", palette_file(game_palette())});
  files.push_back({"ldscrns.pal", palette_file(shell_palette())});
  return files;
}

std::vector<std::pair<std::string, std::string>> chain_texts() {
  return {{"LoadBrief:DIZ01", "Cross the river before dawn and take the bridge intact."},
          {"LoadMsg:DIZ01", "Loading the crossing..."},
          {"LoadBrief:VUV01", "Hold the bridgehead."},
          {"Name:DIZ02", "Operation Last Stand"},
          {"Name:VUV02", "Operation Iron Wall"},
          {"Txt:Intro", kIntroText},
          {"Txt:Hold", kHoldText}};
}

}  // namespace qv7gamedata
