#pragma once
// What the scene hands the sidebar besides its arguments: the state of the four tabs, set every
// frame before the sidebar is drawn, the cameos the campaign makes flash, and the string-table
// text a charged superweapon shows. Main thread.
#include <array>
#include <map>
#include <string>

namespace qv7engine {

// Per tab: non-zero while the tab flashes; non-zero while it has entries.
extern std::array<int, 4> g_tab_flash;
extern std::array<int, 4> g_tab_has;
// Building type name -> the presentation tick until which its cameo flashes.
extern std::map<std::string, int> g_cameo_flash;
// The text of "TXT_READY"; empty until the presentation is set up.
extern std::string g_txt_ready;
// The text of "TXT_HOLD": the label of a queue on hold.
extern std::string g_txt_hold;

}  // namespace qv7engine
