#include "formats/lfm/Document.h"

namespace deskside::lfm {

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

template <class Obj, class Pred>
Obj* findIn(Obj& o, const Pred& pred) {
  if (pred(o)) return &o;
  for (auto& c : o.children)
    if (!c.removed)
      if (auto* hit = findIn(c, pred)) return hit;
  return nullptr;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::string foldedName(std::string_view name) {
  std::string f(name);
  for (char& c : f) c = fold(c);
  return f;
}

Value Value::ofInteger(std::int64_t v) {
  Value r;
  r.kind = ValueKind::integer;
  r.integer = v;
  return r;
}

Value Value::ofNumber(double v) {
  Value r;
  r.kind = ValueKind::number;
  r.number = v;
  return r;
}

Value Value::ofString(std::string v) {
  Value r;
  r.kind = ValueKind::string;
  r.text = std::move(v);
  return r;
}

Value Value::ofIdentifier(std::string v) {
  Value r;
  r.kind = ValueKind::identifier;
  r.text = std::move(v);
  return r;
}

Value Value::ofSet(std::vector<std::string> elements) {
  Value r;
  r.kind = ValueKind::set;
  r.elements = std::move(elements);
  return r;
}

Value Value::ofList(std::vector<Value> items) {
  Value r;
  r.kind = ValueKind::list;
  r.items = std::move(items);
  return r;
}

Value Value::ofBinary(std::string bytes) {
  Value r;
  r.kind = ValueKind::binary;
  r.text = std::move(bytes);
  return r;
}

bool Value::same(const Value& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case ValueKind::integer: return integer == o.integer;
    case ValueKind::number: return number == o.number;
    case ValueKind::identifier: return sameName(text, o.text);
    case ValueKind::string:
    case ValueKind::binary: return text == o.text;
    case ValueKind::set: {
      if (elements.size() != o.elements.size()) return false;
      for (std::size_t i = 0; i < elements.size(); ++i)
        if (!sameName(elements[i], o.elements[i])) return false;
      return true;
    }
    case ValueKind::list: {
      if (items.size() != o.items.size()) return false;
      for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].same(o.items[i])) return false;
      return true;
    }
    case ValueKind::collection: {
      if (entries.size() != o.entries.size()) return false;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& a = entries[i].props;
        const auto& b = o.entries[i].props;
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k)
          if (a[k].removed != b[k].removed || !sameName(a[k].name, b[k].name) || !a[k].value.same(b[k].value))
            return false;
      }
      return true;
    }
  }
  return false;
}

const char* Value::kindName() const {
  switch (kind) {
    case ValueKind::integer: return "an integer";
    case ValueKind::number: return "a number";
    case ValueKind::string: return "a string";
    case ValueKind::identifier: return "an identifier";
    case ValueKind::set: return "a set";
    case ValueKind::list: return "a list";
    case ValueKind::collection: return "a collection";
    case ValueKind::binary: return "binary data";
  }
  return "a value";
}

Property* PropertyList::find(std::string_view name) {
  for (auto& p : props)
    if (!p.removed && sameName(p.name, name)) return &p;
  return nullptr;
}

const Property* PropertyList::find(std::string_view name) const {
  return const_cast<PropertyList*>(this)->find(name);
}

void PropertyList::set(std::string_view name, Value v) {
  if (Property* p = find(name)) {
    if (p->value.same(v)) return;
    const long line = p->value.line;
    p->value = std::move(v);
    p->value.line = line;
    p->changed = true;
    return;
  }
  Property p;
  p.name = std::string(name);
  p.value = std::move(v);
  p.changed = true;
  props.push_back(std::move(p));
}

void PropertyList::remove(std::string_view name) {
  Property* p = find(name);
  if (!p) return;
  if (p->span.read()) p->removed = true;
  else props.erase(props.begin() + (p - props.data()));
}

const char* Object::keyword() const {
  switch (kind) {
    case ObjectKind::object: return "object";
    case ObjectKind::inherited: return "inherited";
    case ObjectKind::inline_: return "inline";
  }
  return "object";
}

Object* Object::findObject(std::string_view n) {
  return findIn(*this, [&](const Object& o) { return &o != this && !o.name.empty() && sameName(o.name, n); });
}

const Object* Object::findObject(std::string_view n) const { return const_cast<Object*>(this)->findObject(n); }

Object* Object::byId(int wanted) {
  if (wanted == 0) return nullptr;
  return findIn(*this, [&](const Object& o) { return o.id == wanted; });
}

const Object* Object::byId(int wanted) const { return const_cast<Object*>(this)->byId(wanted); }

Object& Object::addChild(std::string n, std::string c) {
  Object o;
  o.name = std::move(n);
  o.cls = std::move(c);
  children.push_back(std::move(o));
  return children.back();
}

void Object::rename(std::string n) {
  if (n == name) return;
  name = std::move(n);
  headerChanged = true;
}

void Object::reclass(std::string c) {
  if (c == cls) return;
  cls = std::move(c);
  headerChanged = true;
}

Document newDocument(std::string file, std::string name, std::string cls) {
  Document d;
  d.file = std::move(file);
  d.root.name = std::move(name);
  d.root.cls = std::move(cls);
  d.root.id = d.nextId++;
  return d;
}

}  // namespace deskside::lfm
