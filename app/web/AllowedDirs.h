// The directories whose form files the web desktop may open and save: the directories of the
// files named on the command line, or the samples when none are named. A path from the page
// is resolved (symbolic links and "..") before it is compared, and is let through only when it
// lies inside one of them.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace deskside::web {

class AllowedDirs {
 public:
  /// Each directory is resolved once, here; directories that do not exist are kept as given
  /// (resolved as far as they exist) and simply hold nothing.
  explicit AllowedDirs(const std::vector<std::filesystem::path>& dirs);

  /// The resolved path when `requested` names a form file inside one of the directories
  /// (whether or not it exists yet); nullopt for anything else: another directory, a path that
  /// climbs out with "..", a link that points out, the directory itself, a name without the
  /// form files' extension.
  std::optional<std::filesystem::path> resolve(const std::string& requested) const;

  /// The form files in the directories (not below them), sorted, as resolved paths.
  std::vector<std::filesystem::path> formFiles() const;

  const std::vector<std::filesystem::path>& dirs() const { return dirs_; }

 private:
  std::vector<std::filesystem::path> dirs_;
};

/// Whether a file name has a form file's extension (".json", or ".lfm" for a Lazarus form file).
bool isFormFileName(const std::filesystem::path& p);

}  // namespace deskside::web
