/*
 * Builds the archives the catalog tests read by copying the game folder's own and editing the
 * copies. One pass over a table of stubs gathers map files, list entries, map sections and titles,
 * and two archive edits at the end write them out. A second writer lays down a whole game folder
 * and swaps a single map in it.
 */
#include "tests/gamedata/catalog_fixture.h"

#include <filesystem>
#include <vector>

#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/ini_files.h"
#include "tests/gamedata/strings.h"

namespace qv7gamedata {

namespace {

// Archive entries are raw bytes, so the text goes in as it stands with no terminating null.
std::vector<uint8_t> catalog_bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct CatalogStub {
  const char* name;
  const char* file;
  const char* label;
  const char16_t* title;  // null: the string table lacks it
  int max_players;
  const char* mode;
  const char* text;  // null: the archive lacks the file
};

// ABSENT has neither title nor text, yet it is still listed and given a section, so the catalog
// meets an entry with nothing behind it.
const CatalogStub kCatalogStubs[] = {
    {"ARENA", kCatalogArenaMap, "MAP:Arena", u"Arena (2)", 2, "standard",
     "[Basic]\nName=Small\n[Map]\nTheater = Temperate \n[Preview]\nSize=0,0,4,2\n[PreviewPack]\n1=BQAY@@\n"},
    {"RIDGELC", kCatalogRidgeLowMap, "MAP:RidgeLow", u"ridge (4)", 4, "standard",
     "[Basic]\nName=Small\n[Lighting]\nTheater=SNOW\n[Map]\nSize=0,0,8,8\n"},
    {"URBAN", kCatalogUrbanMap, "MAP:Urban", u"Old Town (4)", 4, "standard",
     "[Basic]\nName=Small\n[Map]\nTheater=newurban ; the city quarter\nSize=0,0,8,8\n"},
    {"NAVAL", kCatalogNavalMap, "MAP:Naval", u"Straits (2)", 2, "naval", "[Basic]\nName=Small\n[Map]\nTheater=TEMPERATE\n"},
    {"ABSENT", "absent.map", "MAP:Absent", nullptr, 2, "standard", nullptr},
};

}  // namespace

void write_catalog_fixture(const std::string& data_dir, const std::string& dir) {
  namespace fs = std::filesystem;
  // The folder must exist first: equivalent() throws on a missing path and copy_file creates no
  // folders.
  fs::create_directories(dir);
  // The fixture may be laid over the game folder it starts from.
  if (!fs::equivalent(data_dir, dir))
    for (const char* archive : {"multimd.mix", "langmd.mix"})
      fs::copy_file(data_dir + archive, dir + archive, fs::copy_options::overwrite_existing);
  ArchiveEdit maps{dir + "multimd.mix", {}, {}, {}};
  // The list's second [MultiMaps] section continues the first, as a repeated section does.
  std::string list = map_list_pkt() + "\n[MultiMaps]\n";
  std::string sections;
  std::vector<qv7fixtures::CsfLabel> titles;
  // Entries run from 20=ARENA to 24=ABSENT in table order.
  int number = 20;
  for (const CatalogStub& s : kCatalogStubs) {
    if (s.text) maps.put.emplace_back(s.file, catalog_bytes(s.text));
    list += std::to_string(number++) + "=" + s.name + "\n";
    sections += std::string("[") + s.name + "]\nDescription=" + s.label + "\nMinPlayers=2\nMaxPlayers=" +
                std::to_string(s.max_players) + "\nGameMode=" + s.mode + "\n\n";
    if (s.title) titles.push_back({s.label, {s.title}, {}});
  }
  edit_archive(maps);
  // The stubs' sections follow the complete list; placed inside it, they would take over the
  // numbered entries after them.
  edit_archive({dir + "langmd.mix",
                {},
                {},
                {{"missionsmd.pkt", catalog_bytes(list + "\n" + sections)}, {"qv7md.csf", expansion_strings(titles)}}});
}

// The edit works on the multimd.mix of the folder just written, so it comes second.
void write_folder_with_map(const std::string& dir, const std::string& map, const std::string& text) {
  write_game_folder(dir);
  edit_archive({dir + "multimd.mix", {}, {}, {{map, catalog_bytes(text)}}});
}

}  // namespace qv7gamedata
