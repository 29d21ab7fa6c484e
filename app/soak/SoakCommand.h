// `deskside soak [--seed N] [--ticks M] [--scenario OUT.scn]`: the seeded random walk over
// every tool (app/soak/Soak.h), on a fresh desktop like a scenario's.
#pragma once

namespace CLI {
class App;
}

namespace deskside {

/// Adds the `soak` subcommand.
void addSoakCommand(CLI::App& app);

}  // namespace deskside
