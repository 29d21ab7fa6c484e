// What the mouse does on the sheet and the header line apart from editing values: a property's
// definition on a double-click, selecting every object whose property reads as a line does, and
// on the header line picking the object of a running subject and opening the options form.
#include <cmath>

#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Text.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

constexpr const char* noDefinition = "No definition is available in the host documentation for this property.";

bool isRunning(const String& cls) { return cls == "FormData" || cls == "ReportPrint" || cls == "ReportData"; }

}  // namespace

void PropertyInspector::propertiesList_open(Event&) {
  try {
    if (propertiesList_.count() != 0) propertiesList_.setCount(0);
  } catch (const HostError&) {
    errorClear();
  }
  if (!page_.tcproperties_LIST.open(":PROP:PROPERTI.DB", myDB)) errorShow();
}

void PropertyInspector::propertiesList_mouseDouble(Event&) {
  PausedTimer paused(*this);
  const String name = selectedProperty();
  // A blank, heading or " None" line has nothing to define.
  if (name.empty()) return;
  try {
    TCursor& tc = page_.tcproperties_LIST;
    const bool found = tc.locate(tc.fieldName(1), name);
    const String note = found ? tc.text("PropertyNote") : String();
    errorClear();
    msgInfo(name, isBlank(note) ? String(noDefinition) : note);
  } catch (const HostError&) {
    // No definitions to look in (the table did not open): nothing is shown.
    errorClear();
  }
}

void PropertyInspector::propertiesList_mouseDown(Event& e) {
  // The host's handling of the press comes after the sweep and may move the highlight.
  if (e.isControlKeyDown()) selectMatchingObjects(e.isShiftKeyDown(), false);
}

void PropertyInspector::deselectAll(const Array<String>& names) const {
  for (const String& n : names) {
    try {
      page_.f_PAGE_FORM(n).setProperty("Select", "False");
    } catch (const HostError&) {
      errorClear();
    }
  }
}

void PropertyInspector::selectMatchingObjects(bool allClasses, bool sameContainer) {
  PausedTimer paused(*this);
  const Form& f = page_.f_PAGE_FORM;
  if (!f.isAssigned()) return;
  // The line as it is selected when the gesture arrives.
  const String name = selectedProperty();
  const String value = selectedValue();
  Array<String> names;
  String cls, container;
  try {
    f.enumObjectNames(names);
    const UIObject inspected = page_.uiObjects_PAGE_ARRAY[one_CONST];
    cls = inspected.className();
    if (sameContainer) container = inspected.getPropertyAsString("ContainerName");
  } catch (const HostError&) {
    // The subject or the inspected object has gone since the last tick.
    errorClear();
    return;
  }
  deselectAll(names);
  if (name.empty()) return;
  for (const String& n : names) {
    try {
      const UIObject obj = f(n);
      if (!allClasses && obj.className() != cls) continue;
      if (sameContainer && obj.getPropertyAsString("ContainerName") != container) continue;
      if (obj.getPropertyAsString(name) == value) obj.setProperty("Select", "True");
    } catch (const HostError&) {
      // Gone, or without such a property: skipped.
      errorClear();
    }
  }
}

void PropertyInspector::currentObject_open(Event& e) {
  try {
    const UIObject header = e.target();
    if (header.getPropertyAsString("Text") != "") header.setProperty("Text", "");
  } catch (const HostError&) {
    errorClear();
  }
}

void PropertyInspector::currentObject_mouseClick(Event&) {
  // Only a running subject is picked from; while it is designed the selection is the
  // developer's own.
  const Form& f = page_.f_PAGE_FORM;
  try {
    if (!f.isAssigned() || !isRunning(f.className())) return;
  } catch (const HostError&) {
    errorClear();
    return;
  }
  PausedTimer paused(*this);
  Array<String>& names = page_.sendingParms;
  try {
    f.enumObjectNames(names);
  } catch (const HostError&) {
    errorClear();
    return;
  }
  long chosen = 0;
  Form pickOne;
  if (!pickOne.open(":PROP:PICKONE")) {
    errorShow();
  } else {
    try {
      pickOne.callMethod("getParms", names.items());
      const String result = pickOne.wait();
      sleep();
      double n;
      // The number of the chosen name, from 1; anything else is no choice.
      if (toNumber(result, n) && n >= 1 && n <= static_cast<double>(names.size()) && n == std::floor(n))
        chosen = static_cast<long>(n);
    } catch (const HostError&) {
      errorShow();
    }
    try {
      pickOne.close();
    } catch (const HostError&) {
      errorClear();
    }
    sleep();
  }
  deselectAll(names);
  if (chosen < 1 || chosen > names.size()) return;
  try {
    f(names[chosen]).setProperty("Select", "True");
  } catch (const HostError&) {
    errorClear();
  }
}

void PropertyInspector::currentObject_mouseRightUp(Event&) {
  PausedTimer paused(*this);
  Form options;
  if (options.attach("Properties Options")) {
    // Open already: no second options form; the settings are read again all the same.
  } else {
    errorClear();
    if (options.open(":PROP:CONTROL")) {
      sleep();
      try {
        options.wait();
      } catch (const HostError&) {
        errorShow();
      }
      sleep();
      try {
        options.close();
      } catch (const HostError&) {
        errorClear();
      }
      sleep();
    } else {
      errorShow();
    }
  }
  // Read before the timer starts again, so that a new polling interval takes effect at once.
  loadControlPanelParams();
}

}  // namespace deskside::inspector
