#include "winlist/DorurerEridede.h"

#include "frame/Clipboard.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "winlist/Classification.h"

namespace deskside {

namespace {

constexpr const char* kTitle = "Dorurer Eridede";

// The third box holds its list field, so the field names the box as its container. The box
// has no name of its own: it goes by the host's noise name, numbered as the window's twelfth
// object, counting the form object (1), the page (2) and each list field's list right after
// its field.
constexpr const char* kThirdBox = "#Box12";

LayoutObject text(const char* name, long x, long y, long w, long h, const char* caption) {
  return LayoutObject::placed("Text", name, "", x, y, w, h, caption);
}

LayoutObject box(long x, long y, long w, long h) { return LayoutObject::placed("Box", "", "", x, y, w, h); }

LayoutObject listField(const char* name, const char* container, long x, long y, long w, long h, long lx,
                       long ly, long lw, long lh) {
  LayoutObject o = LayoutObject::placed("Field", name, container, x, y, w, h);
  o.kind = FieldKind::list;
  o.listX = lx;
  o.listY = ly;
  o.listW = lw;
  o.listH = lh;
  return o;
}

ToolLayout layout() {
  ToolLayout l;
  l.title = kTitle;
  l.width = l.pageWidth = 3309;
  l.height = l.pageHeight = 5493;
  l.dialog = true;
  l.objects = {
      text("SearchText", 112, 15, 2070, 195, "Dorurer Eridede Open"),
      box(46, 84, 3150, 1515),
      listField("desktopWindows", "", 84, 213, 3065, 1410, 15, 15, 3000, 1365),
      text("SearchText1", 112, 1621, 1785, 195, "Desktop Forms Open"),
      box(65, 1678, 3150, 1530),
      listField("deskTopForms", "", 103, 1831, 3075, 1410, 15, 15, 3045, 1365),
      text("SearchText2", 112, 3213, 2115, 195, "Windows Windows Open"),
      box(56, 3309, 3150, 1732),
      listField("WindowsWindows", kThirdBox, 37, 30, 3065, 1663, 15, 103, 3000, 1530),
      text("focusText1", 93, 5068, 3028, 249, "Desktop Object with Focus"),
      text("focusText", 108, 5261, 3028, 217, ""),
  };
  return l;
}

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
  try {
    list.setSelection(saved);
  } catch (const HostError&) {
    // Refused: line 1 stays selected.
  }
}

}  // namespace

ToolWindow DorurerEridede::build() {
  ToolWindow w;
  w.layout = layout();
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
  try {
    // Read in this order; a read that fails leaves it and the ones after it as they were.
    page_.WindowsSelect = static_cast<SmallInt>(page_.WindowsListObject.selection());
    page_.DesktopFormSelect = static_cast<SmallInt>(page_.DesktopFormListObject.selection());
    page_.DesktopWindowSelect = static_cast<SmallInt>(page_.DesktopWindowListObject.selection());
  } catch (const HostError&) {
  }
  page_.DesktopWindowListObject.setCount(0);
  page_.DesktopFormListObject.setCount(0);
  page_.WindowsListObject.setCount(0);
  fillList(page_.DesktopWindowListObject, page_.deskTopWindowNames_PAGE_ARRAY, page_.DesktopWindowSelect);
  fillList(page_.DesktopFormListObject, page_.deskTopFormNames_PAGE_ARRAY, page_.DesktopFormSelect);
  fillList(page_.WindowsListObject, page_.WindowsWindows_PAGE_ARRAY, page_.WindowsSelect);
}

std::unique_ptr<Tool> makeDorurerEridede() { return std::make_unique<DorurerEridede>(); }

}  // namespace deskside
