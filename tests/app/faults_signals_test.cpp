// Signals a command may meet: Ctrl-C, kill, a closed terminal, a file size limit. Each is
// played in a child process of its own, which the test then looks at from outside: how it
// ended, and what it left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <system_error>

#include "app/setup/Interrupt.h"
#include "app/setup/RunEnvironment.h"
#include "desktop/windows/AtomicFile.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/Processes.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

/// Runs body in a child process; its wait status.
int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

/// What a command holds while it works: a private directory of a desktop (made under tmp)
/// and a save under way (a temporary file beside target).
struct Work {
  app::PrivateDirs dirs;
  AtomicFile save;
  Work(const fs::path& prop, const fs::path& target) : dirs(prop, std::nullopt, "work"), save(target) {
    save.write("half a form");
  }
};

class SignalsTest : public ::testing::Test {
 protected:
  TempDir d;
  fs::path tmp() { return d.path() / "tmp"; }
  fs::path out() { return d.path() / "out"; }
  fs::path prop() { return d.path() / "prop"; }
  void SetUp() override {
    for (const fs::path& p : {tmp(), out(), prop()}) fs::create_directories(p);
    std::ofstream(prop() / "A.DB") << "table";
  }
  /// In the child: the private directories go under tmp().
  void privateTmp() { setenv("TMPDIR", tmp().c_str(), 1); }
  bool leftNothing() { return fs::is_empty(tmp()) && fs::is_empty(out()); }
};

TEST_F(SignalsTest, ASignalEndsACommandByItselfAndTakesItsTemporaryFilesAndDirectoriesAlong) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const int status = inChild([&] {
      privateTmp();
      app::handleSignals();
      Work w(prop(), out() / "f.json");
      std::raise(sig);
      return 0;
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(leftNothing());
  }
}

// A command whose loops watch for it (run, repl) sees the first signal and ends its own way;
// a second one, while it has not, ends it at once and still leaves nothing.
TEST_F(SignalsTest, AWatchingCommandSeesTheFirstSignalAndASecondEndsItAtOnce) {
  const int status = inChild([&] {
    privateTmp();
    app::handleSignals();
    app::catchInterrupts();
    Work w(prop(), out() / "f.json");
    std::raise(SIGINT);
    if (!app::interrupted() || app::interruptStatus() != 128 + SIGINT) return 3;
    std::raise(SIGINT);
    return 4;
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(leftNothing());
}

// Past the file size limit a write fails as a full disk would, with its reason, instead of
// the program dying of SIGXFSZ with its temporary file left behind.
TEST_F(SignalsTest, AFileGrownPastTheSizeLimitIsAnOrdinaryWriteError) {
  const int status = inChild([&] {
    app::handleSignals();
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
      writeAtomically(out() / "f.json", std::string(100000, 'x'));
    } catch (const std::system_error& e) {
      return e.code().value() == EFBIG ? 0 : 5;
    }
    return 6;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(leftNothing());
}

// A kill -9 leaves a private directory no handler could remove: the next run's removes it,
// while a run still going keeps its own.
TEST_F(SignalsTest, APrivateDirectoryOfAKilledRunGoesAtTheNextRun) {
  const fs::path killed = tmp() / ("deskside-" + std::to_string(testing::deadProcess()) + "-Ab12Cd");
  const fs::path running = tmp() / ("deskside-" + std::to_string(::getppid()) + "-Ef34Gh");
  const fs::path notOurs = tmp() / "deskside-notes";
  for (const fs::path& p : {killed, running, notOurs}) fs::create_directories(p / "PROP");
  const int status = inChild([&] {
    privateTmp();
    app::PrivateDirs dirs(prop(), std::nullopt, "work");
    const std::string name = dirs.root().filename().string();
    return name.rfind("deskside-" + std::to_string(::getpid()) + "-", 0) == 0 ? 0 : 7;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(notOurs));
}

}  // namespace
}  // namespace deskside
