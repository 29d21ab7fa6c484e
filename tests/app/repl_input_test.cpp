// `deskside repl` with its lines piped in, the way a script or a pasted session feeds it: each
// line that cannot be carried out says so with its line number and counts as a failure, and
// the session goes on; and at a terminal of its own, where the developer may end an answer
// with Ctrl-D. Each session runs in a child process of its own, so that the terminal the
// tests run from plays no part.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

/// In a child process: the session's :PROP: tables in a data directory under dir, standard
/// input from in and output to out, then `deskside repl --clipboard memory`; never returns.
[[noreturn]] void runRepl(const testing::TempDir& dir, int in, int out) {
  ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  std::vector<std::string> args{"deskside", "repl", "--clipboard", "memory"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int status = runCli(int(args.size()), argv.data());
  std::cout.flush();
  ::_exit(status);
}

/// The session reading what can be opened at path (a file, a directory); its exit status and
/// what it printed.
Session replReading(const fs::path& path) {
  testing::TempDir dir;
  const fs::path out = dir.path() / "out";
  const pid_t pid = ::fork();
  if (pid == 0) runRepl(dir, ::open(path.c_str(), O_RDONLY), ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
  Session s;
  ::waitpid(pid, &s.status, 0);
  s.out = testing::readAll(out);
  return s;
}

/// The session reading input from a file.
Session repl(const std::string& input) {
  testing::TempDir dir;
  const fs::path in = dir.path() / "in";
  std::ofstream(in, std::ios::binary) << input;
  return replReading(in);
}

/// The session at a terminal of its own, typed input (a terminal hands the program one line
/// per read, and a Ctrl-D at the start of a line as an end of input there); what the terminal
/// showed, typed lines echoed among them.
Session replAtTerminal(const std::string& typed) {
  testing::TempDir dir;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
  const std::string slave = ::ptsname(master);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int tty = ::open(slave.c_str(), O_RDWR);
    ::close(master);
    runRepl(dir, tty, tty);
  }
  Session s;
  if (::write(master, typed.data(), typed.size()) != ssize_t(typed.size())) ADD_FAILURE() << "the typing was cut short";
  // Read until the session has ended and closed the terminal.
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) s.out.append(buf, std::size_t(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  ::close(master);
  ::waitpid(pid, &s.status, 0);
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

// Input that cannot be read is no end of input: its ERROR, and an exit status that is no
// success. A directory given as the input ended the session at once with status 0.
TEST(ReplInput, InputThatCannotBeReadIsAnErrorAndNoSuccess) {
  testing::TempDir dir;
  const Session s = replReading(dir.path());
  EXPECT_EQ(s.out, "ERROR <stdin>:1: cannot be read: Is a directory\n0 passed, 1 failed\n");
  EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 1) << s.status;
}

// A window's texts go to the terminal with their control characters escaped: a form's text
// cannot clear the screen or retitle the terminal when the window is shown.
TEST(ReplInput, AWindowShownKeepsItsControlCharactersFromTheTerminal) {
  const Session s = repl(
      "form Orders\n"
      "add Orders Text t Position=(0,0) Size=(100,100) \"Text=\x1b[2Jcleared\x1b]0;title\x07\"\n"
      "show Orders\n");
  EXPECT_EQ(s.out.find('\x1b'), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("\"\\x1B[2Jcleared\\x1B]0;title\\x07\""), std::string::npos) << s.out;
}

// Ctrl-D at a question refuses it, as an empty line does, and the session reads on: the
// developer's next lines run.
TEST(ReplInput, CtrlDAtAQuestionRefusesItAndTheSessionGoesOn) {
  const Session s = replAtTerminal(
      "table :WORK:CUSTOMER \"Cust No*\" Name\n"
      "form Invoice\n"
      "add Invoice Field f1\n"
      "tool BIND800\n"
      "select Invoice f1\n"
      "wait 500\n"
      "click BIND800 fileField line 1\n"
      "click BIND800 sourceField line 2\n"
      "press BIND800 AssignButton\n"
      "\x04"
      "expect datamodel Invoice\n"
      "quit\n");
  EXPECT_NE(s.out.find("[question] Table not in Data Model"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("ERROR <stdin>:9: the question \"Table not in Data Model\" waits for an answer"), std::string::npos)
      << s.out;
  EXPECT_NE(s.out.find("deskside> ok\r\n"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("1 passed, 1 failed"), std::string::npos) << s.out;
  EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0) << s.status;
}

// An answer typed at the terminal that its command would refuse is refused there too, with
// the command's reason, and asked again.
TEST(ReplInput, AnAnswerItsCommandWouldRefuseIsAskedAgain) {
  const Session s = replAtTerminal(
      "form Orders\n"
      "add Orders Field #Field3\n"
      "add Orders Field #Field4\n"
      "tool INSP1024\n"
      "mode Orders run\n"
      "wait 500\n"
      "click INSP1024 currentObject#TEXT\n"
      "abc\n"
      "3\n"
      "expect selection Orders #Field4\n"
      "quit\n");
  EXPECT_NE(s.out.find("\"abc\" is no whole number (usage: pickone N)"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("1 passed, 0 failed"), std::string::npos) << s.out;
}

}  // namespace
}  // namespace deskside
