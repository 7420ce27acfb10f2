/*
 * Gives the sidebar's shared inputs their starting values, with "On Hold" as built-in text.
 */
#include "render/sidebar_inputs.h"

namespace qv7engine {

std::array<int, 4> g_tab_flash{};
std::array<int, 4> g_tab_has{};
std::map<std::string, int> g_cameo_flash;
std::string g_txt_ready;
std::string g_txt_hold = "On Hold";

}  // namespace qv7engine
