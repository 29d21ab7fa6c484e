/*
 * Runs the soak from the command line: it settles the seed and length, opens the scenario file,
 * builds a fresh desktop on private directories and hands it to runSoak. The report that comes
 * back is turned into the printed verdict and the exit status. Options reach the run through one
 * SoakArgs shared by the parser's callbacks.
 */
#include "app/soak/SoakCommand.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <cerrno>
#include <cstring>

#include "app/setup/CommandOptions.h"
#include "app/setup/RunEnvironment.h"
#include "app/soak/Soak.h"
#include "frame/Text.h"

namespace deskside {

namespace {

struct SoakArgs {
  std::uint64_t seed = 0;
  // Needed because 0 is a seed like any other and cannot stand for "not given".
  bool seedGiven = false;
  long ticks = 0;
  std::string scenario;
  std::string version = "5.0";
};

int runSoakCommand(const SoakArgs& a) {
  using namespace app;
  SoakOptions o;
  // The shift binds before the exclusive or: one random draw is moved up 16 bits and a second is
  // then mixed in.
  o.seed = a.seedGiven ? a.seed : std::uint64_t(std::random_device{}()) << 16 ^ std::random_device{}();
  o.ticks = a.ticks > 0 ? a.ticks : defaultSoakTicks();
  std::ofstream scenario;
  if (!a.scenario.empty()) {
    // Opened before the walk, so a path that cannot be written ends the command at once.
    scenario.open(a.scenario, std::ios::binary | std::ios::trunc);
    if (!scenario) {
      std::cerr << "deskside soak: " << printable(a.scenario) << " cannot be written: " << std::strerror(errno) << "\n";
      return 2;
    }
    o.scenario = &scenario;
  }
  // The seed first, so that a walk that never ends can still be replayed.
  std::cout << "soak: seed " << o.seed << ", " << o.ticks << " ticks" << std::endl;
  const auto start = std::chrono::steady_clock::now();
  SoakReport r;
  try {
    SuiteConfig config = loadSuiteConfig();
    PrivateDirs dirs(shippedPropDir(), std::nullopt, "soak");
    // Declared after dirs, so the desktop is gone before its directories are removed.
    Desktop desk(desktopOptions(dirs, a.version, config, false));
    addConfiguredAliases(desk, config);
    r = runSoak(desk, o);
  } catch (const SetupError& e) {
    std::cerr << "deskside soak: " << e.what() << "\n";
    return 2;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (scenario.is_open()) {
    // The walk is kept only when every line of it reached the file; a full disk is a failure.
    errno = 0;
    // Closing flushes what is still buffered, so a write error may first show up here; one met
    // during the walk takes precedence.
    scenario.close();
    if (r.writeError.empty() && scenario.fail()) r.writeError = errno ? std::strerror(errno) : "it could not be closed";
    if (!r.writeError.empty()) {
      std::cerr << "deskside soak: " << printable(a.scenario) << " cannot be written: " << r.writeError
                << "; the walk is not whole there\n";
      return 1;
    }
  }
  char took[32];
  std::snprintf(took, sizeof took, "%.1f", secs);
  std::cout << "soak: " << r.steps << " steps, " << r.ticks << " ticks in " << took << " s\n";
  if (r.failed) {
    std::cout << "FAIL soak --seed " << o.seed << " --version " << a.version << ": " << r.failure << "\n";
    if (!a.scenario.empty())
      std::cout << "the walk up to the failure is in " << printable(a.scenario) << " (deskside run --version " << a.version
                << " replays it)\n";
    return 1;
  }
  std::cout << "soak: passed\n";
  return 0;
}

}  // namespace

void addSoakCommand(CLI::App& app) {
  // Shared, since this function returns before the command line is parsed and the callbacks still
  // need it.
  auto a = std::make_shared<SoakArgs>();
  CLI::App* sub = app.add_subcommand(
      "soak", "A seeded random walk of developer gestures over every tool, checked after every step");
  // A callback rather than a plain variable, so that seedGiven is set along with the value.
  sub->add_option_function<std::uint64_t>(
         "--seed", [a](const std::uint64_t& s) { a->seed = s, a->seedGiven = true; },
         "The walk's seed (default: a random one, printed)")
      ->type_name("N");
  sub->add_option("--ticks", a->ticks, "Ticks of 500 ms to walk (default DESKSIDE_SOAK_TICKS, else 20000)")
      ->type_name("M")
      ->check(CLI::PositiveNumber);
  sub->add_option("--scenario", a->scenario, "Write the walk as scenario lines, for deskside run")->type_name("OUT.scn");
  app::addVersionOption(*sub, a->version);
  sub->footer("Exit status: 0 no check failed, 1 a check failed (the seed replays it), 2 bad usage.");
  app::onRun(*sub, [a] { return runSoakCommand(*a); });
}

}  // namespace deskside
