#include "desktop/windows/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "desktop/windows/Leftovers.h"

namespace deskside {

namespace fs = std::filesystem;

namespace {

fs::path directoryOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

std::string temporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".deskside-"; }

/// The file a rename is about to replace, held open when it is large, so that the rename does
/// not wait while the file system frees its blocks; -1 when nothing is worth holding.
int holdReplaced(const fs::path& target) {
  constexpr off_t kLarge = off_t(4) << 20;
  struct stat st;
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kLarge) return -1;
  return ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

/// Lets go of a replaced file on a thread of its own: freeing the blocks of a file of 30 MB
/// took the file system as long as the rename and the directory's sync together, and nothing
/// need wait for it but the end of the program.
void releaseReplaced(int fd) {
  if (fd < 0) return;
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

/// Refuses a target that is there and is no regular file, before anything is written.
void checkRegular(const fs::path& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  throw SaveRefused(notRegularFile(st.st_mode) + ": nothing was written; name a file to write");
}

}  // namespace

AtomicFile::AtomicFile(fs::path target, SaveGuard guard) : guard_(guard) {
  if (target == "-") {
    target_ = "-";
    toStdout_ = true;
    fd_ = STDOUT_FILENO;
    return;
  }
  // As the system sees it (a link into /proc names a pipe so) and as the links lead.
  checkRegular(target);
  target_ = followLinks(target);
  checkRegular(target_);
  checkUnchanged();
  // The temporaries of earlier saves of this file whose process was killed before it could
  // remove them.
  removeOrphans(directoryOf(target_), temporaryPrefix(target_));
  temp_ = (directoryOf(target_) / (temporaryPrefix(target_) + std::to_string(::getpid()) + "-XXXXXX")).string();
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) throw std::system_error(errno, std::generic_category());
  ticket_ = holdLeftover(temp_, false);
}

AtomicFile::~AtomicFile() {
  if (toStdout_ || fd_ < 0) return;
  ::close(fd_);
  dropTemporary();
}

void AtomicFile::dropTemporary() {
  ::unlink(temp_.c_str());
  releaseLeftover(ticket_);
  ticket_ = -1;
}

void AtomicFile::fail(int code) {
  if (!toStdout_) {
    if (fd_ >= 0) ::close(fd_);
    dropTemporary();
  }
  fd_ = -1;
  throw std::system_error(code, std::generic_category());
}

void AtomicFile::checkUnchanged() const {
  if (!guard_.readAs || guard_.force || !sameFile(*guard_.readAs, target_)) return;
  if (const std::string change = changeSince(*guard_.readAs); !change.empty())
    throw FileChanged(change + " since it was read, by another program: nothing was written");
}

void AtomicFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    bytes.remove_prefix(std::size_t(n));
    written_ += std::uint64_t(n);
  }
  startWriteback();
}

void AtomicFile::startWriteback() {
#ifdef SYNC_FILE_RANGE_WRITE
  // The disk starts on what is written while the rest is still being made, so that commit's
  // sync waits for the last stretch only: on a form of 30 MB the sync alone took as long as
  // making the text. Only a hint: a failure here is the sync's to report.
  constexpr std::uint64_t kStretch = std::uint64_t(4) << 20;
  if (toStdout_ || written_ - handedToDisk_ < kStretch) return;
  ::sync_file_range(fd_, off64_t(handedToDisk_), off64_t(written_ - handedToDisk_), SYNC_FILE_RANGE_WRITE);
  handedToDisk_ = written_;
#endif
}

void AtomicFile::commit() {
  // Standard output is written as it comes; a pipe or terminal cannot be synced, a file can.
  if (toStdout_) {
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) fail(errno);
    fd_ = -1;
    return;
  }
  struct stat st;
  const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) fail(errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) fail(errno);
  try {
    checkRegular(target_);
    checkUnchanged();
  } catch (...) {
    dropTemporary();
    throw;
  }
  const int replaced = holdReplaced(target_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    if (replaced >= 0) ::close(replaced);
    fail(errno);
  }
  releaseLeftover(ticket_);
  ticket_ = -1;
  // The rename itself is on the disk only once the directory is. The file replaced is let go
  // of after that, so that the directory's sync does not wait for its blocks to be freed.
  const int dfd = ::open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  releaseReplaced(replaced);
}

void writeAtomically(const fs::path& target, std::string_view text, SaveGuard guard) {
  AtomicFile out(target, guard);
  out.write(text);
  out.commit();
}

}  // namespace deskside
