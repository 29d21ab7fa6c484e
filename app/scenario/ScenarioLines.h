// The lines of a scenario file, read a piece at a time with every read checked: a line longer
// than a scenario line may be, or a file that cannot be read to its end, is an error with its
// reason, never the end of the file.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace deskside::scenario {

/// Longest line of a scenario, without its line break.
inline constexpr std::size_t kMaxLineBytes = std::size_t(1) << 20;

class ScenarioLines {
 public:
  /// Opens the file; ok() tells whether it could be, error() why not.
  explicit ScenarioLines(const std::filesystem::path& file);
  ~ScenarioLines();
  ScenarioLines(const ScenarioLines&) = delete;
  ScenarioLines& operator=(const ScenarioLines&) = delete;

  bool ok() const { return error_.empty(); }
  /// Whether the file was opened: an error after that stands on the line after the last read.
  bool opened() const { return opened_; }
  /// Why the file could not be opened or read on, "" while it could.
  const std::string& error() const { return error_; }
  /// The next line without its line break; false at the end of the file and on an error.
  bool next(std::string& line);

 private:
  bool fill();

  int fd_ = -1;
  std::string error_;
  char buf_[65536];
  std::size_t at_ = 0, end_ = 0;
  bool eof_ = false;
  bool opened_ = false;
};

}  // namespace deskside::scenario
