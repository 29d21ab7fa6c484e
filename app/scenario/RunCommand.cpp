// `deskside run FILE...`: scenario files, each in a fresh desktop on a virtual clock.
#include "app/scenario/RunCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "app/scenario/ScenarioRunner.h"
#include "app/setup/CommandOptions.h"
#include "app/setup/Interrupt.h"
#include "app/setup/RunEnvironment.h"

namespace deskside {
namespace app {

namespace fs = std::filesystem;

namespace {

struct RunOptions {
  std::vector<std::string> files;
  std::string keep;
  std::string version = "5.0";
};

// Runs the files in the order given, all counting into one tally, so a failure in an early file
// still decides the exit status at the end.
int runScenarios(const RunOptions& o) {
  RunSetup setup;
  try {
    setup = prepareRun(o.keep);
  } catch (const SetupError& e) {
    std::cerr << "deskside: " << e.what() << "\n";
    return 2;
  }
  Tally tally;
  catchInterrupts();
  for (const std::string& file : o.files) {
    if (interrupted()) break;
    try {
      // The directories are named after the file without its folder and extension:
      // "tests/orders.txt" gives "orders".
      PrivateDirs dirs(setup.propSource, setup.keep, fs::path(file).stem().string());
      {
        // The inner block ends the runner and the desktop before the directories are reported as
        // kept and before dirs itself goes.
        Desktop desk(desktopOptions(dirs, o.version, setup.config, false));
        addConfiguredAliases(desk, setup.config);
        desk.stopWaitingWhen(interrupted);
        // Made absolute first, since a bare file name has an empty parent path.
        ScenarioRunner runner(desk, std::cout, fs::absolute(file).parent_path(), tally);
        runner.runFile(file, file);
      }
      if (dirs.kept()) std::cerr << "deskside: the directories of " << file << " are kept in " << dirs.root().string() << "\n";
    } catch (const SetupError& e) {
      // A setup failure ends the whole run without a total; any other exception below counts as
      // one failure and the next file still runs.
      std::cerr << "deskside: " << e.what() << "\n";
      return 2;
    } catch (const std::exception& e) {
      std::cout << "ERROR " << file << ": " << e.what() << "\n";
      ++tally.failed;
    }
    std::cout.flush();
  }
  // An interrupted run prints no total, as files may have been skipped.
  if (interrupted()) {
    std::cerr << "deskside: interrupted\n";
    return interruptStatus();
  }
  std::cout << tally.passed << " passed, " << tally.failed << " failed\n";
  return tally.failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace app

void addRunCommand(CLI::App& app) {
  using namespace app;
  // Shared with the callback, because CLI11 fills these fields while parsing, after this function
  // has returned.
  auto o = std::make_shared<RunOptions>();
  CLI::App* sub = app.add_subcommand(
      "run", "Runs scenario files, each in a fresh desktop; the last line is \"N passed, N failed\"");
  addKeepOption(*sub, o->keep, "each file's");
  addVersionOption(*sub, o->version);
  sub->add_option("FILE", o->files, "Scenario files")->required()->check(CLI::ExistingFile);
  sub->footer("Exit status: 0 all passed, 1 failures, 2 bad usage.");
  onRun(*sub, [o] { return runScenarios(*o); });
}

}  // namespace deskside
