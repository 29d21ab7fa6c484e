// The error of what a scenario, the terminal or the page asks of the desktop and it cannot
// carry out. It never reaches a tool: the host's own failures are HostError.
#pragma once
#include <stdexcept>

namespace deskside {

/// What a scenario or the terminal cannot carry out (no such window, no answer queued...).
struct DesktopError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace deskside
