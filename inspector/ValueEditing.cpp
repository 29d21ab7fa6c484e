// Writing values back: the value field writes its text to the inspected object when the focus
// leaves it, and the pickers hand the value chosen for a line to writeChosenValue.
//
// A departure whose write the host refuses keeps the focus once: the field is then disarmed, so
// that the developer can leave it with the stored value put back, which the host would refuse
// again. Opening the field arms it.
#include "frame/Actions.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Text.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

void PropertyInspector::refusedWarning(const String& name) {
  msgInfo("Warning", "The " + name +
                         " property is internal readOnly and cannot be modified by the developer; OR, you have "
                         "entered an incorrect value for the property.");
}

String PropertyInspector::selectedProperty() const {
  const long line = propertiesList_.selection();
  return line <= propertiesList_.count() && lineHasProperty(line) ? page_.Property_PAGE_ARRAY[line] : String();
}

String PropertyInspector::selectedValue() const {
  const long line = propertiesList_.selection();
  return line <= propertiesList_.count() && lineHasProperty(line) ? page_.PropertyValue_PAGE_ARRAY[line] : String();
}

long PropertyInspector::subjectSelection(Array<UIObject>& out) const {
  try {
    return page_.f_PAGE_FORM.getSelectedObjects(out);
  } catch (const HostError&) {
    // The subject has gone: nothing is selected on it, and the write to the inspected object
    // reports the failure.
    errorClear();
    out.empty();
    return 0;
  }
}

void PropertyInspector::displayProperty_canDepart(Event& e) {
  if (propertiesList_.count() == 0) return;
  PausedTimer paused(*this);
  if (!page_.selfReset_PAGE_LOGICAL) {
    // Disarmed by a refusal: this departure lets the focus go without writing.
    page_.selfReset_PAGE_LOGICAL = true;
    return;
  }
  const String name = selectedProperty();
  if (name.empty()) return;
  try {
    // Only the inspected object, however many are selected: typing is for one object.
    page_.uiObjects_PAGE_ARRAY[one_CONST].setProperty(name, displayProperty_.value());
  } catch (const HostError&) {
    errorClear();
    e.disableDefault();
    e.setErrorCode(CanNotDepart);
    refusedWarning(name);
    displayProperty_.setValue(selectedValue());
    page_.selfReset_PAGE_LOGICAL = false;
  }
  // The sheet is left as it is: the next tick redraws every line whose value changed.
}

void PropertyInspector::writeChosenValue(const String& choice) {
  if (isBlank(choice)) return;
  const long line = propertiesList_.selection();
  const String name = selectedProperty();
  if (name.empty()) return;
  Array<UIObject> selected;
  if (subjectSelection(selected) > 1) {
    if (msgQuestion("Change Multiple Properties", "Change " + name + " to " + choice + " on selected Objects?") ==
        "Yes") {
      for (const UIObject& obj : selected) {
        try {
          obj.setProperty(name, choice);
        } catch (const HostError&) {
          // The first refusal ends the run: the objects before it keep the new value.
          errorClear();
          break;
        }
      }
    }
  } else {
    try {
      page_.uiObjects_PAGE_ARRAY[one_CONST].setProperty(name, choice);
    } catch (const HostError&) {
      errorClear();
      refusedWarning(name);
      return;
    }
  }
  // A change to one property often changes others: the whole sheet is built anew, and the
  // build's display action shows the line's new value.
  loadProperties3_PROC(one_CONST, DoNotClearList, DoGoToTop);
  try {
    if (line >= 1 && line <= propertiesList_.count()) propertiesList_.setSelection(line);
  } catch (const HostError&) {
    errorClear();
  }
}

void PropertyInspector::propertiesField_keyPhysical(Event& e) { e.doDefault(); }

void PropertyInspector::swallowEditProperties(Event& e) {
  // The host's own property dialog is never opened for the inspector's fields.
  if (e.id() == act::editProperties) e.disableDefault();
}

void PropertyInspector::displayProperty_open(Event&) { page_.selfReset_PAGE_LOGICAL = true; }

void PropertyInspector::displayProperty_mouseDown(Event&) {
  // A departure refused by the field that has the focus leaves it there.
  displayProperty_.moveTo();
}

}  // namespace deskside::inspector
