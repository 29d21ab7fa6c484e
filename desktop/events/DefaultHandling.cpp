// The host's own handling of what happens to objects: the focus moving, a list's highlight
// following a move action, a field taking a value, and edit mode.
#include <algorithm>

#include "desktop/Desktop.h"
#include "frame/Actions.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

// True lets the focus leave, at once when nothing is focused or the focused object is gone.
// Otherwise typed text is handed over first and canDepart asked second; an error code from either
// keeps the focus where it is.
bool Desktop::departFocused(Window& w) {
  if (!w.focus || !w.find(w.focus)) return true;
  const WinId wid = w.id;
  const ObjId oid = w.focus;
  if (w.typed == oid && !handTypedValue(w, w.objects.at(oid))) return false;
  // The handlers that just ran may have removed the object or moved the focus, and then there is
  // nobody left to ask.
  if (!objectAlive(wid, oid) || needWindow(wid).focus != oid) return true;
  Event e = dispatch(w, oid, EventKind::canDepart);
  return e.errorCode() == 0;
}

bool Desktop::handTypedValue(Window& w, Object& field) {
  // A field with no changeValue handler of its own takes what was typed as it stands.
  if (!w.handlers.count({field.name, EventKind::changeValue})) {
    // The text already sits in Value, so only the mark that it awaits delivery has to go.
    w.typed = 0;
    return true;
  }
  const WinId wid = w.id;
  const ObjId oid = field.id;
  const Value* typed = field.storedOrDefault("Value");
  const std::string text = typed ? valueText(*typed) : "";
  const Event e = dispatch(w, oid, EventKind::changeValue, [&](Event& ev) { ev.setNewValue(text); },
                           [this, wid, oid](Event& ev) {
                             // A handler's error code refuses the text, and a handler may also
                             // have removed the field.
                             if (ev.errorCode() != 0 || !objectAlive(wid, oid)) return;
                             Window& win = needWindow(wid);
                             // Cleared before the commit, because newValue handlers run inside it
                             // and could move the focus, which would hand the same text over
                             // twice.
                             win.typed = 0;
                             commitFieldValue(win, win.objects.at(oid), ev.newValue(), true);
                           });
  // A refusal keeps the focus and the typed text, still to be handed over when it is left.
  return e.errorCode() == 0;
}

// Already being there counts as success and sends no events. False means the departure was refused
// or the target vanished while handlers ran.
bool Desktop::moveTo(WinId wid, ObjId o) {
  Window& w = needWindow(wid);
  needObject(wid, o);
  if (w.focus == o) return true;
  if (!departFocused(w)) return false;
  if (!objectAlive(wid, o)) return false;
  w.focus = o;
  dispatch(w, o, EventKind::arrive);
  return true;
}

void Desktop::listMove(Window& w, Object& target, int action) {
  Object* l = listOf(w, target);
  if (!l) return;
  const long n = long(l->items.size());
  if (n == 0) return;
  const long page = 10;
  long s = l->selection;
  switch (action) {
    case act::MoveDown: s = s + 1; break;
    case act::MoveUp: s = s - 1; break;
    case act::MoveBegin: s = 1; break;
    case act::MoveEnd: s = n; break;
    case act::MoveScrollPageDown: s = s + page; break;
    case act::MoveScrollPageUp: s = s - page; break;
    case act::MoveScrollDown: s = s + 1; break;
    case act::MoveScrollUp: s = s - 1; break;
    default: return;
  }
  l->selection = std::clamp(s, 1L, n);
  w.shown.mark(l->id);
  countDisplayUpdate();
}

// Edit mode belongs to the window, so those two actions go there; the rest can only move a list's
// highlight.
void Desktop::actionDefault(WinId wid, ObjId oid, int a) {
  if (!objectAlive(wid, oid)) return;
  if (a == act::dataBeginEdit || a == act::dataEndEdit) return windowAction(wid, a);
  Window& w = needWindow(wid);
  listMove(w, w.objects.at(oid), a);
}

namespace {
bool focusable(const Object& o) { return o.cls == "Field" || o.cls == "List" || o.cls == "Button"; }
}  // namespace

// A refused focus move also drops the line selection. A line of 0 or less means that no particular
// line was clicked.
void Desktop::mouseDownDefault(WinId wid, ObjId oid, long line) {
  if (!objectAlive(wid, oid)) return;
  Window& w = needWindow(wid);
  // A click on a field's list focuses the field.
  const Object& o = w.objects.at(oid);
  const Object* parent = w.find(o.parent);
  const ObjId target = o.cls == "List" && parent && parent->cls == "Field" ? o.parent : oid;
  if (focusable(w.objects.at(target)) && !moveTo(wid, target)) return;
  if (line > 0 && objectAlive(wid, oid)) selectLine(w, w.objects.at(oid), line);
}

void Desktop::selectLine(Window& w, Object& o, long line) {
  Object* l = listOf(w, o);
  if (!l || line > long(l->items.size())) return;
  l->selection = line;
  w.shown.mark(l->id);
  countDisplayUpdate();
  // The line of a drop-down or list field is the field's value, as if the developer typed it.
  Object* field = l->parent && w.objects.at(l->parent).cls == "Field" ? &w.objects.at(l->parent) : nullptr;
  if (field) commitFieldValue(w, *field, l->items[line - 1], true);
}

// With edit set, newValue is sent even when the text is unchanged; otherwise only a real change is
// announced. The reason tells handlers which case it was.
void Desktop::commitFieldValue(Window& w, Object& field, const std::string& text, bool edit) {
  const Value* was = field.storedOrDefault("Value");
  // Taken as a copy before the put, so that the comparison below still has the old text.
  const std::string before = was ? valueText(*was) : "";
  props_.put(w, field, "Value", Value{text});
  countDisplayUpdate();
  if (before != text || edit)
    dispatch(w, field.id, EventKind::newValue,
             [edit](Event& e) { e.setReason(edit ? reason::editValue : reason::fieldValue); });
}

void Desktop::objectAction(WinId wid, ObjId oid, int a) {
  Window& w = needWindow(wid);
  Object& o = needObject(wid, oid);
  if (a == act::dataBeginEdit) {
    // Tool windows may always enter edit mode; other windows only while their mode is "run".
    if (!w.isTool && w.mode != "run")
      raiseHostError(err::peNotEditable, "\"" + o.name + "\" cannot enter edit mode in design");
    w.editMode = true;
    return;
  }
  if (a == act::dataEndEdit) {
    w.editMode = false;
    return;
  }
  listMove(w, o, a);
}

void Desktop::windowAction(WinId wid, int a) {
  Window& w = needWindow(wid);
  if (a == act::editEnterPersistFieldView) w.persistFieldView = true;
  if (a == act::dataBeginEdit) w.editMode = true;
  if (a == act::dataEndEdit) w.editMode = false;
}

void Desktop::setGenFilter(WinId w, ObjId o, const std::vector<std::string>&) { needObject(w, o); }

void Desktop::home(WinId w, ObjId o) { needObject(w, o); }

}  // namespace deskside
