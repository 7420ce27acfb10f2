// What the archive targets do with an archive once it opened.
#pragma once

#include "assets/mix.h"

namespace qv7fuzz {

// Installs the public half of the test fixtures' key pair, under which the encrypted seeds were
// written, so that the fuzzer reaches their decrypted index. Once per process is enough.
void use_fixture_mix_key();

// Looks up, reads (a head, then whole) and opens as nested archives (reading their entries too)
// the first entries of the archive. Errors of damaged entries are caught.
void walk_archive(const qv7assets::MixFile& mix);

}  // namespace qv7fuzz
