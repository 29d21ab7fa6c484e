// The `deskside` command line: one subcommand per file (see Commands.h for adding one).
#include "app/Cli.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/BindCommand.h"
#include "app/Commands.h"
#include "app/SoakCommand.h"

#if __has_include("app/ShrinkCommand.h")
#include "app/ShrinkCommand.h"
#define DESKSIDE_HAVE_SHRINK_COMMAND 1
#endif
#if __has_include("app/ServeCommand.h")
#include "app/ServeCommand.h"
#define DESKSIDE_HAVE_SERVE_COMMAND 1
#endif
#if __has_include("app/RenderCommand.h")
#include "app/RenderCommand.h"
#define DESKSIDE_HAVE_RENDER_COMMAND 1
#endif
#if __has_include("app/SheetCommand.h")
#include "app/SheetCommand.h"
#define DESKSIDE_HAVE_SHEET_COMMAND 1
#endif

namespace deskside {

namespace {

/// A name kept for a subcommand that is not built yet: it takes any words and says so.
void addPlaceholder(CLI::App& app, const char* name, const char* does) {
  CLI::App* sub = app.add_subcommand(name, std::string(does) + " (not built yet)");
  sub->prefix_command();
  sub->callback([name] {
    std::cerr << "deskside " << name << ": not built yet\n";
    throw CLI::RuntimeError(2);
  });
}

}  // namespace

int runCli(int argc, char** argv) {
  CLI::App app{"deskside: developer tools for forms and reports, on their embedded desktop"};
  app.require_subcommand(1);

  addRunCommand(app);
  addReplCommand(app);
  addSoakCommand(app);
  addBindCommand(app);
#ifdef DESKSIDE_HAVE_SHRINK_COMMAND
  addShrinkCommand(app);
#else
  addPlaceholder(app, "shrink", "Rescales form files for a smaller screen");
#endif
#ifdef DESKSIDE_HAVE_SERVE_COMMAND
  addServeCommand(app);
#else
  addPlaceholder(app, "serve", "The web desktop on 127.0.0.1");
#endif
#ifdef DESKSIDE_HAVE_RENDER_COMMAND
  addRenderCommand(app);
#else
  addPlaceholder(app, "render", "Draws a form file");
#endif
#ifdef DESKSIDE_HAVE_SHEET_COMMAND
  addSheetCommand(app);
#else
  addPlaceholder(app, "sheet", "Prints the property sheet of a form file's objects");
#endif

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
