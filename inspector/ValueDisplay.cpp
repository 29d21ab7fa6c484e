// The value field shows the value of the selected sheet line. The list asks for it by posting
// itself the display action, which runs once the host has moved the selection: a sheet build
// posts it as its last step, and so do a click on the list and the six moves below.
#include "frame/Actions.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

/// The moves after which the value field follows the highlight. Other moves (to the first
/// or last line) leave the value field as it was until the next click.
bool followedMove(int id) {
  switch (id) {
    case act::MoveUp:
    case act::MoveDown:
    case act::MoveScrollPageDown:
    case act::MoveScrollPageUp:
    case act::MoveScrollDown:
    case act::MoveScrollUp: return true;
    default: return false;
  }
}

}  // namespace

void PropertyInspector::propertiesList_action(Event& e) {
  if (followedMove(e.id())) {
    // Posted, so that it runs after the host has carried out the move.
    propertiesList_.postAction(UserAction + UApropertyDisplay);
    return;
  }
  if (e.id() != UserAction + UApropertyDisplay) return;
  try {
    const long line = propertiesList_.selection();
    // A blank, heading or " None" line, and an empty sheet, show an empty value field.
    const String value = line <= propertiesList_.count() && lineHasProperty(line)
                             ? page_.PropertyValue_PAGE_ARRAY[line]
                             : String();
    if (displayProperty_.value() != value) displayProperty_.setValue(value);
  } catch (const HostError&) {
    errorClear();
  }
}

void PropertyInspector::propertiesList_mouseClick(Event&) {
  propertiesList_.postAction(UserAction + UApropertyDisplay);
}

}  // namespace deskside::inspector
