// The tools' password stays in the one process that needs it: out of the environment once
// read (no program started later inherits it), and that process can be neither attached to
// nor dumped to a core file.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/setup/RunEnvironment.h"

namespace deskside {
namespace {

/// What a child process that reads the configuration finds afterwards, as bits: 1 the
/// password was taken, 2 it is gone from the environment, 4 its bytes there are wiped, 8 the
/// process is not dumpable, 16 it writes no core file.
int afterReading(const char* password) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    unsetenv("DESKSIDE_CONFIG");
    setenv("HOME", "/nonexistent", 1);
    if (password) setenv("DESKSIDE_TOOLS_PASSWORD", password, 1);
    char* where = std::getenv("DESKSIDE_TOOLS_PASSWORD");
    const std::size_t length = where ? std::strlen(where) : 0;
    const app::SuiteConfig cfg = app::loadSuiteConfig();
    int seen = 0;
    if (password && cfg.toolsPassword == password) seen |= 1;
    if (!std::getenv("DESKSIDE_TOOLS_PASSWORD")) seen |= 2;
    if (where && std::all_of(where, where + length, [](char c) { return c == 0; })) seen |= 4;
    if (::prctl(PR_GET_DUMPABLE) == 0) seen |= 8;
    rlimit core{};
    if (::getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur == 0 && core.rlim_max == 0) seen |= 16;
    ::_exit(seen);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Secrets, ThePasswordLeavesTheEnvironmentAndTheProcessHoldingItCannotBeDumped) {
  EXPECT_EQ(afterReading("s3cret-of-the-tools"), 1 | 2 | 4 | 8 | 16);
  // Without a password nothing is taken from the process: it can be debugged as ever.
  EXPECT_EQ(afterReading(nullptr) & 8, 0);
}

}  // namespace
}  // namespace deskside
