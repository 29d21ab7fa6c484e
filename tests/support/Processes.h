// Processes for tests of what a process leaves behind.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace deskside::testing {

/// The id of a process that has ended: a child that exited and was reaped.
inline pid_t deadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace deskside::testing
