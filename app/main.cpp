// Entry point. Scenes of the higher layers are registered here (g_scene_factories) as they
// arrive; everything else lives in the application layer.
#include "app/app_main.h"

int main(int argc, char** argv) { return qv7engine::app_main(argc, argv); }
