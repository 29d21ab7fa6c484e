// The system clipboard on a desktop session, through the programs that serve it: wl-copy and
// wl-paste under Wayland, xclip under X.
//
// The programs are started with posix_spawnp and an argv, never through a shell, so no text
// can change what runs; the text travels on standard input and output only. They get only the
// environment that reaches the display, none of the desktop's own (its settings, a password):
// a clipboard owner may live on long after the desktop has gone. Each run has a
// deadline: a clipboard owner that does not answer must not hang the desktop's one thread.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "desktop/platform/ClipboardPlatform.h"

namespace deskside {

namespace {

using Clock = std::chrono::steady_clock;

/// More than this on standard output is no text for the clipboard functions, whose blocks
/// hold at most 64K; the paste is abandoned rather than read into memory without bound.
constexpr std::size_t kMaxPaste = 1 << 20;

/// The program's absolute path from an absolute PATH entry; "" when there is none.
std::string onPath(const std::string& program, const std::string& path) {
  std::size_t b = 0;
  while (b <= path.size()) {
    std::size_t e = path.find(':', b);
    std::string dir = path.substr(b, e == std::string::npos ? std::string::npos : e - b);
    b = e == std::string::npos ? path.size() + 1 : e + 1;
    // An empty or relative entry would mean the working directory: never searched.
    if (dir.empty() || dir[0] != '/') continue;
    std::string candidate = dir + "/" + program;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

/// Waits for the child until the deadline, then kills it. True when it exited with status 0.
bool reap(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (r < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

/// Writes all of text to fd (non-blocking) before the deadline; false on a closed pipe or
/// when time runs out. SIGPIPE is held back meanwhile so that a program that exits without
/// reading cannot end the desktop, and a SIGPIPE raised here is taken off again.
bool feed(int fd, const std::string& text, Clock::time_point deadline) {
  sigset_t pipeSet, old, pendingBefore;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  sigpending(&pendingBefore);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  bool ok = true;
  std::size_t done = 0;
  while (done < text.size()) {
    pollfd p{fd, POLLOUT, 0};
    int n = ::poll(&p, 1, msLeft(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (w < 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(w);
  }
  if (!ok && !sigismember(&pendingBefore, SIGPIPE)) {
    sigset_t now;
    sigpending(&now);
    if (sigismember(&now, SIGPIPE)) {
      timespec zero{0, 0};
      sigtimedwait(&pipeSet, nullptr, &zero);
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

/// Reads fd to its end before the deadline; false when time runs out or there is too much.
bool drain(int fd, std::string& out, Clock::time_point deadline) {
  char buf[8192];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int n = ::poll(&p, 1, msLeft(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    out.append(buf, static_cast<std::size_t>(r));
    if (out.size() > kMaxPaste) return false;
  }
}

/// What a clipboard program needs of the environment to reach the display, and no more.
std::vector<std::string> childEnvironment() {
  std::vector<std::string> env;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "PATH"})
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  // Without XAUTHORITY the X library looks in the home directory, which is not passed on.
  const char* home = std::getenv("HOME");
  if (!std::getenv("XAUTHORITY") && home && *home) env.push_back(std::string("XAUTHORITY=") + home + "/.Xauthority");
  return env;
}

struct RunResult {
  bool ok = false;
  std::string out;
};

class Pipe {
 public:
  Pipe() {
    if (::pipe2(fd_, O_CLOEXEC) != 0) fd_[0] = fd_[1] = -1;
  }
  ~Pipe() {
    closeEnd(0);
    closeEnd(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool valid() const { return fd_[0] >= 0; }
  int end(int i) const { return fd_[i]; }
  void closeEnd(int i) {
    if (fd_[i] >= 0) ::close(fd_[i]);
    fd_[i] = -1;
  }

 private:
  int fd_[2];
};

/// Runs argv with input (or nothing) on standard input, standard output captured when
/// wanted, standard error discarded.
RunResult run(const std::vector<std::string>& argv, const std::string* input, bool wantOutput, int timeoutMs) {
  RunResult result;
  if (argv.empty()) return result;
  Pipe in, out;
  if ((input && !in.valid()) || (wantOutput && !out.valid())) return result;

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (input) posix_spawn_file_actions_adddup2(&fa, in.end(0), 0);
  else posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (wantOutput) posix_spawn_file_actions_adddup2(&fa, out.end(1), 1);
  else posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);

  // The program starts with no signal blocked and SIGPIPE at its default, whatever the desktop
  // has set for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, pipeSet;
  sigemptyset(&none);
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &pipeSet);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::vector<std::string> env = childEnvironment();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &fa, &attr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return result;

  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  in.closeEnd(0);
  out.closeEnd(1);
  bool ioOk = true;
  if (input) {
    ::fcntl(in.end(1), F_SETFL, ::fcntl(in.end(1), F_GETFL) | O_NONBLOCK);
    ioOk = feed(in.end(1), *input, deadline);
    in.closeEnd(1);
  }
  if (wantOutput && ioOk) ioOk = drain(out.end(0), result.out, deadline);
  out.closeEnd(0);
  // A failed transfer ends the program at once; otherwise it has until the deadline.
  bool exited = reap(pid, ioOk ? deadline : Clock::now());
  result.ok = ioOk && exited;
  return result;
}

class CommandClipboard : public ClipboardBackend {
 public:
  CommandClipboard(SystemClipboardCommands c, int timeoutMs) : cmds_(std::move(c)), timeoutMs_(timeoutMs) {}

  std::optional<std::string> readText() override {
    RunResult r = run(cmds_.paste, nullptr, true, timeoutMs_);
    if (!r.ok) return std::nullopt;
    return r.out;
  }
  void writeText(const std::string& text) override { run(cmds_.copy, &text, false, timeoutMs_); }
  bool hasPicture() override { return false; }
  void setPicture(bool) override {}
  void clear() override {
    if (!cmds_.clear.empty()) {
      run(cmds_.clear, nullptr, false, timeoutMs_);
    } else {
      const std::string empty;
      run(cmds_.copy, &empty, false, timeoutMs_);
    }
  }

 private:
  SystemClipboardCommands cmds_;
  int timeoutMs_;
};

}  // namespace

std::optional<SystemClipboardCommands> systemClipboardCommands(
    const std::function<std::string(const std::string&)>& env) {
  const std::string path = env("PATH");
  if (!env("WAYLAND_DISPLAY").empty()) {
    std::string copy = onPath("wl-copy", path), paste = onPath("wl-paste", path);
    if (!copy.empty() && !paste.empty())
      return SystemClipboardCommands{{copy, "--type", "text/plain;charset=utf-8"},
                                     {paste, "--no-newline", "--type", "text"},
                                     {copy, "--clear"}};
  }
  // A Wayland session without wl-clipboard may still run X programs.
  if (!env("DISPLAY").empty()) {
    std::string xclip = onPath("xclip", path);
    if (!xclip.empty())
      return SystemClipboardCommands{{xclip, "-selection", "clipboard", "-in"},
                                     {xclip, "-selection", "clipboard", "-out"},
                                     {}};
  }
  return std::nullopt;
}

std::unique_ptr<ClipboardBackend> makeCommandClipboard(SystemClipboardCommands commands, int timeoutMs) {
  return std::make_unique<CommandClipboard>(std::move(commands), timeoutMs);
}

std::unique_ptr<ClipboardBackend> makeSystemClipboard() {
  auto cmds = systemClipboardCommands([](const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return std::string(v ? v : "");
  });
  if (!cmds) return nullptr;
  return makeCommandClipboard(std::move(*cmds));
}

}  // namespace deskside
