// `deskside run FILE...`: scenario files, each in a fresh desktop on a virtual clock.
#pragma once

namespace CLI {
class App;
}

namespace deskside {

/// Adds the `run` subcommand.
void addRunCommand(CLI::App& app);

}  // namespace deskside
