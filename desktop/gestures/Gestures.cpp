// The developer's gestures on a window's objects: clicks, typing, the focus, choices, buttons,
// actions, hovering and menus. Each finds its window and object by what the developer calls
// them, delivers the events the host would, and ends with every action they posted run. Each
// begins a new step of the forms' histories, whoever drives the desktop.
#include <algorithm>

#include "desktop/Desktop.h"
#include "desktop/model/ValueTexts.h"
#include "frame/Actions.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"
#include "frame/Text.h"

namespace deskside {

namespace {

/// An object's place on the window, top before left, for numbering buttons as they are seen.
std::pair<long, long> placeOnWindow(Window& w, const Object& o) {
  long x = 0, y = 0;
  for (const Object* c = &o; c && c->id != w.formObj; c = w.find(c->parent)) {
    if (const auto* p = std::get_if<Point>(c->storedOrDefault("Position"))) {
      x += p->x;
      y += p->y;
    }
  }
  return {y, x};
}

/// "@K": the K-th button of the window, counted top to bottom, then left to right.
Object& numberedButton(Window& w, const std::vector<ObjId>& order, const std::string& ref) {
  const auto k = parseNumber(ref.substr(1));
  if (!k || *k < 1) throw DesktopError("\"" + ref + "\" is no button number");
  std::vector<Object*> buttons;
  for (ObjId id : order)
    if (w.objects.at(id).cls == "Button") buttons.push_back(&w.objects.at(id));
  std::stable_sort(buttons.begin(), buttons.end(),
                   [&](Object* a, Object* b) { return placeOnWindow(w, *a) < placeOnWindow(w, *b); });
  if (std::size_t(*k) > buttons.size())
    throw DesktopError("\"" + w.title + "\" has " + std::to_string(buttons.size()) + " buttons, not " + ref.substr(1));
  return *buttons[std::size_t(*k) - 1];
}

Object* labelledButton(Window& w, const std::vector<ObjId>& order, const std::string& label) {
  for (ObjId id : order) {
    Object& o = w.objects.at(id);
    if (o.cls != "Button") continue;
    if (const Value* text = o.storedOrDefault("LabelText"); text && valueText(*text) == label) return &o;
  }
  return nullptr;
}

auto withKeys(bool ctrl, bool shift) {
  return [ctrl, shift](Event& e) { e.setKeys(ctrl, shift); };
}

}  // namespace

Object& Desktop::object(Window& w, const std::string& ref) {
  // A table, query or editor window and another program's window hold no objects to name.
  if (!w.formObj) throw DesktopError("\"" + w.title + "\" holds no objects");
  if (ref.size() > 1 && ref[0] == '@') return numberedButton(w, objectOrder(w), ref);
  if (ref == w.formObject().name) return w.formObject();
  try {
    return needObject(w.id, objectByName(w.id, ref));
  } catch (const HostError&) {
    errorClear();
  }
  if (Object* b = labelledButton(w, objectOrder(w), ref)) return *b;
  throw DesktopError("\"" + w.title + "\" has no object \"" + ref + "\"");
}

void Desktop::click(const std::string& title, const std::string& obj, long line, bool ctrl, bool shift) {
  endGesture();
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  if (line > 0) {
    Object* l = listOf(w, o);
    if (!l) throw DesktopError("\"" + obj + "\" is no list");
    if (line > long(l->items.size()))
      throw DesktopError("the list \"" + obj + "\" has " + std::to_string(l->items.size()) + " lines, not " +
                         std::to_string(line));
  }
  dispatch(w, oid, EventKind::mouseDown, withKeys(ctrl, shift),
           [this, wid, oid, line](Event&) { mouseDownDefault(wid, oid, line); });
  if (!objectAlive(wid, oid)) return settle();
  dispatch(w, oid, EventKind::mouseUp, withKeys(ctrl, shift));
  if (!objectAlive(wid, oid)) return settle();
  dispatch(w, oid, EventKind::mouseClick, withKeys(ctrl, shift));
  if (objectAlive(wid, oid) && w.objects.at(oid).cls == "Button") dispatch(w, oid, EventKind::pushButton);
  settle();
}

void Desktop::doubleClick(const std::string& title, const std::string& obj, long line) {
  click(title, obj, line, false, false);
  Window& w = window(title);
  dispatch(w, object(w, obj).id, EventKind::mouseDouble);
  settle();
}

void Desktop::rightClick(const std::string& title, const std::string& obj, bool ctrl, bool shift) {
  endGesture();
  Window& w = window(title);
  const WinId wid = w.id;
  const ObjId oid = object(w, obj).id;
  dispatch(w, oid, EventKind::mouseRightDown, withKeys(ctrl, shift));
  if (objectAlive(wid, oid)) dispatch(w, oid, EventKind::mouseRightUp, withKeys(ctrl, shift));
  settle();
}

void Desktop::action(const std::string& title, const std::string& obj, const std::string& name) {
  endGesture();
  const auto id = actionByName(name);
  if (!id) throw DesktopError("there is no host action \"" + name + "\"");
  Window& w = window(title);
  const WinId wid = w.id;
  const ObjId oid = object(w, obj).id;
  dispatch(w, oid, EventKind::action, [a = *id](Event& e) { e.setId(a); },
           [this, wid, oid, a = *id](Event&) { actionDefault(wid, oid, a); });
  settle();
}

void Desktop::type(const std::string& title, const std::string& obj, const std::string& text) {
  endGesture();
  Window& w = window(title);
  const WinId wid = w.id;
  const ObjId oid = object(w, obj).id;
  dispatch(w, oid, EventKind::mouseDown, {}, [this, wid, oid](Event&) {
    if (objectAlive(wid, oid)) moveTo(wid, oid);
  });
  if (objectAlive(wid, oid) && needWindow(wid).focus == oid) {
    // Typing edits the value in place; the field hears of it only when the focus moves on.
    Object& o = w.objects.at(oid);
    props_.put(w, o, o.cls == "Text" ? "Text" : "Value", Value{text});
    w.typed = o.cls == "Text" ? 0 : oid;
    countDisplayUpdate();
  }
  settle();
}

void Desktop::focus(const std::string& title, const std::string& obj) {
  endGesture();
  Window& w = window(title);
  const WinId wid = w.id;
  const ObjId oid = object(w, obj).id;
  {
    // Leaving one object and arriving at the other are one gesture: the clean slate of the
    // outermost event (and the freeing of a window a handler closed) comes after both.
    Dispatcher::Nesting gesture(events_);
    moveTo(wid, oid);
  }
  settle();
}

void Desktop::choose(const std::string& title, const std::string& obj, const std::string& value) {
  endGesture();
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  if (o.kind == FieldKind::radio && std::find(o.options.begin(), o.options.end(), value) == o.options.end())
    throw DesktopError("\"" + obj + "\" offers no choice \"" + value + "\"");
  if (o.kind == FieldKind::checkBox && value != "True" && value != "False")
    throw DesktopError("a check box takes True or False, not \"" + value + "\"");
  if (!moveTo(wid, oid)) return settle();
  // The choice replaces whatever was typed into the field.
  w.typed = 0;
  dispatch(w, oid, EventKind::changeValue, [&](Event& e) { e.setNewValue(value); }, [this, wid, oid](Event& e) {
    if (e.errorCode() != 0 || !objectAlive(wid, oid)) return;
    Window& win = needWindow(wid);
    commitFieldValue(win, win.objects.at(oid), e.newValue(), true);
  });
  settle();
}

void Desktop::press(const std::string& title, const std::string& obj) {
  endGesture();
  Window& w = window(title);
  dispatch(w, object(w, obj).id, EventKind::pushButton);
  settle();
}

void Desktop::hover(const std::string& title, const std::string& obj) {
  Window& w = window(title);
  const WinId wid = w.id;
  const ObjId to = obj == "none" ? 0 : object(w, obj).id;
  if (w.hover == to) return;
  if (w.hover && w.find(w.hover)) dispatch(w, w.hover, EventKind::mouseExit);
  if (!windows_.alive(wid)) return settle();
  w.hover = to;
  if (to) dispatch(w, to, EventKind::mouseEnter);
  settle();
}

void Desktop::menu(const std::string& title, int n) {
  endGesture();
  Window& w = window(title);
  dispatch(w, w.formObj, EventKind::menuAction, [n](Event& e) { e.setId(UserMenu + n); });
  settle();
}

}  // namespace deskside
