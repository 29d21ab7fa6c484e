// The soak: a seeded random walk of developer gestures over every tool, checked after every
// step.
//
// The walk opens and closes forms, reports and tools, selects, edits and deletes objects,
// clicks, types and chooses in the tool windows, and answers whatever waits on the developer.
// Every gesture is a scenario line run through the scenario runner, so the walk written out
// (with the answers it gave, before the gesture that took them) replays under `deskside run`.
// After every step one tick (500 ms of virtual time) passes, and the walk checks that no
// host error escaped a handler, that each tool's window is shown or hidden as its polling
// rules say, that every tool still polls, and that the inspector's per-line arrays describe
// its property list. The first failed check ends the walk.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "desktop/Desktop.h"

namespace deskside::app {

struct SoakOptions {
  std::uint64_t seed = 1;
  long ticks = 20000;                ///< virtual time to walk, in ticks of 500 ms
  std::ostream* scenario = nullptr;  ///< the walk as scenario lines, when wanted
};

struct SoakReport {
  /// Why the scenario lines stopped reaching their stream ("" while they do).
  std::string writeError;
  long steps = 0;
  long ticks = 0;
  bool failed = false;
  std::string failure;  ///< the first failed check: the step, its line and what was wrong
  std::map<std::string, long> gestures;  ///< how often each command ran
};

/// The number of ticks a soak walks unless told: DESKSIDE_SOAK_TICKS when it is set to a
/// positive whole number (a slower build runs a shorter walk), else 20,000.
long defaultSoakTicks();

/// Walks on desk, which must be fresh (no window open) on a virtual clock.
SoakReport runSoak(Desktop& desk, const SoakOptions& options);

}  // namespace deskside::app
