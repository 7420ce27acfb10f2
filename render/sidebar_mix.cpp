#include "render/sidebar_mix.h"

namespace qv7engine {

const char* g_sidebar_mix = kSidebarMix1;

}  // namespace qv7engine
