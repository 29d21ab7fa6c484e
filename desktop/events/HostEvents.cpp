// The host's event operations, forwarded to the dispatcher once the object is known to exist.
#include "desktop/Desktop.h"

namespace deskside {

void Desktop::postAction(WinId w, ObjId o, int action) {
  needObject(w, o);
  events_.post(w, o, action);
}

void Desktop::setTimer(WinId w, ObjId o, long ms) {
  needObject(w, o);
  events_.setTimer(w, o, ms);
}

void Desktop::killTimer(WinId w, ObjId o) {
  needObject(w, o);
  events_.killTimer(w, o);
}

void Desktop::sleep(long ms) { events_.sleep(ms); }

void Desktop::yield() {}

}  // namespace deskside
