// Whether a directory's files may have changed since a given moment, told by the kernel
// (inotify) instead of asked of the file system each time.
//
// A table's records are kept while its file stays as it was, and a cursor checks that at
// every walk it starts: a sheet build starts six. A stat is a path walked and a system call
// each time; here a check is one read of the events that came, none while no one writes.
// Every change another program makes to a watched directory's files (written, truncated,
// touched, renamed over, removed) moves its count on; a count that has not moved since a
// file was looked at says the file is as it was then. Where the kernel will not
// watch (no instance or watch left), the directory is a share another machine may change,
// or the file has other names (a link, a second hard link) through which it may change
// unseen, nothing is vouched for and every check says "look".
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace deskside::data {

class FileWatch {
 public:
  FileWatch() = default;
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  ~FileWatch();

  /// What a look at a file is stamped with: its directory's watch and that watch's count
  /// of changes when the look began. wd < 0: not watched.
  struct Stamp {
    int wd = -1;
    std::uint64_t changes = 0;
    std::uint64_t epoch = 0;
  };
  /// The stamp to keep with what is about to be read of file, taken before the reading so
  /// that a change made while it is read shows at the next check. A file that is a link, or
  /// has other names, is not watched: a change through another name tells its directory.
  Stamp stamp(const std::filesystem::path& file);
  /// Whether the file's directory has seen no change since the stamp was taken.
  bool unchanged(const Stamp& s);
  /// Within one event of the desktop, the events that came are taken at the first check
  /// only: a build starts a walk of each of its tables and lets go of batch mode, several
  /// checks within microseconds, and a change another program makes while the event runs
  /// is seen at the next event all the same. Outside an event every check takes them.
  void holdWithinEvent(bool on) {
    holding_ = on;
    drainedInHold_ = false;
  }

 private:
  /// Takes the events that came, moving on the counts of their directories.
  void drain();
  /// drain, unless it ran already within the event that runs.
  void drainOncePerEvent();
  /// Opens the kernel's queue, in this process; false when it cannot.
  bool start();
  /// Every count moves on at once: the queue overflowed or a directory's watch went.
  void forgetAll();

  int fd_ = -1;
  /// The process's forks counted when the queue was made: a forked child shares its
  /// parent's queue, so it makes its own.
  unsigned owner_ = 0;
  bool failed_ = false;
  std::map<std::string, int> byDir_;
  std::map<int, std::uint64_t> changes_;  ///< by watch descriptor
  std::uint64_t epoch_ = 0;               ///< moves on when every count must
  bool holding_ = false, drainedInHold_ = false;
};

}  // namespace deskside::data
