#pragma once
// Where the readers' warnings go (an archive skipped as damaged, say). The readers know nothing
// of the program's log, so the program hands them a sink; until it does, warnings go to the
// standard error stream. The simulation, which knows no SDL either, reports through it too.
#include <string>

namespace qv7assets {

// Receives one warning line, without a line feed.
using AssetLogSink = void (*)(const std::string& line);

// Sends the warnings to `sink`; null restores the standard error stream.
void set_asset_log_sink(AssetLogSink sink);

// Writes one warning line through the sink.
void asset_warn(const std::string& line);

}  // namespace qv7assets
