// The one menu command the window answers, UserMenu + 400: the highlights form, with the
// polling timer stopped while it is open. The inspector builds no menu of its own; the command
// reaches the window from outside it.
#include "frame/Actions.h"
#include "frame/Interaction.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

void PropertyInspector::menuAction(Event& e) {
  if (e.isPreFilter() || e.id() != UserMenu + UMHighlightsDisplay) return;
  killTimer();
  Form highlights;
  if (highlights.open(":PROP:HILITE")) {
    sleep();
    highlights.wait();
    highlights.close();
    sleep();
  } else {
    errorShow();
  }
  startTimer();
}

}  // namespace deskside::inspector
