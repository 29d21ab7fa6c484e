// Page timers and the passing of time.
#include <algorithm>

#include "desktop/events/Dispatcher.h"

namespace deskside {

void Dispatcher::setTimer(WinId w, ObjId o, long ms) {
  Timer& t = timers_[{w, o}];
  t.interval = std::max(ms, 1L);
  t.due = clock_.now() + t.interval;
  ++t.generation;
}

void Dispatcher::killTimer(WinId w, ObjId o) { timers_.erase({w, o}); }

std::optional<long> Dispatcher::timerInterval(WinId w, ObjId o) const {
  auto it = timers_.find({w, o});
  if (it == timers_.end()) return std::nullopt;
  return it->second.interval;
}

void Dispatcher::runTimer(WinId w, ObjId o) {
  auto it = timers_.find({w, o});
  if (it == timers_.end()) return;
  clock_.advanceTo(it->second.due);
  const long ranAt = clock_.now();
  const long gen = it->second.generation;
  const long interval = it->second.interval;
  Window* win = windows_.find(w);
  if (win && win->find(o)) dispatch(*win, o, EventKind::timer);
  it = timers_.find({w, o});
  // A tick that fell due while the handler ran (a pause, a box) runs once after it. A handler
  // that set the timer anew has its own due time.
  if (it != timers_.end() && it->second.generation == gen) it->second.due = std::max(ranAt + interval, clock_.now());
  settle();
  if (onTickDone) onTickDone();
}

bool Dispatcher::runDueTimers(long until) {
  for (;;) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.due <= until && (best == timers_.end() || it->second.due < best->second.due)) best = it;
    if (best == timers_.end()) return true;
    if (stopped()) return false;
    runTimer(best->first.first, best->first.second);
  }
}

long Dispatcher::nextDue(long until) const {
  long next = until;
  for (const auto& [key, t] : timers_) next = std::min(next, std::max(t.due, clock_.now()));
  return next;
}

void Dispatcher::wait(long ms) {
  settle();
  const long from = clock_.now();
  const long until = from + std::max(0L, ms);
  if (clock_.real()) return waitReal(from, until);
  if (runDueTimers(until)) clock_.advanceTo(until);
}

void Dispatcher::waitReal(long from, long until) {
  // Real time is what has passed since the wait began; timers run as it reaches them, and a
  // pause before the next is at most 50 ms so that the wait ends close to its time.
  const Clock::Stopwatch watch;
  while (clock_.now() < until && !stopped()) {
    const long next = nextDue(until);
    const long reached = from + watch.elapsed();
    if (next > reached) clock_.pause(std::min(next - reached, 50L));
    const long t = std::min(until, from + watch.elapsed());
    runDueTimers(t);
    clock_.advanceTo(t);
  }
}

}  // namespace deskside
