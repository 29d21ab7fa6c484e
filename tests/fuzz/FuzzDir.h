// A fuzz target's private directory: one per process, so that the workers of a parallel run
// (-jobs, -workers) never write into each other's files, and removed when the process exits.
//
// The directory is $TMPDIR/deskside-fuzz-NAME-PID-XXXXXX. libFuzzer ends a run with exit(),
// which removes it; a worker that dies of a crash or a signal cannot, so each new process first
// removes the directories of its target's processes that are gone.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "desktop/windows/Leftovers.h"

namespace deskside::fuzz {

namespace detail {

/// Removes the directories that gone processes of the target called name left in tmp.
inline void removeLeftovers(const std::filesystem::path& tmp, const std::string& name) {
  removeOrphans(tmp, "deskside-fuzz-" + name + "-");
}

class OwnDir {
 public:
  explicit OwnDir(const std::string& name) {
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    removeLeftovers(tmp, name);
    std::string tmpl = (tmp / ("deskside-fuzz-" + name + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) ::abort();  // no place to fuzz in: nothing below could run
    path = tmpl;
  }
  ~OwnDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace detail

/// The directory of this process for the target called name, made at the first call.
inline const std::filesystem::path& ownDir(const std::string& name) {
  static const detail::OwnDir dir(name);
  return dir.path;
}

}  // namespace deskside::fuzz
