// A fuzz target's private directory: one per process, so that the workers of a parallel run
// (-jobs, -workers) never write into each other's files, and removed when the process exits.
//
// The directory is $TMPDIR/deskside-fuzz-NAME-PID-XXXXXX. libFuzzer ends a run with exit(),
// which removes it; a worker that dies of a crash or a signal cannot, so each new process first
// removes the directories of processes that are gone.
#pragma once
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace deskside::fuzz {

namespace detail {

/// The process id in a name "deskside-fuzz-NAME-PID-XXXXXX"; 0 when it has none.
inline long ownerOf(const std::string& name) {
  if (name.rfind("deskside-fuzz-", 0) != 0 || name.size() < 22 || name[name.size() - 7] != '-') return 0;
  const std::string rest = name.substr(0, name.size() - 7);  // without "-XXXXXX"
  const auto dash = rest.rfind('-');
  if (dash == std::string::npos) return 0;
  try {
    return std::stol(rest.substr(dash + 1));
  } catch (const std::exception&) {
    return 0;
  }
}

inline void removeLeftovers(const std::filesystem::path& tmp) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(tmp, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const long pid = ownerOf(it->path().filename().string());
    std::error_code rec;
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(it->path(), rec);
  }
}

class OwnDir {
 public:
  explicit OwnDir(const std::string& name) {
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    removeLeftovers(tmp);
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
