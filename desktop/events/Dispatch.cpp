// Event delivery, the host's default handling, focus, and the developer's gestures.
//
// The dispatch order is written once, here: the form's handler sees an object's event first
// (pre-filtered), then the object's own handler runs, then the host's default handling unless
// a handler disabled it or ran it already with doDefault. Posted actions wait until the
// outermost event is done.
#include <algorithm>
#include <cmath>

#include "desktop/Desktop.h"
#include "desktop/model/Model.h"
#include "frame/Actions.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"
#include "frame/Text.h"

namespace deskside {

// Only a HostError is caught here; anything else passes on to the caller of dispatch.
void Desktop::guard(const std::function<void()>& body) {
  try {
    body();
  } catch (const HostError& e) {
    // An error that no handler trapped: the host shows it, as it would a failed method.
    errors_.clear();
    DialogRecord r{"error", "Error", e.text, {}, false};
    r.escaped = true;
    logDialog(std::move(r));
  }
}

// Builds the event, runs the handlers under guard and returns the event, so that callers can read
// the error code. The default action may be empty. Since handlers can close windows or remove
// objects, callers must check that both are alive before using them again.
Event Desktop::dispatch(Window& w, ObjId target, EventKind kind, const std::function<void(Event&)>& setup,
                        std::function<void(Event&)> defaultAction) {
  ++dispatched_;
  const WinId wid = w.id;
  // Target 0 stands for the form itself, which then gets its handler once and without the
  // pre-filter.
  Event e(kind, wid, target == w.formObj ? 0 : target);
  // Runs ahead of the handlers, so they already find the keys, id or new value in place.
  if (setup) setup(e);
  // The default works on the same event the handlers saw, so it can read an error code or a new
  // value they set.
  if (defaultAction) e.setDefault([&e, d = std::move(defaultAction)] { d(e); });
  // Saved for each call, so that after a nested event for another window the outer handler finds
  // its own window current again.
  const WinId saved = currentWindow_;
  currentWindow_ = wid;
  ++depth_;
  // What a handler waits for and finds no answer to (NoAnswer) leaves through here, as does a
  // DesktopError: the depth and the current window must be restored all the same, or the
  // desktop would think an event still runs and hold posted actions back for ever.
  struct Leave {
    Desktop& d;
    WinId saved;
    ~Leave() { d.leaveDispatch(saved); }
  } leave{*this, saved};
  guard([&] {
    auto formHandler = w.handlers.find({"", kind});
    if (e.targetId() != 0) {
      if (formHandler != w.handlers.end()) {
        // A copy: a handler may close its own window, and with it the handler table.
        Handler h = formHandler->second;
        e.setPreFilter(true);
        h(e);
        e.setPreFilter(false);
      }
      // The form's handler may have closed the window or deleted the target; the object's own
      // handler is then skipped.
      if (!windowAlive(wid)) return;
      Object* o = w.find(target);
      if (!o) return;
      // Looked up only now, by the object's current name, so changes made by the form's handler
      // count.
      auto own = w.handlers.find({o->name, kind});
      if (own != w.handlers.end()) {
        Handler h = own->second;
        h(e);
      }
    } else if (formHandler != w.handlers.end()) {
      Handler h = formHandler->second;
      h(e);
    }
    // The default handling would work on a window that is gone, so it is left out when a handler
    // closed it.
    if (windowAlive(wid)) e.finish();
  });
  return e;
}

// Runs from the destructor of Leave, so it must balance the one increment in dispatch on each way
// out. Nested events only restore the window; the cleanup waits for depth 0.
void Desktop::leaveDispatch(WinId saved) {
  --depth_;
  currentWindow_ = saved;
  if (depth_ == 0) {
    // Each outermost event starts with a clean slate: no stale error entries, warnings not
    // trapped, screen updates not held back.
    errors_.clear();
    trapWarnings_ = false;
    delayUpdates_ = false;
    // Emptied only at depth 0, so the entries outlast the nested events in which windows were
    // closed.
    closedWindows_.clear();
    closedTools_.clear();
  }
}

// ---------------------------------------------------------------- tool windows

WinId Desktop::openTool(const std::string& deliverable, std::unique_ptr<Tool> tool) {
  // The layout is built before the check for an open deliverable, so a refused tool has been built
  // too, but nothing has been registered for it.
  ToolWindow tw = tool->build();
  // Tools of different deliverables may share a title (the inspector's three layouts), so
  // an open deliverable is looked for among all tool windows, not by the title.
  for (const auto& [id, open] : windows_)
    if (open->isTool && open->deliverable == deliverable) throw DesktopError(deliverable + " is open already");
  auto w = std::make_unique<Window>();
  w->id = nextWin_++;
  // Handles start above 0x100 and keep 16 bits: window 5 gets 0x105.
  w->handle = static_cast<std::uint16_t>(0x100 + w->id);
  w->title = tw.layout.title;
  w->kind = "tool";
  w->mode = "run";
  w->isTool = true;
  w->dialog = tw.layout.dialog;
  w->deliverable = deliverable;
  w->place = {0, 0, tw.layout.width, tw.layout.height};
  WinId id = w->id;
  windows_[id] = std::move(w);
  // The window in front stays in front: a new tool comes second.
  zorder_.insert(zorder_.empty() ? zorder_.begin() : zorder_.begin() + 1, id);
  // The pointer w was moved into the map, so the window must be reached through the map from here
  // on.
  Window& win = *windows_[id];
  buildToolWindow(win, tw);
  tools_[deliverable] = std::move(tool);
  // The objects open as the default handling of the form's open event, so the form's handler runs
  // first, and disabling the default keeps the objects from getting theirs.
  dispatch(win, win.formObj, EventKind::open, {}, [this, id](Event&) {
    if (windowAlive(id)) openWindowObjects(needWindow(id));
  });
  // Runs what the open handlers posted, now that the window is complete.
  settle();
  return id;
}

// Creates the form, one page and then the layout's objects in their given order. Each object goes
// on the page unless it names a container.
void Desktop::buildToolWindow(Window& w, const ToolWindow& tw) {
  w.handlers = tw.handlers;
  w.formObj = newObject(w, "Form", "", 0);
  ObjId page = newObject(w, "Page", "FirstPage#PAGE", w.formObj);
  w.objects.at(page).props["Size"] = Point{tw.layout.pageWidth, tw.layout.pageHeight};
  for (const LayoutObject& lo : tw.layout.objects) {
    ObjId parent = page;
    // The container is found by name among the objects made so far, so the layout has to list it
    // before its contents.
    if (!lo.container.empty()) parent = objectByName(w.id, lo.container);
    ObjId id = newObject(w, lo.cls, lo.name, parent);
    Object& o = w.objects.at(id);
    o.props["Position"] = Point{lo.x, lo.y};
    o.props["Size"] = Point{lo.w, lo.h};
    o.props["Visible"] = Value{lo.visible};
    o.kind = lo.kind;
    o.options = lo.options;
    if (lo.cls == "Text") o.props["Text"] = Value{lo.text};
    if (lo.cls == "Button") o.props["LabelText"] = Value{lo.text};
    if (lo.cls == "Field") {
      o.props["Value"] = Value{lo.value};
      if (lo.kind == FieldKind::checkBox) {
        // The object's text becomes the check box's only option. The value is normalised too: only
        // exactly "True" counts as checked, so an empty value becomes "False".
        o.options = {lo.text};
        o.props["Value"] = Value{std::string(lo.value == "True" ? "True" : "False")};
      }
      if (!lo.displayFormat.empty()) o.props["Format.NumberFormat"] = Value{lo.displayFormat};
      if (lo.kind == FieldKind::list || lo.kind == FieldKind::dropDown) {
        // The list of a list or drop-down field is an object of its own with the field as its
        // parent; clicks rely on that link to find the field.
        ObjId l = newObject(w, "List", lo.listName, id);
        w.objects.at(l).props["Position"] = Point{lo.listX, lo.listY};
        // A width or height of 0 means not given and falls back to the field's own less 30: a
        // field 200 wide gets a list 170 wide.
        w.objects.at(l).props["Size"] = Point{lo.listW ? lo.listW : lo.w - 30, lo.listH ? lo.listH : lo.h - 30};
      }
    }
  }
}

// Sends open to the objects one by one. The id is kept because an open handler may close the
// window or delete objects still to come, which are then skipped.
void Desktop::openWindowObjects(Window& w) {
  const WinId wid = w.id;
  for (ObjId o : objectOrder(w)) {
    if (!windowAlive(wid) || !w.find(o)) continue;
    dispatch(w, o, EventKind::open, {}, [this, wid, o](Event&) {
      // Set by the default handling, so a handler that disables it leaves the object not marked as
      // open.
      if (objectAlive(wid, o)) needWindow(wid).objects.at(o).open = true;
    });
  }
}

// ---------------------------------------------------------------- focus and actions

bool Desktop::departFocused(Window& w) {
  // With nothing focused, or a focused object that has gone, nobody can refuse the move.
  if (!w.focus || !w.find(w.focus)) return true;
  Event e = dispatch(w, w.focus, EventKind::canDepart);
  // Any error code left on canDepart is a refusal, and the focus then stays.
  return e.errorCode() == 0;
}

// Returns whether the focus is on the object or was put there. Moving to the object that has it
// already succeeds without events.
bool Desktop::moveTo(WinId wid, ObjId o) {
  Window& w = needWindow(wid);
  needObject(wid, o);
  if (w.focus == o) return true;
  if (!departFocused(w)) return false;
  // A canDepart handler may have deleted the target or closed its window.
  if (!objectAlive(wid, o)) return false;
  // Set before arrive is sent, so handlers of that event already see the new focus.
  w.focus = o;
  dispatch(w, o, EventKind::arrive);
  return true;
}

// Moves the highlight of the list that listOf finds for the target; without one, or with an empty
// one, nothing happens.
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
  countDisplayUpdate();
}

