// A file written whole or not at all. The bytes go to a temporary file beside the target as
// they come; only commit, once everything is written and on the disk, renames it over the
// target. Anything that stops the writing before that (an error, an exception of the caller's)
// removes the temporary file and leaves the target as it was.
//
// The same rules hold for every file the program writes whole:
// - a symbolic link is written through: its target gets the new bytes, the link stays a link;
// - a target that is there and is no regular file (a directory, a device, a FIFO) is refused
//   before anything is written; the name "-" alone is standard output, written as it comes;
// - a temporary file is named .NAME.deskside-PID-XXXXXX, so that one left behind by a process
//   that was killed is known by the next save of the same file, which removes it; a signal
//   that ends the program removes the temporary files of the saves under way (Leftovers.h);
// - given the stamp of the file as it was read, a save refuses to write over a file another
//   program has written since, unless it is forced.
#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "desktop/windows/FileStamp.h"

namespace deskside {

/// A save refused before anything was written over the target: what() says why and what to
/// do, without the file's name, which the caller puts before it.
struct SaveRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The file was written by someone else after it was read.
struct FileChanged : SaveRefused {
  using SaveRefused::SaveRefused;
};

/// Whether a save may write over the file it read: readAs is the file as it was read (nullptr:
/// it was not read), force writes over it whatever happened to it since.
struct SaveGuard {
  const FileStamp* readAs = nullptr;
  bool force = false;
};

class AtomicFile {
 public:
  /// Makes the temporary file. Throws SaveRefused for a target that is no regular file or has
  /// changed since it was read, std::system_error when the temporary file cannot be made.
  explicit AtomicFile(std::filesystem::path target, SaveGuard guard = {});
  /// Removes the temporary file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  /// Throws std::system_error when the bytes cannot be written.
  void write(std::string_view bytes);
  /// Gives the new file the old one's permissions (a new one the usual ones), puts it on the
  /// disk and renames it over the target. Throws std::system_error, or FileChanged when the
  /// file was written by another program meanwhile; the temporary file is gone either way.
  void commit();
  /// The file written: the target with its links followed ("-" for standard output).
  const std::filesystem::path& file() const { return target_; }

 private:
  [[noreturn]] void fail(int code);
  void checkUnchanged() const;
  void dropTemporary();
  void startWriteback();

  std::filesystem::path target_;
  SaveGuard guard_;
  std::string temp_;
  int fd_ = -1;
  int ticket_ = -1;
  bool toStdout_ = false;
  std::uint64_t written_ = 0;       ///< bytes written so far
  std::uint64_t handedToDisk_ = 0;  ///< of those, how many the disk was told to start on
};

/// A whole text written to target as one AtomicFile: what every command that writes a file it
/// has made in full (a drawing, a form) writes through. Throws SaveRefused or
/// std::system_error, the target as it was.
void writeAtomically(const std::filesystem::path& target, std::string_view text, SaveGuard guard = {});

}  // namespace deskside
