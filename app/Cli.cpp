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

int runCli(int argc, char** argv) {
  CLI::App app{"deskside: developer tools for forms and reports, on their embedded desktop"};
  app.require_subcommand(1);
  // In the order --help lists them.
  for (void (*add)(CLI::App&) : {addRunCommand, addReplCommand, addSoakCommand, addBindCommand, addConvertCommand, addShrinkCommand,
                                 addServeCommand, addRenderCommand, addSheetCommand})
    add(app);
  app::oneValuePerUse(app);

  app::handleSignals();
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    // A subcommand's own status.
    return e.get_exit_code();
  } catch (const CLI::ParseError& e) {
    // Help asked for is no failure; every other parse error is bad usage.
    return app.exit(e) == 0 ? 0 : 2;
  }
  return 0;
}

}  // namespace deskside
