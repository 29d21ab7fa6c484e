// The value field shows the value of the selected sheet line. The list asks for it by posting
// itself the display action, which runs once the host has moved the selection: a sheet build
// posts it as its last step.
#include "frame/Actions.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

void PropertyInspector::propertiesList_action(Event& e) {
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

}  // namespace deskside::inspector
