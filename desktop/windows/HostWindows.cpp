// The host's window operations, forwarded to the window list, the windows' data models, and
// what the developer sees of the windows.
#include "desktop/Desktop.h"
#include "desktop/windows/WindowText.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

Window& Desktop::window(const std::string& t) { return windows_.needTitled(t); }
Window* Desktop::findWindow(const std::string& t) { return windows_.titled(t); }
Window& Desktop::window(WinId id) { return needWindow(id); }

std::string Desktop::draw(const std::string& title) {
  Window& w = window(title);
  return windowAsText(w, objectOrder(w));
}

std::string Desktop::displayedText(Window&, Object& o) { return deskside::displayedText(o); }

// ---------------------------------------------------------------- the host's operations

std::vector<std::string> Desktop::desktopWindowNames() {
  return windows_.titles([](const Window& w) { return w.isDocument(); });
}

std::vector<std::string> Desktop::documentWindowTitles() { return desktopWindowNames(); }

std::vector<std::string> Desktop::formNames() {
  return windows_.titles([](const Window& w) { return w.attachable(); });
}

std::vector<std::string> Desktop::windowNames() {
  // Document windows are children of the host's own window, not top-level windows: the list
  // holds the dialog forms (the tools' dialog windows and the outside forms among them) and
  // other programs' windows, front-most first.
  return windows_.titles([](const Window& w) { return !w.isDocument(); });
}

WinId Desktop::attachWindow(const std::string& title) { return windows_.attach(title); }
bool Desktop::windowAlive(WinId w) { return windows_.alive(w); }
std::string Desktop::windowTitle(WinId w) { return needWindow(w).title; }
std::string Desktop::windowClass(WinId w) { return needWindow(w).windowClass(); }
bool Desktop::windowVisible(WinId w) { return needWindow(w).visible; }
WindowPlace Desktop::windowPosition(WinId w) { return needWindow(w).place; }
std::vector<ObjId> Desktop::selectedObjects(WinId w) { return needWindow(w).selection; }
std::uint16_t Desktop::windowHandle(WinId w) { return needWindow(w).handle; }
void Desktop::closeWindow(WinId w) { closeWindowNow(needWindow(w)); }

void Desktop::setWindowTitle(WinId w, const std::string& t) {
  needWindow(w).title = t;
  countDisplayUpdate();
}

void Desktop::showWindow(WinId w, bool show) {
  needWindow(w).visible = show;
  countDisplayUpdate();
}

void Desktop::setWindowPosition(WinId w, const WindowPlace& p) {
  needWindow(w).place = p;
  countDisplayUpdate();
}

namespace {
/// A data-model table's name after its ":ALIAS:", or the whole name when it has none.
std::string withoutAlias(const std::string& table) {
  if (table.size() > 1 && table[0] == ':')
    if (auto end = table.find(':', 1); end != std::string::npos) return table.substr(end + 1);
  return table;
}
}  // namespace

bool Desktop::dmHasTable(WinId id, const std::string& table) {
  Window& w = needWindow(id);
  // A name without an alias also finds a table added under its alias: the file name is what
  // the form's data model is asked about, and it holds tables by their full names.
  const bool bare = withoutAlias(table) == table;
  for (auto& t : w.dataModel)
    if (lower(t) == lower(table) || (bare && lower(withoutAlias(t)) == lower(table))) return true;
  return false;
}

void Desktop::dmAddTable(WinId id, const std::string& table) {
  Window& w = needWindow(id);
  if (faultDmAdd_) {
    faultDmAdd_ = false;
    raiseHostError(err::peDataModel, "The table " + table + " cannot be added to the data model");
  }
  if (dmHasTable(id, table)) return;
  const std::vector<std::string> before = w.dataModel;
  w.dataModel.push_back(table);
  history_.dataModelChanged(w, before);
}

// ---------------------------------------------------------------- closing

bool Desktop::closeEvents(Window& w) {
  // Objects close before the form, as the host closes a window from the inside out.
  const WinId id = w.id;
  for (ObjId o : objectOrder(w)) {
    if (!windows_.alive(id)) return false;
    if (o != w.formObj) dispatch(w, o, EventKind::close);
  }
  if (!windows_.alive(id)) return false;
  dispatch(w, w.formObj, EventKind::close);
  return windows_.alive(id);
}

void Desktop::closeWindowNow(Window& w) {
  const WinId id = w.id;
  if (w.isTool && !closeEvents(w)) return;
  events_.forgetWindow(id);
  if (w.isTool) {
    if (auto t = tools_.find(w.deliverable); t != tools_.end()) {
      closedTools_.push_back(std::move(t->second));
      tools_.erase(t);
    }
  }
  // Handlers further up the stack may still refer to the window and its tool: both go when
  // the outermost event is done.
  windows_.retire(id);
  if (events_.idle()) releaseClosed();
  settle();
}

}  // namespace deskside
