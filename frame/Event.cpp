/*
 * Runs an event's default handling at most once: early, when a handler calls doDefault(), or in
 * finish() after the handlers. A target id of 0 stands for the form itself, and the two target
 * methods treat it differently.
 */
#include "frame/Event.h"

#include "frame/Host.h"
#include "frame/UIObject.h"

namespace deskside {

const char* eventKindName(EventKind k) {
  switch (k) {
    case EventKind::open: return "open";
    case EventKind::close: return "close";
    case EventKind::canDepart: return "canDepart";
    case EventKind::arrive: return "arrive";
    case EventKind::changeValue: return "changeValue";
    case EventKind::newValue: return "newValue";
    case EventKind::mouseDown: return "mouseDown";
    case EventKind::mouseUp: return "mouseUp";
    case EventKind::mouseClick: return "mouseClick";
    case EventKind::mouseDouble: return "mouseDouble";
    case EventKind::mouseRightDown: return "mouseRightDown";
    case EventKind::mouseRightUp: return "mouseRightUp";
    case EventKind::mouseEnter: return "mouseEnter";
    case EventKind::mouseExit: return "mouseExit";
    case EventKind::keyPhysical: return "keyPhysical";
    case EventKind::action: return "action";
    case EventKind::menuAction: return "menuAction";
    case EventKind::pushButton: return "pushButton";
    case EventKind::timer: return "timer";
  }
  return "?";
}

void Event::doDefault() {
  if (defaultDone_) return;
  // Set before the call, so a default that comes back to this event does not start itself again.
  defaultDone_ = true;
  if (default_) default_();
}

void Event::finish() {
  // Disabling is looked at only here; an explicit doDefault() still runs the handling.
  if (!defaultDisabled_) doDefault();
}

UIObject Event::target() const {
  // For 0 the form's real object id is looked up, so the caller gets a usable object.
  return UIObject(win_, target_ ? target_ : host().formObject(win_));
}

std::string Event::targetName() const {
  if (target_ == 0) return "";
  return host().getPropertyAsString(win_, target_, "Name");
}

}  // namespace deskside
