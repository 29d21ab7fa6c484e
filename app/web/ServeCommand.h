// `deskside serve [--port N] [--tool NAME]... [FILE...]`: the web desktop.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace deskside {

struct ServeOptions {
  int port = 8765;                    ///< 0: any free port
  std::vector<std::string> files;     ///< form files; none: the samples
  std::vector<std::string> tools;     ///< tools to open at start
  std::string version = "5.0";        ///< host version
  /// Seconds a stop waits for the page's answers about the forms not saved.
  int stopWait = 30;
};

/// Adds the `serve` subcommand.
void addServeCommand(CLI::App& app);

/// Serves until interrupted (SIGINT, SIGTERM). Returns the exit status: 0 after a clean stop,
/// 1 when the port cannot be bound, 2 for bad arguments (a file that is not there).
int runServe(const ServeOptions& o);

}  // namespace deskside
