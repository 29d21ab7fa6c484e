// Helpers for the two ways a host operation reports failure.
#pragma once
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
