// `deskside repl` with its lines piped in, the way a script or a pasted session feeds it: each
// line that cannot be carried out says so with its line number and counts as a failure, and
// the session goes on. Each session runs in a child process of its own, its standard input
// and output files, so that the terminal the tests run from plays no part.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "app/Cli.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;

struct Session {
  int status = -1;
  std::string out;
};

/// `deskside repl --clipboard memory` reading input; its exit status and what it printed.
Session repl(const std::string& input) {
  testing::TempDir dir;
  const fs::path in = dir.path() / "in", out = dir.path() / "out";
  std::ofstream(in, std::ios::binary) << input;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The session's :PROP: tables go to a data directory of the test's own.
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    const int i = ::open(in.c_str(), O_RDONLY), o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(i, 0);
    ::dup2(o, 1);
    ::dup2(o, 2);
    std::vector<std::string> args{"deskside", "repl", "--clipboard", "memory"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int status = runCli(int(args.size()), argv.data());
    std::cout.flush();
    ::_exit(status);
  }
  Session s;
  ::waitpid(pid, &s.status, 0);
  s.out = testing::readAll(out);
  return s;
}

TEST(ReplInput, EveryLineThatCannotBeCarriedOutIsAnErrorOfItsLineAndAFailure) {
  const Session s = repl(
      "form Orders\n"
      "expect windows \"Orders\n"
      "set Orders #Form1 Color Red\\q\n"
      "show\n"
      "show Orders Invoice\n"
      "show Invoice\n"
      "frobnicate\n"
      "expect windows Orders\n");
  EXPECT_EQ(s.out,
            "ERROR <stdin>:2: column 16: the quote opened here is not closed\n"
            "ERROR <stdin>:3: column 28: unknown escape \\q; the escapes are \\\" \\\\ and \\n\n"
            "ERROR <stdin>:4: too few words (usage: show TITLE)\n"
            "ERROR <stdin>:5: too many words (usage: show TITLE)\n"
            "ERROR <stdin>:6: no window titled \"Invoice\"\n"
            "ERROR <stdin>:7: unknown command \"frobnicate\"\n"
            "ok\n"
            "1 passed, 6 failed\n");
  EXPECT_TRUE(WIFEXITED(s.status)) << s.status;
}

}  // namespace
}  // namespace deskside
