// `deskside bind FILE --table :ALIAS:TABLE.DB (--field F --object O)... [--add-to-datamodel]
// [-o OUT | --in-place] [--alias NAME=DIR]... [--unassign]`: field objects of a form file bound
// to the fields of a table (or unbound again) by the Bindlet tool itself, in a headless desktop,
// and the form saved atomically.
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

/// Adds the `bind` subcommand.
void addBindCommand(CLI::App& app);

namespace app {

struct BindOptions {
  std::filesystem::path file;
  std::string table;  ///< ":ALIAS:TABLE.DB" as typed; "" with --unassign
  /// Paired by position: fields[i] is bound to objects[i].
  std::vector<std::string> fields;
  std::vector<std::string> objects;
  /// NAME=DIR: aliases for this run, besides the configured ones, PROP and WORK.
  std::vector<std::string> aliases;
  bool addToDataModel = false;
  std::optional<std::filesystem::path> output;
  bool inPlace = false;
  /// Write over a file that another program has written since it was read.
  bool force = false;
  bool unassign = false;
};

/// Binds (or unbinds) the objects of one form file: one line on out of what changed and where
/// it went, errors on err naming what was wrong. Without an output or in-place nothing is
/// written; after any failure nothing is written either, so a file is never half-bound.
/// Returns the exit status: 0 done, 1 when something checked or the binding failed, 2 for bad
/// usage.
int runBind(const BindOptions& o, std::ostream& out, std::ostream& err);

/// Binds each of files alike (o's file is not used), up to jobs at once (0: one per core), each
/// as runBind does, their lines in the order of the files. output is -o as given: with several
/// files a directory for results under the files' names. A result that would land on another
/// file's result or on a file still to be read is refused, and that file is not bound. Returns
/// the highest status of any file, 2 for bad usage (told once).
int runBindEach(const BindOptions& o, const std::vector<std::filesystem::path>& files, const std::string& output,
                unsigned jobs, std::ostream& out, std::ostream& err);

}  // namespace app
}  // namespace deskside
