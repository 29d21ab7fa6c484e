// The clock's real waits.
#include "desktop/events/Clock.h"

#include <thread>

namespace deskside {

void Clock::sleep(long ms) {
  if (ms <= 0) return;
  pause(ms);
  now_ += ms;
}

void Clock::pause(long ms) const {
  if (real_ && ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace deskside
