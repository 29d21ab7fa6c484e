// `deskside repl`: the scenario commands typed one per line, on a real clock.
#pragma once

namespace CLI {
class App;
}

namespace deskside {

/// Adds the `repl` subcommand.
void addReplCommand(CLI::App& app);

}  // namespace deskside
