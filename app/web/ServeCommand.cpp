#include "app/web/ServeCommand.h"

#include <CLI/CLI.hpp>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "app/setup/CommandOptions.h"
#include "app/setup/RunEnvironment.h"
#include "app/setup/Tools.h"
#include "app/web/AllowedDirs.h"
#include "app/web/Token.h"
#include "app/web/WebDesktop.h"
#include "app/web/WebServer.h"

namespace deskside {

namespace fs = std::filesystem;

namespace {

fs::path samplesDir() {
#ifdef DESKSIDE_SOURCE_DIR
  return fs::path(DESKSIDE_SOURCE_DIR) / "samples";
#else
  return "samples";
#endif
}

/// The form files to open and the directories forms may come from: the files given, else the
/// samples. False, with the reason on stderr, when a file is not there or a tool is unknown.
bool checkedStart(const ServeOptions& o, std::vector<fs::path>& files, std::vector<fs::path>& dirs) {
  for (const std::string& f : o.files) {
    std::error_code ec;
    if (!fs::is_regular_file(f, ec)) {
      std::cerr << "deskside serve: " << f << ": no such form file\n";
      return false;
    }
    files.push_back(fs::weakly_canonical(fs::absolute(f)));
    dirs.push_back(files.back().parent_path());
  }
  if (o.files.empty()) {
    dirs.push_back(samplesDir());
    files = web::AllowedDirs(dirs).formFiles();
  }
  for (const std::string& t : o.tools)
    if (!app::findTool(t)) {
      std::cerr << "deskside serve: " << app::noSuchTool(t) << "\n";
      return false;
    }
  return true;
}

/// The signals that stop the server, blocked in this thread (and so in every thread it starts:
/// the desktop's, the server's pool) until the object goes; one thread takes them with sigwait.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set_, &previous_);
  }
  ~StopSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  /// Serves until the server stops or a signal comes; false when it could not serve. A signal
  /// with forms left modified and a page open first asks the page about them (askPage).
  bool serve(web::WebServer& server, web::WebDesktop& desk, std::chrono::milliseconds wait) {
    std::atomic<bool> signalled{false}, done{false};
    std::thread waiter([&] {
      int sig = 0;
      sigwait(&set_, &sig);
      signalled = true;
      if (!done) {
        std::cout << "deskside serve: stopping\n" << std::flush;
        if (server.pagesOpen() > 0) askPage(desk, wait);
      }
      server.stop();
    });
    bool ok = server.listen();
    done = true;
    // Wakes the signal thread if the server stopped on its own (a signal sent now stays
    // pending while blocked, and is taken by sigwait).
    if (!signalled) kill(getpid(), SIGTERM);
    waiter.join();
    return ok;
  }

 private:
  /// Asks the page what becomes of each modified form, as its close box would, and waits for
  /// the answers: until the page has given them all, the time is up, or a second signal comes.
  /// What is not answered stays unsaved.
  void askPage(web::WebDesktop& desk, std::chrono::milliseconds wait) {
    const std::vector<std::string> asked = desk.askToStop();
    if (asked.empty()) return;
    std::cout << "deskside serve: the page is asked about " << asked.size() << " form"
              << (asked.size() == 1 ? "" : "s") << " with unsaved changes; waiting up to "
              << wait.count() / 1000 << " s (a second Ctrl-C stops at once)\n"
              << std::flush;
    const auto end = std::chrono::steady_clock::now() + wait;
    const timespec step{0, 100'000'000};
    while (!desk.stopAnswered() && std::chrono::steady_clock::now() < end)
      if (sigtimedwait(&set_, nullptr, &step) > 0) return;
  }

  sigset_t set_, previous_;
};

}  // namespace

int runServe(const ServeOptions& o) {
  web::WebDesktopOptions wo;
  if (!checkedStart(o, wo.files, wo.dirs)) return 2;
  app::SuiteConfig config;
  std::optional<app::PrivateDirs> session;
  try {
    config = app::loadSuiteConfig();
    session.emplace(app::shippedPropDir(), std::nullopt, "serve", app::keptPropDir(std::nullopt));
    // The samples come with their tables, which their forms name in WORK.
    if (auto tables = app::sampleTablesDir()) app::addTables(*tables, session->work());
  } catch (const app::SetupError& e) {
    std::cerr << "deskside serve: " << e.what() << "\n";
    return 2;
  }
  StopSignals signals;
  wo.desktop = app::desktopOptions(*session, o.version, config, true);
  wo.setup = [&config](Desktop& desk) { app::addConfiguredAliases(desk, config); };
  wo.tools = o.tools;
  web::WebDesktop desk(wo);
  web::WebServer server(desk, web::makeToken());
  if (server.bind(o.port) < 0) {
    std::cerr << "deskside serve: cannot listen on 127.0.0.1:" << o.port << "\n";
    return 1;
  }
  desk.start();
  std::cout << "deskside serve: open " << server.address() << "\n"
            << "(only this address, with its token, is let in; Ctrl-C stops the server)\n"
            << std::flush;
  const bool ok = signals.serve(server, desk, std::chrono::seconds(o.stopWait));
  desk.stop();
  for (const std::string& title : desk.unsaved())
    std::cerr << "deskside serve: \"" << title << "\" was changed and is left unsaved\n";
  return ok ? 0 : 1;
}

void addServeCommand(CLI::App& app) {
  auto o = std::make_shared<ServeOptions>();
  auto* cmd = app.add_subcommand("serve", "The web desktop: forms and tools in the browser, on 127.0.0.1");
  cmd->add_option("--port", o->port, "the port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
  cmd->add_option("--tool", o->tools, "a tool to open at start, by deliverable name (repeatable)");
  cmd->add_option("--host-version", o->version, "the host version, 4.5 or 5.0")->check(CLI::IsMember({"4.5", "5.0"}));
  cmd->add_option("--stop-wait", o->stopWait,
                  "seconds to wait, when stopped with forms not saved, for the page's answers about them")
      ->check(CLI::Range(0, 3600));
  cmd->add_option("FILE", o->files, "form files to open; their directories are the ones forms may be opened from "
                                    "and saved to (default: the samples)");
  app::onRun(*cmd, [o] { return runServe(*o); });
}

}  // namespace deskside
