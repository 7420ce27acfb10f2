/*
 * Turns a command kind into its name, and by answering "?" also decides which kinds the log parser
 * and valid_net_command accept.
 */
#include "engine/commands/event_type.h"

namespace qv7engine {
namespace {

// A name's position is its EventType value, so a new name belongs at the position of its number;
// one inserted in the middle would shift all that follow.
constexpr const char* kEventTypeNames[] = {
    "EMPTY",         "POWERON",      "POWEROFF",      "ALLY",           "MEGAMISSION",
    "MEGAMISSION_F", "IDLE",         "SCATTER",       "DESTRUCT",       "DEPLOY",
    "DETONATE",      "PLACE",        "OPTIONS",       "GAMESPEED",      "PRODUCE",
    "SUSPEND",       "ABANDON",      "PRIMARY",       "SPECIAL_PLACE",  "EXIT",
    "ANIMATION",     "REPAIR",       "SELL",          "SELLCELL",       "SPECIAL",
    "FRAMESYNC",     "MESSAGE",      "RESPONSE_TIME", "FRAMEINFO",      "SAVEGAME",
    "ARCHIVE",       "ADDPLAYER",    "TIMING",        "PROCESS_TIME",   "PAGEUSER",
    "REMOVEPLAYER",  "LATENCYFUDGE", "MEGAFRAMEINFO", "PACKETTIMING",   "ABOUTTOEXIT",
    "FALLBACKHOST",  "ADDRESSCHANGE", "PLANCONNECT",  "PLANCOMMIT",     "PLANNODEDELETE",
    "ALLCHEER",      "ABANDON_ALL",
};

}  // namespace

const char* event_name(EventType type) {
  const auto v = static_cast<unsigned>(type);
  if (v < sizeof(kEventTypeNames) / sizeof(kEventTypeNames[0])) return kEventTypeNames[v];
  // SelectNotify is 64, far beyond the table's last position of 46, so it is matched on its own.
  if (type == EventType::SelectNotify) return "SELECT_NOTIFY";
  return "?";
}

}  // namespace qv7engine
