#include "desktop/windows/FileStamp.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace deskside {

namespace fs = std::filesystem;

namespace {

/// Times this close to the read may be shared by a write that comes after it, on file systems
/// whose clocks tick coarsely (two seconds on some).
constexpr std::time_t kCloseSeconds = 2;

std::optional<std::uint64_t> hashOf(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Eight bytes a step (a byte a step cost a large form's save more than writing it). The
  // groups run on across reads, so the hash is the same however the reads split the file.
  std::uint64_t h = 14695981039346656037ull;
  char buf[65536];
  std::size_t have = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf + have, sizeof buf - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    have += std::size_t(n);
    std::size_t i = 0;
    for (; i + 8 <= have; i += 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, buf + i, 8);
      h = (h ^ chunk) * 0xff51afd7ed558ccdull;
      h ^= h >> 32;
    }
    std::memmove(buf, buf + i, have - i);
    have -= i;
  }
  ::close(fd);
  for (std::size_t i = 0; i < have; ++i) h = (h ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
  return h;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool recent(const timespec& t) {
  const std::time_t now = std::time(nullptr);
  return t.tv_sec + kCloseSeconds >= now;
}

}  // namespace

std::string notRegularFile(mode_t m) {
  const char* kind = S_ISDIR(m)    ? "a directory"
                     : S_ISCHR(m)  ? "a character device"
                     : S_ISBLK(m)  ? "a block device"
                     : S_ISFIFO(m) ? "a FIFO"
                     : S_ISSOCK(m) ? "a socket"
                                   : "something else";
  return std::string("is ") + kind + ", not a regular file";
}

fs::path followLinks(const fs::path& file) {
  std::error_code ec;
  fs::path p = fs::absolute(file, ec);
  if (ec) p = file;
  // As many links as the system follows in one path.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.lexically_normal();
}

std::optional<FileStamp> stampOf(const fs::path& file) {
  FileStamp s;
  s.path = followLinks(file);
  struct stat st;
  if (::stat(s.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  s.ctime = st.st_ctim;
  if (recent(s.mtime) || recent(s.ctime)) s.hash = hashOf(s.path);
  return s;
}

std::string changeSince(const FileStamp& s) {
  struct stat st;
  if (::stat(s.path.c_str(), &st) != 0) return "has been removed";
  if (st.st_dev != s.dev || st.st_ino != s.ino) return "has been replaced by another file";
  if (st.st_size != s.size || !sameTime(st.st_mtim, s.mtime) || !sameTime(st.st_ctim, s.ctime))
    return "has been written";
  if (s.hash && hashOf(s.path) != s.hash) return "has been written";
  return "";
}

bool sameFile(const FileStamp& s, const fs::path& path) {
  const fs::path p = followLinks(path);
  if (p == s.path) return true;
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && st.st_dev == s.dev && st.st_ino == s.ino;
}

}  // namespace deskside
