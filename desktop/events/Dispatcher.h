// The desktop's events: delivery the host's way, the posted actions, page timers and the clock.
//
// Sources of events: the developer's gestures (each runs to completion, with every action it
// posts), page timers falling due as the clock advances, and posted actions. Events nest: a
// handler's host call may deliver another event (a value set, a window closed), and what
// happens at the end of an event waits for the outermost one. Modal waits (boxes, questions,
// popups, outside forms) are answered through a User without nesting an event loop: the clock
// may advance during a pause, but ticks that fell due run once after the handler.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "desktop/events/Clock.h"
#include "desktop/windows/WindowList.h"
#include "frame/Event.h"
#include "frame/HostError.h"

namespace deskside {

class Dispatcher {
 public:
  /// realClock: the clock waits real time (repl, serve) instead of virtual time.
  Dispatcher(WindowList& windows, bool realClock);

  /// Called with an error that no handler trapped: it escaped the event.
  std::function<void(const HostError&)> onEscaped;
  /// Called when the outermost event begins, before anything of it runs.
  std::function<void()> onOutermostBegun;
  /// Called when the outermost event is done, to give the next one a clean slate.
  std::function<void()> onOutermostDone;
  /// Called when a timer's tick has run with every action it posted.
  std::function<void()> onTickDone;
  /// Asked as a wait lets time pass, before each tick and each pause: when it says so, the
  /// wait ends where it has got to (the developer interrupted it).
  std::function<bool()> stopWaiting;

  /// Delivers an event the host's way: to the form's handler pre-filtered, then to the
  /// object's, then the default handling unless a handler disabled it. Returns the event for
  /// its error code. An escaped HostError goes to onEscaped; any other exception leaves,
  /// with the nesting undone.
  Event dispatch(Window& w, ObjId target, EventKind kind, const std::function<void(Event&)>& setup = {},
                 std::function<void(Event&)> defaultAction = {});

  /// One level of event nesting, for as long as it lives: the current window is the one
  /// given (or stays as it was), and posted actions wait. The outermost one's end calls
  /// onOutermostDone.
  class Nesting {
   public:
    Nesting(Dispatcher& d, std::optional<WinId> current = std::nullopt);
    ~Nesting();
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Dispatcher& d_;
    WinId saved_;
  };
  /// No event runs: what waits for the outermost event's end may happen now.
  bool idle() const { return depth_ == 0; }
  /// The window of the event that runs (the tool's own window to its handlers), 0 for none.
  WinId currentWindow() const { return current_; }
  /// Events delivered so far.
  long dispatched() const { return dispatched_; }

  /// Queues an action for the object, to run after the outermost event.
  void post(WinId w, ObjId o, int action);
  /// Runs the posted actions that were waiting when it began, each after the one before it and
  /// its default handling; nothing while an event runs. What they post waits for the next
  /// settle, so a handler that posts again and again cannot hold the desktop.
  void settle();

  /// Starts or restarts the object's timer; an interval under 1 ms is 1 ms.
  void setTimer(WinId w, ObjId o, long ms);
  void killTimer(WinId w, ObjId o);
  std::optional<long> timerInterval(WinId w, ObjId o) const;
  /// Lets time pass: posted actions that wait run first, then every timer that falls due, in
  /// the order they fall due, each with the actions it posts.
  void wait(long ms);
  /// The host's sleep: time passes, and no timer runs.
  void sleep(long ms) { clock_.sleep(ms); }
  long now() const { return clock_.now(); }

  /// Forgets the timers and posted actions of a window that has closed.
  void forgetWindow(WinId w);
  /// Forgets the timer of an object that has gone.
  void forgetObject(WinId w, ObjId o) { timers_.erase({w, o}); }

 private:
  struct Timer {
    long interval = 0;
    long due = 0;
    long generation = 0;
  };
  struct Posted {
    WinId win;
    ObjId obj;
    int action;
    std::uint64_t seq;  ///< the order of posting, so that settle knows where it began
  };
  void deliver(Window& w, ObjId target, Event& e);
  void runTimer(WinId w, ObjId o);
  /// Runs every timer due by until in the order they fall due; false when the wait was told
  /// to stop before they had all run.
  bool runDueTimers(long until);
  bool stopped() const { return stopWaiting && stopWaiting(); }
  /// When the next timer falls due, or until when none does sooner.
  long nextDue(long until) const;
  void waitReal(long from, long until);

  WindowList& windows_;
  Clock clock_;
  std::map<std::pair<WinId, ObjId>, Timer> timers_;
  std::deque<Posted> posted_;
  std::uint64_t nextSeq_ = 0;
  WinId current_ = 0;
  long dispatched_ = 0;
  int depth_ = 0;
};

}  // namespace deskside
