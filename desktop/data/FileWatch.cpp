#include "desktop/data/FileWatch.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace deskside::data {

namespace {

/// Moves on in every child a fork makes. (Asking for the process id at every check would
/// cost a system call each time.)
std::atomic<unsigned> forks{0};
unsigned forksSoFar() {
  static std::once_flag counting;
  std::call_once(counting, [] { ::pthread_atfork(nullptr, nullptr, [] { ++forks; }); });
  return forks.load(std::memory_order_relaxed);
}

// Every way another program can change what a stat of a file in the directory would give,
// or what file its name stands for.
constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
/// Whether the kernel hears of every change to the directory's files: only on a file system
/// of this machine. A share mounted from another machine (NFS, SMB, FUSE) is changed there
/// without a word here, so its tables are looked at every time, as before the watch.
bool changesHeardHere(const char* dir) {
  struct statfs fs {};
  if (::statfs(dir, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0x794C7630UL:  // overlay
    case 0xF2F52010UL:  // f2fs
      return true;
    default:
      return false;
  }
}

}  // namespace

FileWatch::~FileWatch() {
  // Closing a forked child's copy leaves the parent's queue as it is.
  if (fd_ >= 0) ::close(fd_);
}

bool FileWatch::start() {
  const unsigned now = forksSoFar();
  if (fd_ >= 0 && owner_ == now) return true;
  if (fd_ >= 0) {
    // Forked: the queue is the parent's; reading it would take the parent's events.
    ::close(fd_);
    fd_ = -1;
    failed_ = false;
    forgetAll();
    byDir_.clear();
  }
  if (failed_) return false;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  owner_ = now;
  failed_ = fd_ < 0;
  return !failed_;
}

void FileWatch::forgetAll() {
  ++epoch_;
  changes_.clear();
}

FileWatch::Stamp FileWatch::stamp(const std::filesystem::path& file) {
  // A change made through another name of the file (a link's target, another hard link)
  // comes to that name's directory: such a file is not vouched for.
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return {};
  if (!start()) return {};
  drain();
  const std::string dir = file.parent_path().string();
  auto it = byDir_.find(dir);
  if (it == byDir_.end()) {
    const char* where = dir.empty() ? "." : dir.c_str();
    if (!changesHeardHere(where)) return {};
    const int wd = ::inotify_add_watch(fd_, where, kChanges);
    if (wd < 0) return {};
    // The kernel gives the same descriptor for a directory watched already under another
    // path (a link): its count is shared, as its changes are.
    it = byDir_.emplace(dir, wd).first;
  }
  return {it->second, changes_[it->second], epoch_};
}

bool FileWatch::unchanged(const Stamp& s) {
  if (s.wd < 0 || !start()) return false;
  drainOncePerEvent();
  if (s.epoch != epoch_) return false;
  const auto it = changes_.find(s.wd);
  return it != changes_.end() && it->second == s.changes;
}

void FileWatch::drainOncePerEvent() {
  if (holding_ && drainedInHold_) return;
  drain();
  drainedInHold_ = holding_;
}

void FileWatch::drain() {
  alignas(inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // EAGAIN: nothing more came
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      at += ssize_t(sizeof(inotify_event) + e->len);
      if (e->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        // The directory's name may now stand for another one, or events were lost: its
        // watch is made again at the next look, and nothing looked at before is vouched for.
        if (!(e->mask & IN_Q_OVERFLOW)) {
          std::erase_if(byDir_, [&](const auto& d) { return d.second == e->wd; });
          if (e->mask & IN_MOVE_SELF) ::inotify_rm_watch(fd_, e->wd);
        }
        forgetAll();
        continue;
      }
      ++changes_[e->wd];
    }
  }
}

}  // namespace deskside::data
