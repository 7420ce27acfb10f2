#pragma once
// stb_image for the tests that read a captured frame back: its functions are local to the file
// that includes this, and this once, so that such tests can share one program or one batch.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#undef STB_IMAGE_IMPLEMENTATION
#undef STB_IMAGE_STATIC
