// What the subcommands share on the command line: the options they spell the same way, and
// how a subcommand's status becomes the program's exit status.
#pragma once
#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace deskside {
struct FormFileError;
}

namespace deskside::app {

/// --keep DIR: keep the PROP and WORK directories of whose ("each file's") under DIR.
void addKeepOption(CLI::App& sub, std::string& keep, const std::string& whose);

/// --version: the host version the desktop plays, 4.5 or 5.0.
void addVersionOption(CLI::App& sub, std::string& version);

/// -j/--jobs N: how many of the files run at once, each in a process of its own (0, the
/// default, for as many as the machine has cores).
void addJobsOption(CLI::App& sub, unsigned& jobs);

/// Makes every repeatable option of app and of its subcommands take one value each time it is
/// given, so that `serve --tool INSP800 a.json` opens the tool INSP800 and the file a.json, and
/// `--tool A --tool B` gives two tools. A positional list (FILE...) still takes every word left.
void oneValuePerUse(CLI::App& app);

/// --force: write over a form file that another program has written since it was read.
void addForceOption(CLI::App& sub, bool& force);

/// A failed save as the command line tells it: the form file's error and, for a file written
/// by another program meanwhile, how to write over it all the same.
std::string saveFailure(const FormFileError& e);

/// The subcommand's work, run once its options are read. A status other than 0 (1 when
/// something checked failed, 2 for bad usage) leaves as CLI::RuntimeError, which runCli turns
/// into the program's exit status without printing anything.
void onRun(CLI::App& sub, std::function<int()> work);

}  // namespace deskside::app
