// `deskside shrink FILE... (--factor F | --from 1024x768 --to 800x600) [-o OUT | --in-place]
// [--notices] [--dry-run]`: form files rescaled for a smaller screen by the Shrinkle tool itself, each in
// a headless desktop of its own, and saved atomically.
#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace deskside {

/// Adds the `shrink` subcommand.
void addShrinkCommand(CLI::App& app);

namespace app {

struct ShrinkOptions {
  std::vector<std::filesystem::path> files;
  std::string factor;  ///< as typed; "" when the step is given by from and to
  std::string from, to;
  std::optional<std::filesystem::path> output;  ///< a file for one input, else a directory
  bool inPlace = false;
  /// Write over a file that another program has written since it was read.
  bool force = false;
  bool notices = false;
  /// List what would change, value by value, and write nothing.
  bool dryRun = false;
  /// A file of this many objects or more says on the error stream what it is doing.
  long progressObjects = 10000;
  /// Files rescaled at once, each in a process of its own; 0 for as many as the machine has
  /// cores.
  unsigned jobs = 0;
};

/// Rescales every file: one line per file on out (what changed, where it went, the notices
/// with --notices), errors and progress on err. Without an output or in-place nothing is
/// written. A file that cannot be read, rescaled or written is reported and the others go on.
/// Returns the exit status: 0 all done, 1 when a file failed, 2 for bad usage.
int runShrink(const ShrinkOptions& o, std::ostream& out, std::ostream& err);

}  // namespace app
}  // namespace deskside
