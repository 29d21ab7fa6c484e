// Helpers for the ways a host operation's failure is met: as a result, or trapped and left.
#pragma once
#include <utility>

#include "frame/Host.h"
#include "frame/HostError.h"

namespace deskside {

/// Runs op; a HostError becomes false, its entry staying on the error stack.
template <class F>
bool reported(F&& op) {
  try {
    op();
    return true;
  } catch (const HostError&) {
    return false;
  }
}

/// Runs op; a HostError is trapped and nothing more is done about it: its entry stays on the
/// error stack, for a later errorShow, errorPop or errorClear to find with the rest.
template <class F>
void trappedLeftOnStack(F&& op) {
  (void)reported(std::forward<F>(op));
}

/// Like reported, but raises while warnings are trapped as errors (attach).
template <class F>
bool reportedWarning(F&& op) {
  try {
    op();
    return true;
  } catch (const HostError&) {
    if (host().trappingWarnings()) throw;
    return false;
  }
}

}  // namespace deskside
