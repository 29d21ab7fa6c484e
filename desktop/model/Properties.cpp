// Objects and their properties: creation, names, and the host's reading and writing of
// properties by name with its value texts and refusals.
#include <algorithm>
#include <cmath>
#include <functional>

#include "desktop/Desktop.h"
#include "frame/HostArray.h"
#include "frame/HostError.h"
#include "frame/Text.h"

namespace deskside {

namespace {

bool is(const std::string& a, const char* b) { return sameName(a, b); }

/// Names the host answers for every object whatever its class table says.
bool special(const Object& o, const std::string& n) {
  if (is(n, "list.count") || is(n, "list.selection") || is(n, "list.value")) return true;
  if (is(n, "Format.NumberFormat")) return true;
  if (o.cls == "Text" && is(n, "Value")) return true;
  return false;
}

// The host's long integers are 32 bits; a number beyond them fits no property and must be
// refused before it is converted (the conversion itself would be undefined).
constexpr double kLongMax = 2147483647.0;
bool fitsLong(double d) { return std::fabs(d) <= kLongMax; }

long roundTwips(double d) { return std::lround(d); }

/// A table frame's current column, 0 when it has none.
long currentColumn(const Object& o) {
  const Value* v = o.storedOrDefault("CurrentColumn");
  const auto* n = v ? std::get_if<std::int64_t>(v) : nullptr;
  return n ? long(*n) : 0;
}

Point parsePoint(const std::string& text, bool& ok) {
  ok = false;
  Point p;
  if (text.size() < 5 || text.front() != '(' || text.back() != ')') return p;
  auto comma = text.find(',');
  if (comma == std::string::npos) return p;
  double x, y;
  if (!toNumber(text.substr(1, comma - 1), x) || !toNumber(text.substr(comma + 1, text.size() - comma - 2), y))
    return p;
  if (!fitsLong(x) || !fitsLong(y)) return p;
  // Fractions of a twip are rounded to the nearest whole twip: repeated rescaling drifts
  // less than with truncation.
  p.x = roundTwips(x);
  p.y = roundTwips(y);
  ok = true;
  return p;
}

}  // namespace

// ---------------------------------------------------------------- objects

ObjId Desktop::newObject(Window& w, const std::string& cls, const std::string& name, ObjId parent) {
  const ClassDef* def = model_.cls(cls);
  if (!def) throw DesktopError("there is no class \"" + cls + "\"");
  Object o;
  o.id = ++w.counter;
  o.cls = cls;
  o.classDef = def;
  o.name = name.empty() ? "#" + cls + std::to_string(o.id) : name;
  o.parent = parent;
  if (cls == "TableFrame") o.columnWidths.assign(2, 1440);
  ObjId id = o.id;
  w.objects.emplace(id, std::move(o));
  if (parent) w.objects.at(parent).children.push_back(id);
  w.names.added(w, w.objects.at(id));
  if (cls == "TableFrame") {
    ObjId rec = newObject(w, "Record", "", id);
    w.objects.at(rec).props["Size"] = Point{2880, 360};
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

std::string Desktop::fullName(Window& w, const Object& o) {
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

std::vector<std::string> Desktop::objectNames(WinId id) {
  Window& w = needWindow(id);
  std::vector<std::string> out;
  out.reserve(w.objects.size());
  forEachObject(w, [&](Object& o) { out.push_back(fullName(w, o)); });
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
    ObjId cur = w.formObj;
    bool ok = true;
    for (std::size_t b = 0;;) {
      const auto e = name.find('.', b);
      const std::string part = name.substr(b, e == std::string::npos ? std::string::npos : e - b);
      ObjId next = 0;
      const Found f = w.names.child(w, cur, part, next);
      if (f == Found::stale) return f;
      if (f == Found::no) {
        ok = false;
        break;
      }
      cur = next;
      if (e == std::string::npos) break;
      b = e + 1;
    }
    if (ok && cur != w.formObj) {
      out = cur;
      return Found::yes;
    }
  }
  const std::vector<ObjId>* named = nullptr;
  const Found f = w.names.named(w, name, named);
  if (f != Found::yes) return f;
  if (named->size() == 1) {
    out = named->front();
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

Object& Desktop::needObject(WinId w, ObjId o) {
  Window& win = needWindow(w);
  Object* obj = win.find(o);
  if (!obj) raiseHostError(err::peObjectGone, "The object no longer exists");
  return *obj;
}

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

Object* Desktop::listOf(Window& w, Object& o) {
  if (o.cls == "List") return &o;
  for (ObjId c : o.children)
    if (w.objects.at(c).cls == "List") return &w.objects.at(c);
  return nullptr;
}

// ---------------------------------------------------------------- reading

namespace {
struct Read {
  Value raw;
  std::string text;
};
}  // namespace

static Read readProp(Desktop& d, Window& w, Object& o, const std::string& name) {
  Model& m = d.model();
  auto ref = [&](const Object* other) {
    std::string s = other ? d.fullName(w, *other) : "";
    return Read{Value{s}, s};
  };
  if (is(name, "list.count") || is(name, "list.selection") || is(name, "list.value")) {
    Object* l = d.listOf(w, o);
    if (!l) raiseHostError(err::peInvalidProperty, "\"" + o.name + "\" has no list");
    if (is(name, "list.count")) return {Value{std::int64_t(l->items.size())}, std::to_string(l->items.size())};
    if (is(name, "list.selection")) return {Value{std::int64_t(l->selection)}, std::to_string(l->selection)};
    std::string v = l->selection >= 1 && l->selection <= long(l->items.size()) ? l->items[l->selection - 1] : "";
    return {Value{v}, v};
  }
  if (is(name, "Format.NumberFormat")) {
    const Value* f = o.storedOrDefault("Format.NumberFormat");
    std::string v = f ? valueText(*f) : "";
    return {Value{v}, v};
  }
  const ClassDef* cls = m.cls(o.cls);
  const PropDef* def = cls ? cls->find(name) : nullptr;
  if (!special(o, name)) {
    int bit = d.options().version == "4.5" ? v45 : v50;
    if (!def || !(def->versions & bit))
      raiseHostError(err::peInvalidProperty, "\"" + name + "\" is not a property of " + o.name);
    if (def->access == Access::WriteOnly)
      raiseHostError(err::peWriteOnlyProperty, "\"" + name + "\" can only be written");
    if (auto* s = std::get_if<std::string>(&def->def)) {
      if (*s == "\x01internal") raiseHostError(err::peInternalError, "Reading \"" + name + "\" failed inside the host");
      if (*s == "\x01noaccess" && w.mode != "run")
        raiseHostError(err::peCantAccessProperty, "\"" + name + "\" cannot be accessed in design");
    }
  }
  const std::string n = def ? def->name : name;
  if (is(n, "Name")) return {Value{o.name}, o.name};
  if (is(n, "Class")) {
    // A form or report object's class follows its window's view: "FormData" while the form
    // runs, "ReportPrint" or "ReportData" while the report does, as Form.className() says.
    const std::string c = o.id == w.formObj ? w.windowClass() : o.cls;
    return {Value{c}, c};
  }
  if (is(n, "FullName")) return ref(&o);
  if (is(n, "Title")) return {Value{w.title}, w.title};
  if (is(n, "ContainerName") || is(n, "Manager")) return ref(w.find(o.parent));
  if (is(n, "First")) return ref(o.children.empty() ? nullptr : w.find(o.children.front()));
  if (is(n, "Next") || is(n, "Prev")) {
    const Object* p = w.find(o.parent);
    if (!p) return ref(nullptr);
    auto it = std::find(p->children.begin(), p->children.end(), o.id);
    if (is(n, "Next")) return ref(it + 1 < p->children.end() ? w.find(*(it + 1)) : nullptr);
    return ref(it != p->children.begin() ? w.find(*(it - 1)) : nullptr);
  }
  if (is(n, "Owner")) {
    for (const Object* c = w.find(o.parent); c; c = w.find(c->parent))
      if (c->cls == "TableFrame" || c->cls == "MultiRecord") return ref(c);
    return ref(w.find(o.parent));
  }
  if (is(n, "NextTabStop")) return ref(nullptr);
  if (is(n, "Select")) {
    bool s = std::find(w.selection.begin(), w.selection.end(), o.id) != w.selection.end();
    return {Value{s}, s ? "True" : "False"};
  }
  if (is(n, "Focus") || is(n, "Arrived")) {
    bool f = w.focus == o.id;
    if (is(n, "Arrived"))
      for (const Object* c = w.find(w.focus); c && !f; c = w.find(c->parent)) f = c->id == o.id;
    return {Value{f}, f ? "True" : "False"};
  }
  if (o.cls == "TableFrame" && (is(n, "NCols") || is(n, "ColumnWidth"))) {
    std::int64_t v = is(n, "NCols") ? std::int64_t(o.columnWidths.size()) : 0;
    if (is(n, "ColumnWidth")) {
      const long cur = currentColumn(o);
      v = cur >= 1 && cur <= long(o.columnWidths.size()) ? o.columnWidths[cur - 1] : 0;
    }
    return {Value{v}, std::to_string(v)};
  }
  if (is(n, "FullSize")) return readProp(d, w, o, "Size");
  if (o.cls == "Text" && is(n, "Value")) return readProp(d, w, o, "Text");
  if (is(n, "Value")) {
    if (o.cls == "List") return readProp(d, w, o, "list.value");
    const Value* stored = o.storedOrDefault("Value");
    std::string v = stored ? valueText(*stored) : "";
    if (o.kind == FieldKind::checkBox) {
      bool b = v == "True";
      return {Value{b}, b ? "True" : "False"};
    }
    return {Value{v}, v};
  }
  const Value* stored = o.storedOrDefault(n);
  Value v = stored ? *stored : def ? def->def : Value{};
  if (def && def->type == PropType::Constant) {
    std::int64_t raw = std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
    auto cname = m.constantName(def->group, raw);
    return {Value{raw}, cname ? *cname : std::to_string(raw)};
  }
  return {v, valueText(v)};
}

Value Desktop::getProperty(WinId w, ObjId o, const std::string& name) {
  return readProp(*this, needWindow(w), needObject(w, o), name).raw;
}

std::string Desktop::getPropertyAsString(WinId w, ObjId o, const std::string& name) {
  return readProp(*this, needWindow(w), needObject(w, o), name).text;
}

// ---------------------------------------------------------------- writing

void Desktop::setPropertyValue(WinId w, ObjId o, const std::string& name, const Value& v) {
  setProperty(w, o, name, valueText(v));
}

void Desktop::setProperty(WinId wid, ObjId oid, const std::string& name, const std::string& text) {
  Window& w = needWindow(wid);
  Object& o = needObject(wid, oid);
  auto refusedIt = refused_.find({wid, oid});
  if (refusedIt != refused_.end())
    for (auto& p : refusedIt->second)
      if (is(p, name.c_str())) raiseHostError(err::peRefused, "The host refuses to change \"" + name + "\" of " + o.name);
  auto invalid = [&](const std::string& why) {
    raiseHostError(err::peInvalidParameter, "\"" + text + "\" is not a valid value for \"" + name + "\": " + why);
  };
  if (is(name, "list.count") || is(name, "list.selection") || is(name, "list.value")) {
    Object* l = listOf(w, o);
    if (!l) raiseHostError(err::peInvalidProperty, "\"" + o.name + "\" has no list");
    if (is(name, "list.value")) {
      long n = long(l->items.size());
      if (l->selection == n + 1) {
        l->items.push_back(text);
        l->selection = n + 1;
      } else if (l->selection >= 1 && l->selection <= n) {
        l->items[l->selection - 1] = text;
      } else {
        raiseHostError(err::peListSelection, "The list \"" + l->name + "\" has no line selected");
      }
    } else {
      double d;
      if (!toNumber(text, d) || d != std::floor(d) || !fitsLong(d)) invalid("a whole number is expected");
      long n = long(d);
      if (is(name, "list.count")) {
        if (n < 0) invalid("a count cannot be negative");
        l->items.resize(std::size_t(n));
        if (l->selection > n + 1) l->selection = n == 0 ? 0 : n;
      } else {
        if (n < 0 || n > long(l->items.size()) + 1)
          raiseHostError(err::peListSelection, "The list \"" + l->name + "\" cannot select line " + std::to_string(n));
        l->selection = n;
      }
    }
    if (w.isTool) countDisplayUpdate();
    return;
  }
  if (is(name, "Format.NumberFormat")) {
    o.props["Format.NumberFormat"] = Value{text};
    if (w.isTool) countDisplayUpdate();
    return;
  }
  const ClassDef* cls = model_.cls(o.cls);
  const PropDef* def = cls ? cls->find(name) : nullptr;
  if (!special(o, name)) {
    int bit = opts_.version == "4.5" ? v45 : v50;
    if (!def || !(def->versions & bit))
      raiseHostError(err::peInvalidProperty, "\"" + name + "\" is not a property of " + o.name);
    if (def->access == Access::ReadOnly)
      raiseHostError(err::peCantAccessProperty, "\"" + name + "\" of " + o.name + " is read-only");
  }
  const std::string n = def ? def->name : name;
  if (w.isTool) countDisplayUpdate();
  if (is(n, "Name")) {
    if (isBlank(text) || text.find('.') != std::string::npos) invalid("a name must not be blank or hold a \".\"");
    o.name = text;
    w.names.invalidate();
    return;
  }
  if (is(n, "Title")) {
    w.title = text;
    return;
  }
  if (is(n, "Select")) {
    bool on;
    if (is(text, "True")) on = true;
    else if (is(text, "False")) on = false;
    else invalid("True or False is expected");
    // Searched from the end, where a newly selected object is, and where a handler that clears
    // a long selection object by object from its end finds and removes each at once.
    auto it = std::find(w.selection.rbegin(), w.selection.rend(), o.id);
    if (on && it == w.selection.rend()) w.selection.push_back(o.id);
    if (!on && it != w.selection.rend()) w.selection.erase(std::next(it).base());
    return;
  }
  if (o.cls == "Text" && (is(n, "Value") || is(n, "Text"))) {
    o.props["Text"] = Value{text};
    return;
  }
  if (is(n, "Value")) {
    if (o.cls == "List") {
      setProperty(wid, oid, "list.value", text);
      return;
    }
    if (o.kind == FieldKind::checkBox) {
      if (!is(text, "True") && !is(text, "False")) invalid("True or False is expected");
      o.props["Value"] = Value{std::string(is(text, "True") ? "True" : "False")};
    } else if (o.kind == FieldKind::number) {
      double d;
      if (!isBlank(text) && !toNumber(text, d)) invalid("a number is expected");
      o.props["Value"] = Value{isBlank(text) ? std::string() : numberText(d)};
    } else {
      o.props["Value"] = Value{text};
    }
    if (w.isTool && o.open) {
      // The host tells the field its value changed, the way it does for any assignment.
      dispatch(w, oid, EventKind::newValue, [](Event& e) { e.setReason(reason::fieldValue); });
    }
    return;
  }
  if (o.cls == "TableFrame" && is(n, "NCols")) {
    double d;
    if (!toNumber(text, d) || d < 0 || d > 255) invalid("a column count from 0 to 255 is expected");
    o.columnWidths.resize(std::size_t(std::lround(d)), 1440);
    return;
  }
  if (o.cls == "TableFrame" && is(n, "ColumnWidth")) {
    double d;
    if (!toNumber(text, d) || d < 0 || !fitsLong(d)) invalid("a width in twips is expected");
    const long cur = currentColumn(o);
    if (cur < 1 || cur > long(o.columnWidths.size())) raiseHostError(err::peInvalidParameter, "No current column");
    o.columnWidths[cur - 1] = roundTwips(d);
    return;
  }
  if (o.cls == "TableFrame" && is(n, "CurrentColumn")) {
    double d;
    if (!toNumber(text, d) || d < 1 || d > double(o.columnWidths.size())) invalid("no such column");
    o.props["CurrentColumn"] = Value{std::int64_t(std::lround(d))};
    return;
  }
  switch (def->type) {
    case PropType::Logical:
      if (is(text, "True")) o.props[n] = Value{true};
      else if (is(text, "False")) o.props[n] = Value{false};
      else invalid("True or False is expected");
      return;
    case PropType::SmallInt:
    case PropType::LongInt: {
      double d;
      if (!toNumber(text, d)) invalid("a number is expected");
      if (!fitsLong(d)) invalid("the number does not fit");
      long r = std::lround(d);
      if (def->type == PropType::SmallInt && (r < -32768 || r > 32767)) invalid("the number does not fit");
      o.props[n] = Value{std::int64_t(r)};
      return;
    }
    case PropType::Number: {
      double d;
      if (!toNumber(text, d)) invalid("a number is expected");
      o.props[n] = Value{d};
      return;
    }
    case PropType::Point: {
      bool ok;
      Point p = parsePoint(text, ok);
      if (!ok) invalid("a point \"(x,y)\" is expected");
      o.props[n] = Value{p};
      return;
    }
    case PropType::Constant: {
      if (auto v = model_.constantValue(def->group, text)) {
        o.props[n] = Value{*v};
        return;
      }
      double d;
      if (toNumber(text, d) && d == std::floor(d) && fitsLong(d)) {
        auto v = std::int64_t(d);
        if (def->group == "Colors" || def->group == "FontAttributes" || model_.constantName(def->group, v)) {
          o.props[n] = Value{v};
          return;
        }
      }
      invalid("a constant of " + def->group + " is expected");
    }
    case PropType::ObjRef:
      raiseHostError(err::peCantAccessProperty, "\"" + name + "\" is set by the host");
    case PropType::Text:
      o.props[n] = Value{text};
      return;
  }
}

}  // namespace deskside
