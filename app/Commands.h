// The subcommands of `deskside`.
//
// Every subcommand lives in its own files and adds itself to the command line with one
// function of this shape:
//
//   namespace deskside { void addXCommand(CLI::App& app); }
//
// It calls app.add_subcommand("x", "what it does"), declares its options, and in the
// subcommand's callback does the work; a status other than 0 (1 when something checked
// failed, 2 for bad usage) leaves the callback as `throw CLI::RuntimeError(status)`, which
// runCli turns into the program's exit status without printing anything.
//
// To add a subcommand:
//   1. write app/XCommand.h declaring addXCommand, and app/XCommand.cpp defining it (the
//      build picks up every .cpp file of app/);
//   2. for one of the names kept free below (shrink, serve, render, sheet), that is all:
//      Cli.cpp finds the header and calls it; for any other name, add one line to the list
//      in Cli.cpp.
// A kept name whose header does not exist yet answers "not built yet" with status 2.
#pragma once

namespace CLI {
class App;
}

namespace deskside {

void addRunCommand(CLI::App& app);
void addReplCommand(CLI::App& app);

}  // namespace deskside
