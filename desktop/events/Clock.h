// The desktop's time in milliseconds: virtual in scenarios and tests, where nothing really
// waits and only the desktop moves it on, real in repl and serve, where a pause sleeps.
#pragma once
#include <algorithm>
#include <chrono>

namespace deskside {

class Clock {
 public:
  explicit Clock(bool real) : real_(real) {}

  bool real() const { return real_; }
  long now() const { return now_; }
  /// The host's sleep: on the real clock it waits; on either, time moves on by ms.
  void sleep(long ms);
  /// Moves time on to t; time never goes back.
  void advanceTo(long t) { now_ = std::max(now_, t); }

  /// Milliseconds of real time since a start, for a wait on the real clock.
  class Stopwatch {
   public:
    long elapsed() const {
      return long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
    }

   private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  };
  /// Waits real time, at most ms (nothing on the virtual clock); time does not move.
  void pause(long ms) const;

 private:
  bool real_;
  long now_ = 0;
};

}  // namespace deskside