// Carries out an action straight away, without sending an action event, so no handler sees it.
void Desktop::objectAction(WinId wid, ObjId oid, int a) {
  Window& w = needWindow(wid);
  Object& o = needObject(wid, oid);
  if (a == act::dataBeginEdit) {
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

// Other actions are ignored here. The persist flag is only ever switched on by this method.
void Desktop::windowAction(WinId wid, int a) {
  Window& w = needWindow(wid);
  if (a == act::editEnterPersistFieldView) w.persistFieldView = true;
  if (a == act::dataBeginEdit) w.editMode = true;
  if (a == act::dataEndEdit) w.editMode = false;
}

void Desktop::setGenFilter(WinId w, ObjId o, const std::vector<std::string>&) { needObject(w, o); }

void Desktop::home(WinId w, ObjId o) { needObject(w, o); }

// ---------------------------------------------------------------- gestures

Object& Desktop::object(Window& w, const std::string& ref) {
  // "@3" means the third button in reading order, for buttons without a handy name. A lone "@" is
  // too short for this and is treated as a name.
  if (ref.size() > 1 && ref[0] == '@') {
    double k;
    if (!toNumber(ref.substr(1), k) || k < 1) throw DesktopError("\"" + ref + "\" is no button number");
    // Positions are relative to the container, so they are summed up the parent chain, stopping at
    // the form. A button at (10, 5) in a container at (100, 200) lies at (110, 205).
    auto abs = [&](const Object& o) {
      long x = 0, y = 0;
      for (const Object* c = &o; c && c->id != w.formObj; c = w.find(c->parent)) {
        if (const auto* p = std::get_if<Point>(c->storedOrDefault("Position"))) {
          x += p->x;
          y += p->y;
        }
      }
      // The y comes first so that pairs compare by row, then by column: a button at x 300, y 10
      // precedes one at x 20, y 40.
      return std::pair<long, long>{y, x};
    };
    std::vector<Object*> buttons;
    for (ObjId id : objectOrder(w))
      if (w.objects.at(id).cls == "Button") buttons.push_back(&w.objects.at(id));
    // Stable, so buttons at the same place keep the window's object order and their numbers do not
    // vary.
    std::stable_sort(buttons.begin(), buttons.end(), [&](Object* a, Object* b) { return abs(*a) < abs(*b); });
    if (std::size_t(k) > buttons.size())
      throw DesktopError("\"" + w.title + "\" has " + std::to_string(buttons.size()) + " buttons, not " + ref.substr(1));
    return *buttons[std::size_t(k) - 1];
  }
  if (ref == w.formObject().name) return w.formObject();
  try {
    return needObject(w.id, objectByName(w.id, ref));
  } catch (const HostError&) {
    // A miss is no failure yet: the name may be a button's label, so the error is cleared and the
    // search goes on.
    errorClear();
  }
  // Names win over labels, and among buttons with the same label the first in object order is
  // taken.
  for (ObjId id : objectOrder(w)) {
    Object& o = w.objects.at(id);
    if (o.cls != "Button") continue;
    if (const Value* label = o.storedOrDefault("LabelText"); label && valueText(*label) == ref) return o;
  }
  throw DesktopError("\"" + w.title + "\" has no object \"" + ref + "\"");
}

namespace {
// Only these classes take the focus on a click; a click on others, such as a Text, leaves it where
// it was.
bool focusable(const Object& o) { return o.cls == "Field" || o.cls == "List" || o.cls == "Button"; }
}  // namespace

// Stores the text and sends newValue if it changed or if edit is set, so choosing the same value
// again is still announced.
void Desktop::commitFieldValue(Window& w, Object& field, const std::string& text, bool edit) {
  const WinId wid = w.id;
  const ObjId fid = field.id;
  const Value* was = field.storedOrDefault("Value");
  // Copied now, because the assignment below replaces the value that was points to.
  std::string before = was ? valueText(*was) : "";
  field.props["Value"] = Value{text};
  countDisplayUpdate();
  if (before != text || edit)
    dispatch(w, fid, EventKind::newValue, [edit](Event& e) { e.setReason(edit ? reason::editValue : reason::fieldValue); });
  (void)wid;
}

// Sends mouseDown, mouseUp, mouseClick and, for a button, pushButton, in that order. Each handler
// may remove the object or close the window, which ends the sequence. Posted actions run at the
// end in either case.
void Desktop::click(const std::string& title, const std::string& obj, long line, bool ctrl, bool shift) {
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  // A wrong line is reported before any event is sent, so a failed click leaves the desktop
  // untouched.
  if (line > 0) {
    Object* l = listOf(w, o);
    if (!l) throw DesktopError("\"" + obj + "\" is no list");
    if (line > long(l->items.size()))
      throw DesktopError("the list \"" + obj + "\" has " + std::to_string(l->items.size()) + " lines, not " +
                         std::to_string(line));
  }
  auto keys = [ctrl, shift](Event& e) { e.setKeys(ctrl, shift); };
  // Focus and selection change in the default of mouseDown, after its handlers, so a handler that
  // disables the default prevents both.
  dispatch(w, oid, EventKind::mouseDown, keys, [this, wid, oid, line](Event&) {
    if (!objectAlive(wid, oid)) return;
    Window& win = needWindow(wid);
    Object& ob = win.objects.at(oid);
    // Clicking a field's list focuses the field, while a list standing on its own takes the focus
    // itself.
    ObjId target = ob.cls == "List" && win.find(ob.parent) && win.objects.at(ob.parent).cls == "Field" ? ob.parent : oid;
    // When the focused object refuses to let go, the line is not selected either.
    if (focusable(win.objects.at(target)) && !moveTo(wid, target)) return;
    if (line <= 0 || !objectAlive(wid, oid)) return;
    Object* l = listOf(win, win.objects.at(oid));
    // Checked again, because the handlers run since the first check may have shortened the list.
    if (!l || line > long(l->items.size())) return;
    l->selection = line;
    countDisplayUpdate();
    Object* field = l->parent && win.objects.at(l->parent).cls == "Field" ? &win.objects.at(l->parent) : nullptr;
    if (field) commitFieldValue(win, *field, l->items[line - 1], true);
  });
  if (!objectAlive(wid, oid)) return settle();
  dispatch(w, oid, EventKind::mouseUp, keys);
  if (!objectAlive(wid, oid)) return settle();
  dispatch(w, oid, EventKind::mouseClick, keys);
  if (objectAlive(wid, oid) && w.objects.at(oid).cls == "Button") dispatch(w, oid, EventKind::pushButton);
  settle();
}

// A full click comes first, with all its events and posted actions. Window and object are then
// looked up afresh, since that click may have changed them.
void Desktop::doubleClick(const std::string& title, const std::string& obj, long line) {
  click(title, obj, line, false, false);
  Window& w = window(title);
  Object& o = object(w, obj);
  dispatch(w, o.id, EventKind::mouseDouble);
  settle();
}

// Sends only the two right-button events: no default handling, so neither the focus nor a
// selection moves.
void Desktop::rightClick(const std::string& title, const std::string& obj, bool ctrl, bool shift) {
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  auto keys = [ctrl, shift](Event& e) { e.setKeys(ctrl, shift); };
  dispatch(w, oid, EventKind::mouseRightDown, keys);
  if (objectAlive(wid, oid)) dispatch(w, oid, EventKind::mouseRightUp, keys);
  settle();
}

// Sends a named host action as an event. The default only moves a list's highlight, so for an
// object without a list it has no effect.
void Desktop::key(const std::string& title, const std::string& obj, const std::string& actionName) {
  auto id = actionByName(actionName);
  if (!id) throw DesktopError("there is no host action \"" + actionName + "\"");
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  dispatch(w, oid, EventKind::action, [&](Event& e) { e.setId(*id); }, [this, wid, oid, a = *id](Event&) {
    if (objectAlive(wid, oid)) listMove(needWindow(wid), needWindow(wid).objects.at(oid), a);
  });
  settle();
}

void Desktop::action(const std::string& title, const std::string& obj, const std::string& name) {
  auto id = actionByName(name);
  if (!id) throw DesktopError("there is no host action \"" + name + "\"");
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  dispatch(w, oid, EventKind::action, [&](Event& e) { e.setId(*id); }, [this, wid, oid, a = *id](Event&) {
    if (!objectAlive(wid, oid)) return;
    // Beginning and ending edit mode concern the whole window; other actions go to the object's
    // list, if it has one.
    if (a == act::dataBeginEdit || a == act::dataEndEdit) windowAction(wid, a);
    else listMove(needWindow(wid), needWindow(wid).objects.at(oid), a);
  });
  settle();
}

// Clicks into the object through mouseDown, then replaces its whole text rather than appending to
// it.
void Desktop::type(const std::string& title, const std::string& obj, const std::string& text) {
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  dispatch(w, oid, EventKind::mouseDown, {}, [this, wid, oid](Event&) {
    if (objectAlive(wid, oid)) moveTo(wid, oid);
  });
  // The text is stored only if the focus really arrived; a refused departure or a disabled default
  // leaves the old text in place.
  if (objectAlive(wid, oid) && needWindow(wid).focus == oid) {
    // Typing edits the value in place; the field hears of it only when the focus moves on.
    w.objects.at(oid).props[w.objects.at(oid).cls == "Text" ? "Text" : "Value"] = Value{text};
    countDisplayUpdate();
  }
  settle();
}

// Moves the focus without any mouse events.
void Desktop::focus(const std::string& title, const std::string& obj) {
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  // Makes the move count as one running event, so canDepart and arrive are nested in it and the
  // outermost cleanup does not run between them.
  ++depth_;
  try {
    moveTo(wid, oid);
  } catch (...) {
    // The count must come down on an exception too, or the desktop would look busy from then on.
    --depth_;
    throw;
  }
  --depth_;
  settle();
}

void Desktop::choose(const std::string& title, const std::string& obj, const std::string& value) {
  Window& w = window(title);
  Object& o = object(w, obj);
  const WinId wid = w.id;
  const ObjId oid = o.id;
  // Values are checked before any event: a radio field takes one of its options, a check box
  // exactly True or False.
  if (o.kind == FieldKind::radio && std::find(o.options.begin(), o.options.end(), value) == o.options.end())
    throw DesktopError("\"" + obj + "\" offers no choice \"" + value + "\"");
  if (o.kind == FieldKind::checkBox && value != "True" && value != "False")
    throw DesktopError("a check box takes True or False, not \"" + value + "\"");
  // Without the focus the value cannot change, but actions posted by the refusing handler still
  // have to run.
  if (!moveTo(wid, oid)) return settle();
  dispatch(w, oid, EventKind::changeValue, [&](Event& e) { e.setNewValue(value); },
           [this, wid, oid](Event& e) {
             if (e.errorCode() != 0 || !objectAlive(wid, oid)) return;
             Window& win = needWindow(wid);
             // Takes the value from the event rather than the one asked for, so a handler can
             // substitute its own. An error code leaves the field as it was.
             commitFieldValue(win, win.objects.at(oid), e.newValue(), true);
           });
  settle();
}

// Sends pushButton alone, without mouse events or a focus change, and does not ask whether the
// object is a button.
void Desktop::press(const std::string& title, const std::string& obj) {
  Window& w = window(title);
  Object& o = object(w, obj);
  dispatch(w, o.id, EventKind::pushButton);
  settle();
}

void Desktop::hover(const std::string& title, const std::string& obj) {
  Window& w = window(title);
  const WinId wid = w.id;
  // The word "none" moves the pointer off everything, kept as hover 0.
  ObjId to = obj == "none" ? 0 : object(w, obj).id;
  if (w.hover == to) return;
  // The old object hears of the exit before the new one hears of the enter; one deleted meanwhile
  // is skipped.
  if (w.hover && w.find(w.hover)) dispatch(w, w.hover, EventKind::mouseExit);
  // The exit handler may have closed the window, so this comes before hover is written.
  if (!windowAlive(wid)) return settle();
  w.hover = to;
  if (to) dispatch(w, to, EventKind::mouseEnter);
  settle();
}

void Desktop::menu(const std::string& title, int n) {
  Window& w = window(title);
  // Handlers tell menu items apart by the event's id, which is n added to UserMenu.
  dispatch(w, w.formObj, EventKind::menuAction, [n](Event& e) { e.setId(UserMenu + n); });
  settle();
}

// ---------------------------------------------------------------- what is shown

std::string Desktop::displayedText(Window& w, Object& o) {
  auto prop = [&](const char* n) {
    const Value* v = o.storedOrDefault(n);
    return v ? valueText(*v) : std::string();
  };
  if (o.cls == "Text") return prop("Text");
  if (o.cls == "Button") return prop("LabelText");
  if (o.cls == "List") {
    // Selections count from 1, so a list with none, or one beyond its end, shows as empty.
    return o.selection >= 1 && o.selection <= long(o.items.size()) ? o.items[o.selection - 1] : "";
  }
  std::string v = prop("Value");
  std::string fmt = prop("Format.NumberFormat");
  double d;
  // The format applies to numbers only; other text is shown as stored.
  if (!fmt.empty() && toNumber(v, d)) {
    // "W.n" shows exactly n decimals; "W.n,ET" up to n, trailing zeros cut.
    int places = 2;
    // Reading stops at the first non-digit, so "8.3,ET" gives 3 places. A format without a dot
    // keeps 2.
    if (auto dot = fmt.find('.'); dot != std::string::npos) places = std::atoi(fmt.c_str() + dot + 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, d);
    std::string s = buf;
    // With "8.3,ET", 2.5 becomes 2.500 and then 2.5, and 4 becomes 4.000 and then 4. The test for
    // a point matters: without it, 100 shown with no places would lose its zeros.
    if (fmt.find("ET") != std::string::npos && s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    return s;
  }
  return v;
}

// Renders the window as text, one line per object in window order, with list items below their
// list.
std::string Desktop::draw(const std::string& title) {
  Window& w = window(title);
  std::string out = "[" + w.title + "] " + w.windowClass() + (w.visible ? "" : " (hidden)") + "\n";
  for (ObjId id : objectOrder(w)) {
    Object& o = w.objects.at(id);
    int depth = 0;
    // Counts the containers between object and form: a page is at depth 0, and a field on it at
    // depth 1 is indented by two spaces.
    for (Object* c = w.find(o.parent); c && c->id != w.formObj; c = w.find(c->parent)) ++depth;
    std::string pos, size;
    if (const Value* v = o.storedOrDefault("Position")) pos = valueText(*v);
    if (const Value* v = o.storedOrDefault("Size")) size = valueText(*v);
    out += std::string(std::size_t(depth) * 2, ' ') + o.name + "  " + o.cls + "  " + pos + " " + size;
    // Only a stored or default false counts as hidden; an object with no such value is shown as
    // visible.
    if (const Value* v = o.storedOrDefault("Visible"); v && *v == Value{false}) out += "  (hidden)";
    std::string t = displayedText(w, o);
    // A list's text is left out, since its lines follow below.
    if (!t.empty() && o.cls != "List") out += "  \"" + t + "\"";
    if (std::find(w.selection.begin(), w.selection.end(), id) != w.selection.end()) out += "  [selected]";
    if (w.focus == id) out += "  [focus]";
    out += "\n";
    // The selected line is marked with ">", and the lines are indented one step deeper than their
    // list.
    if (o.cls == "List")
      for (std::size_t i = 0; i < o.items.size(); ++i)
        out += std::string(std::size_t(depth) * 2 + 2, ' ') + (long(i + 1) == o.selection ? "> " : "  ") + o.items[i] + "\n";
  }
  return out;
}

}  // namespace deskside
