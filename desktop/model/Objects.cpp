// Objects: creation, the walk over a window's objects, full names, and finding an object by
// name the host's way.
#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include "desktop/model/Objects.h"

#include "desktop/Desktop.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"

namespace deskside {

// ---------------------------------------------------------------- objects

ObjId Desktop::newObject(Window& w, const std::string& cls, const std::string& name, ObjId parent) {
  const ClassDef* def = model_.cls(cls);
  if (!def) throw DesktopError("there is no class \"" + cls + "\"");
  return newObject(w, *def, name, parent);
}

ObjId Desktop::newObject(Window& w, const ClassDef& def, const std::string& name, ObjId parent) {
  const std::string& cls = def.name;
  const bool tableFrame = cls == "TableFrame";
  Object o{.id = ++w.counter, .cls = cls, .classDef = &def};
  if (name.empty()) {
    // A noise name, "#Field7": made in place, a form file's every unnamed object has one.
    char number[24];
    const char* end = std::to_chars(number, number + sizeof number, o.id).ptr;
    o.name.reserve(1 + cls.size() + std::size_t(end - number));
    o.name.append(1, '#').append(cls).append(number, std::size_t(end - number));
  } else {
    o.name = name;
  }
  o.parent = parent;
  if (tableFrame) o.columnWidths.assign(2, 1440);
  const ObjId id = o.id;
  Object& made = w.objects.emplace(id, std::move(o)).first->second;
  if (parent) w.objects.at(parent).children.push_back(id);
  w.names.added(w, made);
  if (tableFrame) {
    ObjId rec = newObject(w, "Record", "", id);
    props_.put(w, w.objects.at(rec), "Size", Point{2880, 360});
  }
  return id;
}

void Desktop::forEachObject(Window& w, const std::function<void(Object&)>& visit) {
  if (!w.formObj) return;
  // Depth first from the form object, iteratively: deep nesting must not exhaust the stack.
  // Each object is visited as it is reached, so a walk over a large form reads each object
  // from memory once.
  std::vector<std::pair<Object*, std::size_t>> stack{{&w.objects.at(w.formObj), 0}};
  while (!stack.empty()) {
    auto& [o, next] = stack.back();
    if (next < o->children.size()) {
      Object& c = w.objects.at(o->children[next++]);
      visit(c);
      stack.emplace_back(&c, 0);
    } else {
      stack.pop_back();
    }
  }
}

std::vector<ObjId> Desktop::objectOrder(Window& w) {
  std::vector<ObjId> out;
  out.reserve(w.objects.size());
  forEachObject(w, [&](Object& o) { out.push_back(o.id); });
  return out;
}

std::string fullName(Window& w, const Object& o) {
  if (o.id == w.formObj) return o.name;
  // Up the containers twice, once to measure and once to fill from the end: the name is the
  // only allocation.
  std::size_t size = 0;
  for (const Object* cur = &o; cur && cur->id != w.formObj; cur = w.find(cur->parent)) size += cur->name.size() + 1;
  std::string out(size - 1, '.');
  std::size_t end = out.size();
  for (const Object* cur = &o; cur && cur->id != w.formObj; cur = w.find(cur->parent)) {
    end -= cur->name.size();
    out.replace(end, cur->name.size(), cur->name);
    if (end > 0) --end;  // past the dot before it
  }
  return out;
}

std::string Desktop::fullName(Window& w, const Object& o) { return deskside::fullName(w, o); }

Object* listChildOf(Window& w, Object& o) {
  for (ObjId c : o.children)
    if (isList(w.objects.at(c))) return &w.objects.at(c);
  return nullptr;
}

Object* Desktop::listOf(Window& w, Object& o) { return deskside::listOf(w, o); }

std::vector<std::string> Desktop::objectNames(WinId id) {
  Window& w = needWindow(id);
  std::vector<std::string> out;
  out.reserve(w.objects.size());
  // Depth first, each container's full name comes just before its contents': an object's is
  // its container's and its own, without walking up the containers again for every object.
  std::vector<std::pair<ObjId, std::size_t>> containers;  // the open ones, by place in out
  forEachObject(w, [&](Object& o) {
    while (!containers.empty() && containers.back().first != o.parent) containers.pop_back();
    std::string name;
    if (!containers.empty()) {
      const std::string& outer = out[containers.back().second];
      name.reserve(outer.size() + 1 + o.name.size());
      name.append(outer).append(1, '.');
    }
    name.append(o.name);
    containers.emplace_back(o.id, out.size());
    out.push_back(std::move(name));
  });
  return out;
}

namespace {

/// The object a name means, the host's way: a full name walks down from the form object, child
/// by child, each step taking the first child of that name; an own name means the first object
/// of that name in the window's order. no when the index does not know the name; stale when
/// what it knows has changed behind its back.
NameIndex::Found indexedObject(Window& w, const std::string& name, const std::function<std::vector<ObjId>()>& order,
                               ObjId& out) {
  using Found = NameIndex::Found;
  if (name.find('.') != std::string::npos) {
    ObjId cur = 0;
    const Found f = w.names.walk(w, w.formObj, name, cur);
    if (f == Found::stale) return f;
    if (f == Found::yes && cur != w.formObj) {
      out = cur;
      return Found::yes;
    }
  } else if (const Object* form = w.find(w.formObj); form && !form->children.empty()) {
    // The form's first child comes first in the window's order: a page's name, which a
    // tool's pass over the full names asks for, needs no table of own names.
    if (const Object* c = w.find(form->children.front()); c && c->name == name) {
      out = c->id;
      return Found::yes;
    }
  }
  ObjId first = 0;
  bool several = false;
  const Found f = w.names.named(w, name, order, first, several);
  if (f != Found::yes) return f;
  if (!several) {
    out = first;
    return Found::yes;
  }
  // Several objects share the name: the first of them in the window's order is meant.
  for (ObjId o : order())
    if (w.objects.at(o).name == name) {
      out = o;
      return Found::yes;
    }
  return Found::stale;
}

}  // namespace

std::optional<ObjId> Desktop::scannedObject(Window& w, const std::string& name) {
  // A full name walks down from the page; an own name is found anywhere.
  if (name.find('.') != std::string::npos) {
    ObjId cur = w.formObj;
    std::size_t b = 0;
    bool ok = true;
    while (ok && b <= name.size()) {
      auto e = name.find('.', b);
      std::string part = name.substr(b, e == std::string::npos ? std::string::npos : e - b);
      ok = false;
      for (ObjId c : w.objects.at(cur).children)
        if (w.objects.at(c).name == part) {
          cur = c;
          ok = true;
          break;
        }
      if (e == std::string::npos) break;
      b = e + 1;
    }
    if (ok && cur != w.formObj) return cur;
  }
  for (ObjId o : objectOrder(w))
    if (w.objects.at(o).name == name) return o;
  return std::nullopt;
}

ObjId Desktop::objectByName(WinId id, const std::string& name) {
  Window& w = needWindow(id);
  if (!name.empty()) {
    auto order = [&] { return objectOrder(w); };
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!w.names.current(w)) w.names.rebuild(w, objectOrder(w));
      ObjId found = 0;
      const NameIndex::Found f = indexedObject(w, name, order, found);
      if (f == NameIndex::Found::yes) return found;
      if (f == NameIndex::Found::no) break;
      w.names.invalidate();
    }
    // The index knows no such object. Only a change made behind its back could have hidden
    // one, so the slow way has the last word, and an object it finds makes the index go stale.
    if (auto found = scannedObject(w, name)) {
      w.names.invalidate();
      return *found;
    }
  }
  raiseHostError(err::peObjectGone, "There is no object named \"" + name + "\" on \"" + w.title + "\"");
}

ObjId Desktop::formObject(WinId id) {
  Window& w = needWindow(id);
  if (!w.formObj) raiseHostError(err::peAttach, "The window \"" + w.title + "\" has no form object");
  return w.formObj;
}

ObjId Desktop::activeObject(WinId id) {
  Window& w = needWindow(id);
  return w.focus ? w.focus : w.formObj;
}

bool Desktop::objectAlive(WinId w, ObjId o) {
  Window* win = windows_.find(w);
  return win && win->find(o) != nullptr;
}

Object& Desktop::needObject(WinId w, ObjId o) { return needObject(needWindow(w), o); }

void Desktop::objectGone() { raiseHostError(err::peObjectGone, "The object no longer exists"); }

ObjId Desktop::containerOf(WinId w, ObjId o) {
  Object& obj = needObject(w, o);
  if (!obj.parent) raiseHostError(err::peObjectGone, "The form has no container");
  return obj.parent;
}

ObjId Desktop::firstChild(WinId w, ObjId o) {
  Object& obj = needObject(w, o);
  if (obj.children.empty()) raiseHostError(err::peObjectGone, "\"" + obj.name + "\" contains no object");
  return obj.children.front();
}

}  // namespace deskside
