#include "assets/asset_log.h"

#include <atomic>
#include <cstdio>

namespace qv7assets {

namespace {

// Archives may be opened on worker threads while the program sets its sink.
std::atomic<AssetLogSink> g_sink{nullptr};

}  // namespace

void set_asset_log_sink(AssetLogSink sink) { g_sink.store(sink); }

void asset_warn(const std::string& line) {
  if (AssetLogSink sink = g_sink.load()) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace qv7assets
