/*
 * Runs the web desktop until a signal arrives or the server ends by itself. The files and tools
 * are checked first, then the private session is made, the port bound and the desktop started; the
 * calling thread then stays in listen while a second thread waits for the stop signals. Bad
 * arguments or a failed setup give 2, a failed bind or listen gives 1.
 */
#include "app/ServeCommand.h"

#include <CLI/CLI.hpp>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <optional>
#include <thread>

#include "app/RunEnvironment.h"
#include "app/web/AllowedDirs.h"
#include "app/web/Token.h"
#include "app/web/ToolCatalogue.h"
#include "app/web/WebDesktop.h"
#include "app/web/WebServer.h"

namespace deskside {

namespace fs = std::filesystem;

namespace {

fs::path samplesDir() {
#ifdef DESKSIDE_SOURCE_DIR
  return fs::path(DESKSIDE_SOURCE_DIR) / "samples";
#else
  // Relative to the working directory, so the samples are found only when the program is started
  // beside them.
  return "samples";
#endif
}

}  // namespace

int runServe(const ServeOptions& o) {
  std::vector<fs::path> files, dirs;
  for (const std::string& f : o.files) {
    std::error_code ec;
    if (!fs::is_regular_file(f, ec)) {
      std::cerr << "deskside serve: " << f << ": no such form file\n";
      return 2;
    }
    // Made absolute first so that the parent is never empty: "a.form" given in /data yields the
    // directory /data. A symbolic link is resolved, so the directory added is the one of its
    // target.
    files.push_back(fs::weakly_canonical(fs::absolute(f)));
    dirs.push_back(files.back().parent_path());
  }
  if (o.files.empty()) {
    dirs.push_back(samplesDir());
    files = web::AllowedDirs(dirs).formFiles();
  }
  for (const std::string& t : o.tools)
    if (!web::findTool(t)) {
      std::cerr << "deskside serve: there is no tool \"" << t << "\" in this build\n";
      return 2;
    }

  app::SuiteConfig config;
  // Optional so that it can be built inside the try, where a SetupError is caught, and still
  // outlive it for the desktop's options.
  std::optional<app::PrivateDirs> session;
  try {
    config = app::loadSuiteConfig();
    session.emplace(app::shippedPropDir(), std::nullopt, "serve");
  } catch (const app::SetupError& e) {
    std::cerr << "deskside serve: " << e.what() << "\n";
    return 2;
  }

  // The signals that stop the server are taken by one thread with sigwait; every other thread
  // (the desktop's, the server's pool) starts with them blocked.
  sigset_t stopSignals, previous;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

  web::WebDesktopOptions wo;
  wo.desktop = app::desktopOptions(*session, o.version, config, true);
  // The setup holds config by reference; config is declared before the desktop and so is destroyed
  // after it.
  wo.setup = [&config](Desktop& desk) { app::addConfiguredAliases(desk, config); };
  wo.files = files;
  wo.dirs = dirs;
  wo.tools = o.tools;
  web::WebDesktop desk(wo);
  web::WebServer server(desk, web::makeToken());
  // The port is taken before the desktop starts, so a busy port ends the run with only the signal
  // mask to put back.
  if (server.bind(o.port) < 0) {
    std::cerr << "deskside serve: cannot listen on 127.0.0.1:" << o.port << "\n";
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return 1;
  }
  desk.start();

  // signalled tells the main thread that sigwait has already returned; done keeps the signal
  // thread from printing "stopping" for a server that has ended by itself.
  std::atomic<bool> signalled{false}, done{false};
  std::thread signals([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    signalled = true;
    if (!done) std::cout << "deskside serve: stopping\n" << std::flush;
    server.stop();
  });
  std::cout << "deskside serve: open " << server.address() << "\n"
            << "(only this address, with its token, is let in; Ctrl-C stops the server)\n"
            << std::flush;
  bool ok = server.listen();
  done = true;
  // Wakes the signal thread if the server stopped on its own (a signal sent now stays
  // pending while blocked, and is taken by sigwait).
  if (!signalled) kill(getpid(), SIGTERM);
  // The thread uses server and the flags by reference, so it must end before they go out of scope.
  signals.join();
  desk.stop();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok ? 0 : 1;
}

void addServeCommand(CLI::App& app) {
  auto o = std::make_shared<ServeOptions>();
  auto* cmd = app.add_subcommand("serve", "The web desktop: forms and tools in the browser, on 127.0.0.1");
  cmd->add_option("--port", o->port, "the port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
  cmd->add_option("--tool", o->tools, "a tool to open at start, by deliverable name (repeatable)");
  cmd->add_option("--host-version", o->version, "the host version, 4.5 or 5.0")->check(CLI::IsMember({"4.5", "5.0"}));
  cmd->add_option("FILE", o->files, "form files to open; their directories are the ones forms may be opened from "
                                    "and saved to (default: the samples)");
  // Runs while the command line is parsed, after addServeCommand has returned; the shared pointer
  // keeps the options alive until then.
  cmd->callback([o] {
    int rc = runServe(*o);
    if (rc != 0) throw CLI::RuntimeError(rc);
  });
}

}  // namespace deskside
