// Carrying out one command on the World at the frame it is due.
#pragma once

#include "engine/commands/command.h"
#include "engine/commands/command_host.h"

namespace qv7engine {

// Carries out the command; what the World cannot do alone goes to the host (may be null).
// Never fails: out-of-range indices, foreign buildings and a missing host make the command,
// or that part of it, do nothing.
void apply_command(World& world, const Command& command, CommandHost* host);

// The one door for commands from outside (a peer, or a replayed log whose sender is the house
// the line records): the command acts for the house that sent it, whatever house it names, and
// only when valid_net_command accepts it. local_house_ is the sender while it is applied and
// is put back afterwards. True when applied.
bool apply_net_command(World& world, Command command, int sender, CommandHost* host);

}  // namespace qv7engine
