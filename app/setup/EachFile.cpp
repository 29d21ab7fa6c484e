#include "app/setup/EachFile.h"

#include "app/setup/HeapRoom.h"

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <iostream>
#include <sstream>
#include <thread>

namespace deskside::app {

namespace {

/// What a child sends back through its pipe: its status, then the lengths of what it wrote
/// to out and err, then the two texts.
struct Header {
  std::uint64_t status, out, err;
};

void writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;  // the parent has gone: nothing left to tell
    p += k;
    n -= std::size_t(k);
  }
}

[[noreturn]] void runChild(int fd, std::size_t index, const FileJob& job) {
  std::ostringstream out, err;
  int status = 1;
  try {
    status = job(index, out, err);
  } catch (const std::exception& e) {
    err << e.what() << "\n";
  }
  const std::string o = out.str(), e = err.str();
  const Header h{std::uint64_t(status), o.size(), e.size()};
  writeAll(fd, reinterpret_cast<const char*>(&h), sizeof h);
  writeAll(fd, o.data(), o.size());
  writeAll(fd, e.data(), e.size());
  // No flushing of the parent's streams, no handlers run at exit: the child only reports.
  ::_exit(0);
}

/// One file's child, and what it has sent so far.
struct Child {
  std::size_t index = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string got;
  bool done = false;
  int status = 0;
  std::string out, err;
};

/// How the child ended, from what it sent and its wait status.
void finish(Child& c, int wstatus, const std::string& command, const std::filesystem::path& file) {
  Header h{};
  if (c.got.size() >= sizeof h) std::memcpy(&h, c.got.data(), sizeof h);
  if (c.got.size() >= sizeof h && c.got.size() == sizeof h + h.out + h.err && WIFEXITED(wstatus)) {
    c.status = int(h.status);
    c.out = c.got.substr(sizeof h, h.out);
    c.err = c.got.substr(sizeof h + h.out);
  } else {
    c.status = 1;
    c.err = command + ": " + file.string() + ": the run stopped " +
            (WIFSIGNALED(wstatus) ? "on signal " + std::to_string(WTERMSIG(wstatus)) : std::string("before it finished")) +
            "\n";
  }
  c.done = true;
}

bool start(Child& c, const FileJob& job) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::cout.flush();
  std::cerr.flush();
  c.pid = ::fork();
  if (c.pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (c.pid == 0) {
    ::close(fds[0]);
    runChild(fds[1], c.index, job);
  }
  ::close(fds[1]);
  c.fd = fds[0];
  return true;
}

/// Reads what is there from each running child; a child whose pipe is closed is reaped.
void drain(std::deque<Child*>& running, const std::string& command, const std::vector<std::filesystem::path>& files) {
  std::vector<pollfd> polls;
  for (Child* c : running) polls.push_back({c->fd, POLLIN, 0});
  if (::poll(polls.data(), polls.size(), -1) < 0) return;
  for (std::size_t i = 0; i < polls.size(); ++i) {
    if (!polls[i].revents) continue;
    Child& c = *running[i];
    char buf[65536];
    const ssize_t k = ::read(c.fd, buf, sizeof buf);
    if (k > 0) {
      c.got.append(buf, std::size_t(k));
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    ::close(c.fd);
    int wstatus = 0;
    while (::waitpid(c.pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    finish(c, wstatus, command, files[c.index]);
  }
  std::erase_if(running, [](const Child* c) { return c->done; });
}

}  // namespace

unsigned defaultJobs() {
  const unsigned n = std::thread::hardware_concurrency();
  return n ? n : 1;
}

int runEachFile(const std::string& command, const std::vector<std::filesystem::path>& files, unsigned jobs,
                const FileJob& fileJob, std::ostream& out, std::ostream& err) {
  const FileJob job = [&](std::size_t i, std::ostream& o, std::ostream& e) {
    makeRoomFor(files[i]);
    return fileJob(i, o, e);
  };
  int worst = 0;
  if (jobs <= 1 || files.size() <= 1) {
    for (std::size_t i = 0; i < files.size(); ++i) worst = std::max(worst, job(i, out, err));
    return worst;
  }
  std::vector<Child> children(files.size());
  std::deque<Child*> running;
  std::size_t next = 0, shown = 0;
  while (shown < files.size()) {
    while (next < files.size() && running.size() < jobs) {
      Child& c = children[next];
      c.index = next++;
      if (start(c, job)) {
        running.push_back(&c);
      } else {
        // No process to spare: this file runs here, as it would with one job.
        std::ostringstream o, e;
        c.status = job(c.index, o, e);
        c.out = o.str(), c.err = e.str(), c.done = true;
      }
    }
    if (!running.empty()) drain(running, command, files);
    for (; shown < files.size() && children[shown].done; ++shown) {
      out << children[shown].out << std::flush;
      err << children[shown].err << std::flush;
      worst = std::max(worst, children[shown].status);
    }
  }
  return worst;
}

}  // namespace deskside::app
