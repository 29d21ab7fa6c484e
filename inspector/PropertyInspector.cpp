// The inspector's window: its frame, its handlers, and the page's open and close.
#include "inspector/PropertyInspector.h"

#include "frame/Actions.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"

namespace deskside {

namespace inspector {

// Connects the inspector's window to its handlers and brings its page state up and down.
// Construction only looks up the layout; build() then turns that layout into a window whose events
// call back into this object. The handles to the window's own objects are bound in pageOpen, so
// code that uses them relies on the page having opened. Handlers that must not be interrupted by a
// tick hold a PausedTimer, which restarts the timer through the timerActive flag that pageOpen
// sets.
PropertyInspector::PropertyInspector(InspectorLayout which) : window_(inspectorWindow(which)) {}

ToolWindow PropertyInspector::build() {
  ToolWindow w;
  w.layout = window_.layout;
  installInspectorFrame(w, "The Property Inspector has been loaded.");

  // Each handler captures this as a bare pointer, so the inspector must outlive the window
  // returned here.
  w.on(firstPageName, EventKind::open, [this](Event& e) { pageOpen(e); });
  w.on(firstPageName, EventKind::close, [this](Event& e) { pageClose(e); });
  w.on(firstPageName, EventKind::timer, [this](Event& e) { timer(e); });
  w.on("propertiesList#LIST", EventKind::action, [this](Event& e) { propertiesList_action(e); });
  w.on("propertiesList#LIST", EventKind::mouseClick, [this](Event& e) { propertiesList_mouseClick(e); });
  w.on("propertiesList#LIST", EventKind::open, [this](Event& e) { propertiesList_open(e); });
  w.on("propertiesList#LIST", EventKind::mouseDouble, [this](Event& e) { propertiesList_mouseDouble(e); });
  w.on("propertiesList#LIST", EventKind::mouseDown, [this](Event& e) { propertiesList_mouseDown(e); });
  w.on("propertiesList#LIST", EventKind::mouseRightUp, [this](Event& e) { propertiesList_mouseRightUp(e); });
  w.on("propertiesField#FIELD", EventKind::keyPhysical, [this](Event& e) { propertiesField_keyPhysical(e); });
  w.on("propertiesField#FIELD", EventKind::action, [this](Event& e) { swallowEditProperties(e); });
  w.on("displayProperty#FIELD", EventKind::action, [this](Event& e) { swallowEditProperties(e); });
  w.on("displayProperty#FIELD", EventKind::canDepart, [this](Event& e) { displayProperty_canDepart(e); });
  w.on("displayProperty#FIELD", EventKind::open, [this](Event& e) { displayProperty_open(e); });
  w.on("displayProperty#FIELD", EventKind::mouseDown, [this](Event& e) { displayProperty_mouseDown(e); });
  w.on("currentObject#TEXT", EventKind::open, [this](Event& e) { currentObject_open(e); });
  w.on("currentObject#TEXT", EventKind::mouseClick, [this](Event& e) { currentObject_mouseClick(e); });
  w.on("currentObject#TEXT", EventKind::mouseRightUp, [this](Event& e) { currentObject_mouseRightUp(e); });
  // The index is captured by value because the loop variable is gone when an event fires. It is
  // the button's zero-based place in window_.buttons: with three buttons the handlers receive 0, 1
  // and 2.
  for (std::size_t i = 0; i < window_.buttons.size(); ++i) {
    const std::string& b = window_.buttons[i];
    w.on(b, EventKind::mouseEnter, [this, i](Event&) { button_mouseEnter(i); });
    w.on(b, EventKind::mouseExit, [this, i](Event&) { button_mouseExit(i); });
    w.on(b, EventKind::pushButton, [this, i](Event&) { button_pushButton(i); });
  }
  w.on("", EventKind::menuAction, [this](Event& e) { menuAction(e); });
  return w;
}

void PropertyInspector::bindObjects() {
  propertiesList_ = thisForm("propertiesList#LIST");
  propertiesField_ = thisForm("propertiesField#FIELD");
  displayProperty_ = thisForm("displayProperty#FIELD");
  currentObject_ = thisForm("currentObject#TEXT");
  designGraphic_ = thisForm("designGraphic");
  RunGraphic_ = thisForm("RunGraphic");
  formGraphic_ = thisForm("formGraphic");
  reportGraphic_ = thisForm("reportGraphic");
  libraryGraphic_ = thisForm("libraryGraphic");
}

void PropertyInspector::pageOpen(Event& e) {
  // The pre-filter pass is ignored, so the setup runs just for the page's own open.
  if (e.isPreFilter()) return;
  page_.numberSelectedObjectsInForm_PAGE_SI = 0;
  killTimer();
  page_.savedFormTitle_PAGE_STRING = "";
  // Must precede the typeface write below, which goes through propertiesList_.
  bindObjects();
  // The sheet's columns are counted in characters: it is shown in the window's fixed-pitch face.
  try {
    // The first face in the layout's table is used; an empty table leaves the list's face alone,
    // and a refused write does not stop the page from opening.
    if (!window_.fontTable.empty()) propertiesList_.setProperty("Font.Typeface", window_.fontTable.front());
  } catch (const HostError&) {
    errorClear();
  }
  openReferenceTables();
  thisForm.action(act::dataBeginEdit);
  // Set last: on a first open the flag is false until here, so a pause ending during the earlier
  // steps leaves the timer stopped.
  page_.timerActive = true;
}

void PropertyInspector::restartTimer() const {
  if (page_.timerActive) startTimer();
}

// Needs a named local, since a temporary would restart the timer at once. Pauses are not counted:
// an inner one that ends restarts the timer even while an outer one lasts.
PropertyInspector::PausedTimer::PausedTimer(const PropertyInspector& inspector) : inspector_(inspector) {
  inspector_.killTimer();
}

PropertyInspector::PausedTimer::~PausedTimer() {
  // Also on the way out of a handler that failed: a window that has gone meanwhile has no
  // timer to start.
  try {
    inspector_.restartTimer();
  } catch (const HostError&) {
    // A destructor is noexcept by default, so a HostError leaving it would end the program.
    errorClear();
  }
}

// The cursors are members of page_, which lives as long as the inspector, so they are closed
// explicitly with the page.
void PropertyInspector::pageClose(Event& e) {
  if (e.isPreFilter()) return;
  page_.tcRTLConst_PAGE_TCURSOR.close();
  page_.tcClasses_PAGE_TCURSOR.close();
  page_.tcClassProperties_PAGE_TCURSOR.close();
  page_.tcExclusive50_PAGE_TCURSOR.close();
  page_.tcExclusive45_PAGE_TCURSOR.close();
  page_.tcMatches_PAGE_TCURSOR.close();
  page_.tcproperties_LIST.close();
}

}  // namespace inspector

// The caller owns the inspector and must keep it alive while the window from build() can still
// raise events.
std::unique_ptr<Tool> makeInspector(InspectorLayout which) {
  return std::make_unique<inspector::PropertyInspector>(which);
}

}  // namespace deskside
