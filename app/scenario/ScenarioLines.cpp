/*
 * Splits a file into lines by searching a 64 KiB buffer for line breaks and refilling it once it
 * is used up. A line that crosses a refill is put together in the caller's string, piece by piece.
 * An error and the end of the file are both final: every later call of next returns false without
 * reading.
 */
#include "app/scenario/ScenarioLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>


namespace deskside::scenario {

ScenarioLines::ScenarioLines(const std::filesystem::path& file) {
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("cannot be read: ") + std::strerror(errno);
    return;
  }
  struct stat st;
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) error_ = "is a directory, not a scenario file";
  opened_ = ok();
}

ScenarioLines::~ScenarioLines() {
  if (fd_ >= 0) ::close(fd_);
}

bool ScenarioLines::fill() {
  for (;;) {
    const ssize_t n = ::read(fd_, buf_, sizeof buf_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    at_ = 0;
    end_ = std::size_t(n);
    if (n == 0) eof_ = true;
    return n > 0;
  }
}

bool ScenarioLines::next(std::string& line) {
  line.clear();
  if (!ok() || eof_) return false;
  for (;;) {
    // A last line without a line break still counts as a line, but a piece cut short by a read
    // error does not.
    if (at_ == end_ && !fill()) return ok() && !line.empty();
    const char* from = buf_ + at_;
    const void* nl = std::memchr(from, '\n', end_ - at_);
    const std::size_t piece = nl ? std::size_t(static_cast<const char*>(nl) - from) : end_ - at_;
    // Tested before the append, so line cannot outgrow the limit; exactly 1048576 bytes still
    // pass.
    if (line.size() + piece > kMaxLineBytes) {
      error_ = "a line is longer than " + std::to_string(kMaxLineBytes) + " bytes, more than a scenario line may be";
      return false;
    }
    line.append(from, piece);
    at_ += piece;
    if (nl) {
      ++at_;
      return true;
    }
  }
}

}  // namespace deskside::scenario
