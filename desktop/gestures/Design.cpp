// The developer's design work: opening and arranging windows, adding, changing, deleting and
// selecting objects, modes, data models, and what the host is told to refuse. What the
// developer asks for and the desktop cannot do throws DesktopError; nothing is left half-done.
#include <algorithm>

#include "desktop/Desktop.h"
#include "frame/HostError.h"

namespace deskside {

// ---------------------------------------------------------------- windows

WinId Desktop::openDocument(const std::string& kind, const std::string& title, const std::string& mode,
                            const std::string& cls) {
  const auto k = kindNamed(kind);
  if (!k) throw DesktopError("there is no kind of window \"" + kind + "\"");
  return openDocument(*k, title, mode, cls);
}

namespace {
/// The class of a document's form object; empty for a window that holds none.
std::string formClassOf(WindowKind kind, const std::string& cls) {
  switch (kind) {
    case WindowKind::report: return "Report";
    case WindowKind::library: return "Library";
    case WindowKind::window: return cls;
    case WindowKind::toplevel: return "";
    default: return "Form";
  }
}
}  // namespace

WinId Desktop::openDocument(WindowKind kind, const std::string& title, const std::string& mode,
                            const std::string& cls) {
  if (kind == WindowKind::tool || kind == WindowKind::outside)
    throw DesktopError("a " + std::string(kindName(kind)) + " window opens by itself, not as a document");
  // A class the table does not know is a form of a kind of its own: it is made as a foreign
  // class and holds a page, and nothing else of its own.
  const bool unknown = kind == WindowKind::window && !cls.empty() && !model_.cls(cls);
  if (unknown) model_.foreignClass(cls);
  Window& w = windows_.add(kind, title);
  w.cls = cls;
  if (kind == WindowKind::form || kind == WindowKind::dialogform || kind == WindowKind::report)
    w.mode = mode.empty() ? "design" : mode;
  const std::string formCls = formClassOf(kind, cls);
  if (formCls.empty()) return w.id;
  // Whatever its class, the form object of a document is "#Form1" and its first page "#Page2".
  w.formObj = newObject(w, formCls, "#Form1", 0);
  if (kind == WindowKind::form || kind == WindowKind::report || kind == WindowKind::dialogform || unknown)
    newObject(w, "Page", "", w.formObj);
  return w.id;
}

void Desktop::front(const std::string& title) { windows_.toFront(window(title).id); }
void Desktop::close(const std::string& title) { closeWindowNow(window(title)); }
void Desktop::move(const std::string& title, long x, long y, long w, long h) { window(title).place = {x, y, w, h}; }
void Desktop::minimize(bool on) { minimized_ = on; }
void Desktop::drawing(const std::string& title, bool on) { window(title).drawing = on; }
void Desktop::wait(long ms) { events_.wait(ms); }

void Desktop::setMode(const std::string& title, const std::string& mode) {
  Window& w = window(title);
  if (w.kind == WindowKind::form || w.kind == WindowKind::dialogform) {
    if (mode != "design" && mode != "run") throw DesktopError("a form is in design or run mode, not \"" + mode + "\"");
  } else if (w.kind == WindowKind::report) {
    if (mode != "design" && mode != "print" && mode != "data")
      throw DesktopError("a report is in design, print or data mode, not \"" + mode + "\"");
  } else {
    throw DesktopError("\"" + title + "\" is no form or report");
  }
  w.mode = mode;
  if (mode == "design") w.focus = 0;
}

void Desktop::dataModel(const std::string& title, const std::vector<std::string>& tables) {
  Window& w = window(title);
  // A library, a tool's own window and a window that holds no form have no data model.
  if (w.isTool || !w.formObj || w.kind == WindowKind::library)
    throw DesktopError("\"" + title + "\" is no form or report: it has no data model");
  const std::vector<std::string> before = w.dataModel;
  for (auto& t : tables) w.dataModel.push_back(t);
  history_.dataModelChanged(w, before);
}

// ---------------------------------------------------------------- objects

void Desktop::setAsDeveloper(WinId w, ObjId o, const std::string& prop, const std::string& value) {
  if (auto f = props_.write(needWindow(w), needObject(w, o), prop, PropertyInput(value))) {
    errorClear();
    throw DesktopError(f->text());
  }
}

ObjId Desktop::addObject(const std::string& title, const std::string& cls, const std::string& name,
                         const std::string& inObj, const std::vector<std::pair<std::string, std::string>>& props) {
  Window& w = window(title);
  if (!w.formObj) throw DesktopError("\"" + title + "\" holds no objects");
  ObjId parent = 0;
  if (!inObj.empty()) {
    parent = object(w, inObj).id;
  } else {
    const auto& top = w.formObject().children;
    auto page = std::find_if(top.begin(), top.end(), [&](ObjId c) { return w.objects.at(c).cls == "Page"; });
    parent = page != top.end() ? *page : w.formObj;
  }
  if (!name.empty() && name.find('.') != std::string::npos) throw DesktopError("an object name cannot hold a \".\"");
  ObjId id = newObject(w, cls, name, parent);
  history_.objectAdded(w, w.objects.at(id));
  for (auto& [p, v] : props) setAsDeveloper(w.id, id, p, v);
  return id;
}

void Desktop::setProp(const std::string& title, const std::string& obj, const std::string& prop,
                      const std::string& value) {
  Window& w = window(title);
  setAsDeveloper(w.id, object(w, obj).id, prop, value);
}

void Desktop::deleteObject(const std::string& title, const std::string& obj) {
  Window& w = window(title);
  deleteNow(w, object(w, obj));
}

void Desktop::deleteNow(Window& w, Object& o) {
  if (o.id == w.formObj) throw DesktopError("the form object cannot be deleted");
  history_.objectDeleting(w, o);
  std::vector<ObjId> gone{o.id};
  for (std::size_t i = 0; i < gone.size(); ++i)
    for (ObjId c : w.objects.at(gone[i]).children) gone.push_back(c);
  std::erase(w.objects.at(o.parent).children, o.id);
  w.names.invalidate();
  for (ObjId g : gone) {
    std::erase(w.selection, g);
    if (w.focus == g) w.focus = 0;
    if (w.hover == g) w.hover = 0;
    events_.forgetObject(w.id, g);
    w.objects.erase(g);
  }
}

void Desktop::select(const std::string& title, const std::vector<std::string>& objs) {
  Window& w = window(title);
  std::vector<ObjId> sel;
  for (auto& n : objs) {
    ObjId id = object(w, n).id;
    if (std::find(sel.begin(), sel.end(), id) == sel.end()) sel.push_back(id);
  }
  w.selection = sel;
}

void Desktop::selectAll(const std::string& title) {
  Window& w = window(title);
  std::vector<ObjId> sel;
  sel.reserve(w.objects.size());
  // One walk over the form: selecting object by object by name would cost a search each.
  forEachObject(w, [&](const Object& o) {
    if (o.cls != "Page") sel.push_back(o.id);
  });
  w.selection = std::move(sel);
}

void Desktop::arrive(const std::string& title, const std::string& obj) {
  Window& w = window(title);
  w.focus = object(w, obj).id;
}

void Desktop::refuse(const std::string& title, const std::string& obj, const std::string& prop, bool on) {
  Window& w = window(title);
  props_.refuse(w.id, object(w, obj).id, prop, on);
}

}  // namespace deskside

namespace deskside {

// ---------------------------------------------------------------- history

namespace {
Window& historyWindow(Desktop& d, const std::string& title) {
  Window& w = d.window(title);
  if (!d.history().watches(w)) throw DesktopError("\"" + title + "\" keeps no history of changes");
  return w;
}
}  // namespace

bool Desktop::undo(const std::string& title) {
  endGesture();
  return historyWindow(*this, title).history.undo(window(title), props_);
}

bool Desktop::redo(const std::string& title) {
  endGesture();
  return historyWindow(*this, title).history.redo(window(title), props_);
}

void Desktop::resetProp(const std::string& title, const std::string& obj, const std::string& prop) {
  Window& w = window(title);
  Object& o = object(w, obj);
  if (props_.refused(w, o, prop)) throw DesktopError("the host refuses every write of " + prop + " on " + o.name);
  if (!props_.unset(w, o, prop))
    throw DesktopError(o.name + " has no " + prop + " of its own: it shows its class default already");
}

}  // namespace deskside
