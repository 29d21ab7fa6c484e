// The temporary files and directories of a run that a signal's end must not leave behind. A
// handler for SIGINT or SIGTERM calls removeLeftovers() before the program dies of the signal;
// everything here that it uses is safe to call from a signal handler.
#pragma once
#include <filesystem>
#include <string>

namespace deskside {

/// Holds a path to remove should a signal end the program: a file, or a directory with all it
/// holds. Returns a ticket for letting it go, -1 when it cannot be held (too many, too long).
int holdLeftover(const std::string& path, bool directory);
/// Lets a held path go: it was removed, or it became a file of its own (a committed save).
void releaseLeftover(int ticket);
/// Removes every held path. Safe in a signal handler.
void removeLeftovers() noexcept;

/// Removes what a run killed before it could clean up (kill -9) left in dir: the entries named
/// prefix, a process id, "-" and more, whose process has gone, files or directories with all
/// they hold. Our own, a running process's and another user's stay.
void removeOrphans(const std::filesystem::path& dir, const std::string& prefix);

}  // namespace deskside
