// A file written whole or not at all. The bytes go to a temporary file beside the target as
// they come; only commit, once everything is written and on the disk, renames it over the
// target. Anything that stops the writing before that (an error, an exception of the caller's)
// removes the temporary file and leaves the target as it was.
#pragma once
#include <filesystem>
#include <string_view>

namespace deskside {

class AtomicFile {
 public:
  /// Makes the temporary file. Throws std::system_error when it cannot.
  explicit AtomicFile(std::filesystem::path target);
  /// Removes the temporary file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  /// Throws std::system_error when the bytes cannot be written.
  void write(std::string_view bytes);
  /// Gives the new file the old one's permissions (a new one the usual ones), puts it on the
  /// disk and renames it over the target. Throws std::system_error; the temporary file is
  /// gone either way.
  void commit();

 private:
  [[noreturn]] void fail(int code);

  std::filesystem::path target_;
  std::string temp_;
  int fd_ = -1;
};

/// A whole text written to target as one AtomicFile: what every command that writes a file it
/// has made in full (a drawing, a form) writes through. Throws std::system_error, the target
/// as it was.
void writeAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace deskside
