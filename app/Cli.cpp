// The `deskside` command line: one subcommand per file, in the rooms of app/.
//
// Every subcommand adds itself to the command line with one function of this shape:
//
//   namespace deskside { void addXCommand(CLI::App& app); }
//
// It calls app.add_subcommand("x", "what it does"), declares its options, and hands its work
// to app::onRun (app/setup/CommandOptions.h), whose status becomes the program's exit status.
// A new subcommand is one more entry in the list below.
#include "app/Cli.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/batch/BindCommand.h"
#include "app/batch/ConvertCommand.h"
#include "app/batch/SheetCommand.h"
#include "app/batch/ShrinkCommand.h"
#include "app/setup/CommandOptions.h"
#include "app/scenario/ReplCommand.h"
#include "app/scenario/RunCommand.h"
#include "app/setup/Interrupt.h"
#include "app/soak/SoakCommand.h"
#include "app/web/RenderCommand.h"
#include "app/web/ServeCommand.h"

namespace deskside {

namespace {

/// What went to standard output must have got there: a full disk or a closed pipe is a
/// failure with its reason, never an exit status of 0.
int outputWritten(int status) {
  errno = 0;
  std::cout.flush();
  if (std::cout.good() && std::fflush(stdout) == 0) return status;
  const int why = errno;
  std::cerr << "deskside: standard output cannot be written" << (why ? std::string(": ") + std::strerror(why) : "") << "\n";
  std::cout.clear();
  return status == 0 ? 1 : status;
}

/// The commands by name, in the order --help lists them: "run, repl, ...".
std::string commandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* sub : app.get_subcommands({})) names += (names.empty() ? "" : ", ") + sub->get_name();
  return names;
}

/// A word where the command should be that names none: told as such, with the commands there
/// are, instead of the parser's "A subcommand is required".
bool unknownCommand(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return false;
  for (const CLI::App* sub : app.get_subcommands({}))
    if (sub->check_name(argv[1])) return false;
  std::cerr << "deskside: there is no command \"" << argv[1] << "\"; the commands are " << commandNames(app)
            << "\nRun deskside --help for more information.\n";
  return true;
}

/// A bad command line told with the command it was meant for, so that a script running several
/// sees which one: "deskside shrink: FILE is required".
std::string failureText(const CLI::App& app, const CLI::Error& e) {
  std::string who = "deskside";
  for (const CLI::App* sub : app.get_subcommands()) who += " " + sub->get_name();
  if (who == "deskside" && std::string(e.what()) == "A subcommand is required")
    return "deskside: a command is required, one of " + commandNames(app) + "\nRun deskside --help for more information.\n";
  return who + ": " + e.what() + "\nRun " + who + " --help for more information.\n";
}

}  // namespace

int runCli(int argc, char** argv) {
  CLI::App app{"deskside: developer tools for forms and reports, on their embedded desktop"};
  app.require_subcommand(1);
  // In the order --help lists them.
  for (void (*add)(CLI::App&) : {addRunCommand, addReplCommand, addSoakCommand, addBindCommand, addConvertCommand, addShrinkCommand,
                                 addServeCommand, addRenderCommand, addSheetCommand})
    add(app);
  app::oneValuePerUse(app);

  app.failure_message([](const CLI::App* top, const CLI::Error& e) { return failureText(*top, e); });
  if (unknownCommand(app, argc, argv)) return 2;

  app::handleSignals();
  int status = 0;
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    // A subcommand's own status.
    status = e.get_exit_code();
  } catch (const CLI::ParseError& e) {
    // Help asked for is no failure; every other parse error is bad usage.
    status = app.exit(e) == 0 ? 0 : 2;
  }
  return outputWritten(status);
}

}  // namespace deskside
