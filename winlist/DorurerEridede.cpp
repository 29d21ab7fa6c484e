#include "winlist/DorurerEridede.h"

#include "frame/Clipboard.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Reported.h"
#include "winlist/Classification.h"
#include "winlist/DorurerEridedeLayout.h"

namespace deskside::winlist {

namespace {

/// Writes the titles into an emptied list one line at a time, then puts the highlight back on
/// the line it was on before, or on line 1.
void fillList(const UIObject& list, const Array<String>& titles, SmallInt saved) {
  for (long i = 1; i <= titles.size(); ++i) {
    list.setSelection(i);
    list.setValue(titles[i]);
  }
  list.setSelection(1);
  // The host also takes the index one past the last line (that is how a line is appended),
  // which would leave the highlight on no line at all; only an index that names a line is
  // kept.
  if (saved < 1 || saved > titles.size()) return;
  // An index the host refuses leaves line 1 selected.
  trappedLeftOnStack([&] { list.setSelection(saved); });
}

}  // namespace

ToolWindow DorurerEridede::build() {
  ToolWindow w;
  w.layout = dorurerEridedeLayout();
  FrameConfig cfg;
  cfg.startupMessage = "Dorurer Eridede loaded.";
  cfg.beforeTimer = [this] { bindListHandles(); };
  installFrame(w, cfg);
  // While the host opens them, each list field empties its own list.
  for (const char* field : {"desktopWindows", "deskTopForms", "WindowsWindows"}) {
    w.on(field, EventKind::open, [this](Event& e) {
      page_.listObject = e.target().first();
      page_.listObject.setCount(0);
    });
  }
  w.on(firstPageName, EventKind::timer, [this](Event&) { timer(); });
  return w;
}

void DorurerEridede::writeToClip(const std::string& s) const { deskside::writeToClip(s); }

std::string DorurerEridede::readFromClip() const { return deskside::readFromClip(); }

void DorurerEridede::bindListHandles() {
  page_.WindowsListObject = thisForm("WindowsWindows").first();
  page_.DesktopFormListObject = thisForm("deskTopForms").first();
  page_.DesktopWindowListObject = thisForm("desktopWindows").first();
}

void DorurerEridede::timer() {
  if (minimizedHide()) return;
  enumDesktopWindowNames(page_.deskTopWindowNames_PAGE_ARRAY);
  enumFormNames(page_.deskTopFormNames_PAGE_ARRAY);
  enumWindowNames(page_.WindowsWindows_PAGE_ARRAY);
  classifyFront();
  refillLists();
  // The window stays up even when the desktop is empty: it then says so.
  showIfHidden();
}

void DorurerEridede::classifyFront() {
  page_.focusForm.unAssign();
  errorTrapOnWarnings(Yes);
  bool classified = false;
  try {
    // An empty desktop fails here too: the title array has no first element.
    page_.focusForm.attach(page_.deskTopWindowNames_PAGE_ARRAY[1]);
    UIObject formObject;
    formObject.attach(page_.focusForm);
    classified = true;
    // A form-like window of a class without a text of its own leaves the display as it was.
    if (auto text = formClassText(formObject.className())) setFocusText(*text);
  } catch (const HostError&) {
    classified = false;
  }
  errorTrapOnWarnings(No);
  if (classified) return;
  try {
    setFocusText(windowTitleText(page_.deskTopWindowNames_PAGE_ARRAY[1]));
  } catch (const HostError&) {
    setFocusText("No objects on desktop");
  }
}

void DorurerEridede::setFocusText(const std::string& text) const {
  UIObject focusText = thisForm("focusText");
  if (focusText.getPropertyAsString("Text") != text) focusText.setProperty("Text", text);
}

void DorurerEridede::refillLists() {
  trappedLeftOnStack([&] {
    // Read in this order; a read that fails leaves it and the ones after it as they were.
    page_.WindowsSelect = static_cast<SmallInt>(page_.WindowsListObject.selection());
    page_.DesktopFormSelect = static_cast<SmallInt>(page_.DesktopFormListObject.selection());
    page_.DesktopWindowSelect = static_cast<SmallInt>(page_.DesktopWindowListObject.selection());
  });
  page_.DesktopWindowListObject.setCount(0);
  page_.DesktopFormListObject.setCount(0);
  page_.WindowsListObject.setCount(0);
  fillList(page_.DesktopWindowListObject, page_.deskTopWindowNames_PAGE_ARRAY, page_.DesktopWindowSelect);
  fillList(page_.DesktopFormListObject, page_.deskTopFormNames_PAGE_ARRAY, page_.DesktopFormSelect);
  fillList(page_.WindowsListObject, page_.WindowsWindows_PAGE_ARRAY, page_.WindowsSelect);
}

}  // namespace deskside::winlist

namespace deskside {

std::unique_ptr<Tool> makeDorurerEridede() { return std::make_unique<winlist::DorurerEridede>(); }

}  // namespace deskside
