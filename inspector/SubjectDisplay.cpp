// What the window shows of its subject: the sheet (built anew or refreshed), the header line,
// the mode light and the kind picture, and the cleared state.
//
// Every assignment here is guarded by a comparison with what is shown, so a tick that finds
// nothing changed repaints nothing.
#include <algorithm>

#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

// The names a tick reads are made once, and the host keeps its key for them.
const PropertyName visibleProperty{"Visible"}, textProperty{"Text"};

bool shown(const UIObject& picture) {
  const Value v = picture.getProperty(visibleProperty);
  return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

void showPicture(const UIObject& picture, bool on) {
  if (shown(picture) != on) picture.set(visibleProperty, Value{on});
}

}  // namespace

void PropertyInspector::examinePropertiesCM() {
  Array<UIObject>& current = page_.uiObjects_PAGE_ARRAY;
  Array<UIObject>& saved = page_.uiObjectsSaved_PAGE_ARRAY;
  bool build = true;
  try {
    if (saved.size() >= one_CONST && saved[one_CONST].isAssigned() &&
        current[one_CONST].className() == saved[one_CONST].className()) {
      build = false;
      checkItsProperties(current[one_CONST]);
    }
  } catch (const HostError&) {
    // The remembered object has gone (its class cannot be read): start a new sheet.
    errorClear();
    build = true;
  }
  if (build) loadProperties3_PROC(one_CONST, ClearList, DoGoToTop);

  if (saved.size() != savedSelectionSize) saved.setSize(savedSelectionSize);
  const long keep = std::min<long>(page_.numberSelectedObjectsInForm_PAGE_SI, savedSelectionSize);
  for (long i = 1; i <= keep; ++i) saved[i].attach(current[i]);
  setFieldLabel();
}

void PropertyInspector::setFieldLabel() {
  const UIObject& inspected = page_.uiObjects_PAGE_ARRAY[one_CONST];
  const String label = " " + inspected.name() + "  " + inspected.className();
  if (currentObject_.getPropertyAsString(textProperty) != label) currentObject_.setProperty(textProperty, label);
}

void PropertyInspector::ClearPropertyInspector() {
  page_.f_PAGE_FORM.unAssign();
  page_.uiObjectsSaved_PAGE_ARRAY.empty();
  unknownClassShown_.clear();
  if (propertiesList_.count() != 0) propertiesList_.setCount(0);
  if (currentObject_.getPropertyAsString(textProperty) != "") currentObject_.setProperty(textProperty, "");
  if (displayProperty_.value() != "") displayProperty_.setValue("");
  runLightDesignMode();
}

void PropertyInspector::RunLightColor() {
  try {
    if (!page_.f_PAGE_FORM.isAssigned()) return;
    const String cls = page_.f_PAGE_FORM.className();
    if (cls == "FormData" || cls == "ReportPrint" || cls == "ReportData") runLightRunMode();
    else runLightDesignMode();
  } catch (const HostError&) {
    errorClear();
  }
}

void PropertyInspector::runLightDesignMode() {
  showPicture(designGraphic_, true);
  showPicture(RunGraphic_, false);
}

void PropertyInspector::runLightRunMode() {
  showPicture(RunGraphic_, true);
  showPicture(designGraphic_, false);
}

void PropertyInspector::formNotice() {
  showPicture(formGraphic_, true);
  showPicture(reportGraphic_, false);
  showPicture(libraryGraphic_, false);
}

void PropertyInspector::reportNotice() {
  showPicture(reportGraphic_, true);
  showPicture(formGraphic_, false);
  showPicture(libraryGraphic_, false);
}

}  // namespace deskside::inspector
