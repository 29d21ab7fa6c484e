#include "desktop/windows/Leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace deskside {

namespace {

/// A run holds a few at once: a temporary file per save under way, a private directory per
/// desktop.
constexpr int kSlots = 64;
/// Private directories hold PROP and WORK and their table files; deeper is not ours.
constexpr int kMaxDepth = 6;

enum : int { freeSlot = 0, filling = 1, held = 2 };

struct Slot {
  std::atomic<int> state{freeSlot};
  bool directory = false;
  char path[PATH_MAX];
};

Slot slots[kSlots];

struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

bool dotOrDotDot(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

/// Empties the directory open as fd, depth levels down at most; only system calls, no memory.
void emptyDirectory(int fd, int depth) {
  char buf[4096];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
    if (n <= 0) return;
    bool removed = false;
    for (long off = 0; off < n;) {
      auto* d = reinterpret_cast<LinuxDirent64*>(buf + off);
      off += d->d_reclen;
      if (dotOrDotDot(d->d_name)) continue;
      if (::unlinkat(fd, d->d_name, 0) == 0) {
        removed = true;
        continue;
      }
      if (depth <= 0) continue;
      const int sub = ::openat(fd, d->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) continue;
      emptyDirectory(sub, depth - 1);
      ::close(sub);
      if (::unlinkat(fd, d->d_name, AT_REMOVEDIR) == 0) removed = true;
    }
    // What was read is gone; read again from the start until nothing more can go.
    if (!removed) return;
    ::lseek(fd, 0, SEEK_SET);
  }
}

}  // namespace

int holdLeftover(const std::string& path, bool directory) {
  if (path.empty() || path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = freeSlot;
    if (!slots[i].state.compare_exchange_strong(expected, filling)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].directory = directory;
    slots[i].state.store(held);
    return i;
  }
  return -1;
}

void releaseLeftover(int ticket) {
  if (ticket >= 0 && ticket < kSlots) slots[ticket].state.store(freeSlot);
}

void removeLeftovers() noexcept {
  for (Slot& s : slots) {
    if (s.state.load() != held) continue;
    if (!s.directory) {
      ::unlink(s.path);
      continue;
    }
    const int fd = ::open(s.path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      emptyDirectory(fd, kMaxDepth);
      ::close(fd);
    }
    ::rmdir(s.path);
  }
}

namespace {

/// The process that made an entry of ours, from its name; 0 when the name tells none.
pid_t makerOf(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* digits = name.c_str() + prefix.size();
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  return end != digits && *end == '-' && pid > 0 ? pid_t(pid) : 0;
}

}  // namespace

void removeOrphans(const std::filesystem::path& dir, const std::string& prefix) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const pid_t maker = makerOf(e.path().filename().string(), prefix);
    if (maker == 0 || maker == ::getpid()) continue;
    if (::kill(maker, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(e.path(), ec);
  }
}

}  // namespace deskside
