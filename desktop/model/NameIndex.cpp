#include "desktop/model/NameIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "desktop/windows/Window.h"
#include "frame/Text.h"

namespace deskside {

namespace {
std::size_t nameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }
std::size_t childHash(ObjId container, std::string_view name) {
  return nameHash(name) ^ (std::size_t(container) * 0x9e3779b97f4a7c15ull);
}
std::uint32_t tagOf(std::size_t hash) { return std::uint32_t(hash >> 32); }

const Object* objectOf(const Window& w, ObjId id) { return w.objects.get(id); }

/// How many characters a and b have the same from their start: eight at a time, and then one
/// by one where they first differ.
std::size_t sharedStart(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}
}  // namespace

bool NameIndex::current(const Window& w) const {
  // Every new object takes the next number of the window's counter and every deletion changes
  // the count: either tells of a change the index did not see.
  return built_ && counter_ == w.counter && objects_ == w.objects.size();
}

template <class Same>
NameIndex::Slot* NameIndex::probe(const Window& w, Table& t, std::size_t hash, Same&& same) {
  const std::size_t mask = t.size() - 1;
  const std::uint32_t tag = tagOf(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& s = t[i];
    if (s.id == 0) return &s;
    if (s.tag != tag) continue;
    const Object* o = objectOf(w, s.id);
    if (!o || !same(*o)) return nullptr;
    return &s;
  }
}

void NameIndex::insert(const Window& w, const Object& o) {
  insertChild(w, o);
  if (namedBuilt_) insertNamed(w, o);
}

void NameIndex::insertChild(const Window& w, const Object& o) {
  // The first object of a key stays: a later one of the same name among its siblings is
  // reached by no full name.
  const std::size_t ch = childHash(o.parent, o.name);
  if (Slot* s = probe(w, children_, ch, [&](const Object& x) { return x.parent == o.parent && x.name == o.name; });
      s && s->id == 0) {
    *s = Slot{o.id, tagOf(ch), 0};
    ++entries_;
  } else {
    sharedChildNames_ = true;
  }
}

void NameIndex::insertNamed(const Window& w, const Object& o) {
  // Between objects of one own name the window's order decides, so the first kept is only
  // the one the index was told of first.
  const std::size_t nh = nameHash(o.name);
  if (Slot* s = probe(w, named_, nh, [&](const Object& x) { return x.name == o.name; })) {
    if (s->id == 0) *s = Slot{o.id, tagOf(nh), 0};
    ++s->count;
  }
}

void NameIndex::grow(const Window& w) {
  // At most half full, so that probes stay short. Both tables have the same size: there are
  // no more own names than objects.
  if ((entries_ + 1) * 2 <= children_.size()) return;
  std::size_t n = 64;
  while (n < (entries_ + 1) * 4) n *= 2;
  for (Table* t : {&children_, &named_}) {
    if (t == &named_ && !namedBuilt_) continue;
    Table old = std::move(*t);
    t->assign(n, Slot{});
    // A slot's place follows from its hash, whose upper half the tag is: the lower half is
    // the object's to give again.
    for (const Slot& s : old) {
      const Object* o = s.id ? objectOf(w, s.id) : nullptr;
      if (!o) continue;
      const std::size_t h = t == &children_ ? childHash(o->parent, o->name) : nameHash(o->name);
      if (tagOf(h) != s.tag) continue;  // changed behind the index's back: dropped
      for (std::size_t i = h & (n - 1);; i = (i + 1) & (n - 1))
        if ((*t)[i].id == 0) {
          (*t)[i] = s;
          break;
        }
    }
  }
}

void NameIndex::rebuild(const Window& w, const std::vector<ObjId>& order) {
  entries_ = 0;
  sharedChildNames_ = false;
  steps_.clear();
  std::size_t n = 64;
  while (n < order.size() * 2 + 2) n *= 2;
  children_.assign(n, Slot{});
  named_.clear();
  namedBuilt_ = false;
  // In the window's order the first child of a name among its siblings comes first, so
  // insert keeps the one a full name means.
  for (ObjId id : order) insertChild(w, w.objects.at(id));
  built_ = true;
  counter_ = w.counter;
  objects_ = w.objects.size();
}

void NameIndex::added(const Window& w, const Object& o) {
  if (!built_ || counter_ + 1 != w.counter || objects_ + 1 != w.objects.size()) {
    built_ = false;
    return;
  }
  // The form object is reached by no name: only the objects below it are indexed. The newest
  // child comes last among its siblings: an older one of the same name stays first.
  if (o.parent != 0) {
    grow(w);
    insert(w, o);
  }
  counter_ = w.counter;
  objects_ = w.objects.size();
}

NameIndex::Found NameIndex::child(const Window& w, ObjId container, std::string_view name, ObjId& out) const {
  if (children_.empty()) return Found::no;
  const Slot* s = probe(w, children_, childHash(container, name),
                        [&](const Object& x) { return x.parent == container && x.name == name; });
  if (!s) return Found::stale;
  if (s->id == 0) return Found::no;
  out = s->id;
  return Found::yes;
}

NameIndex::Found NameIndex::walk(const Window& w, ObjId root, std::string_view name, ObjId& out) const {
  // The steps of the last walk whose own names are the same text here, and whose objects are
  // still where they were with those names.
  // A step is the same text here when the two names are the same up to its end: the names
  // are compared once, not step by step.
  const std::size_t same = sharedStart(walked_, name);
  std::size_t kept = 0, b = 0;
  ObjId cur = root;
  if (walkedFrom_ == root)
    for (const Step& s : steps_) {
      if (s.end > same || (s.end < name.size() && name[s.end] != '.')) break;
      const std::string_view part = name.substr(b, s.end - b);
      const Object* o = objectOf(w, s.id);
      if (!o || o->parent != cur || !sameText(o->name, part)) break;
      cur = s.id;
      ++kept;
      b = s.end + 1;
      if (s.end == name.size()) break;
    }
  // The last walk's step after the kept ones left the same container: this walk's next step
  // is most likely a child beside it.
  std::size_t near = walkedFrom_ == root && kept < steps_.size() ? steps_[kept].place : kNoPlace;
  steps_.resize(kept);
  // Only what differs from the last name is copied.
  walked_.resize(name.size());
  std::copy(name.begin() + std::ptrdiff_t(same), name.end(), walked_.begin() + std::ptrdiff_t(same));
  walkedFrom_ = root;
  if (kept > 0 && steps_.back().end == name.size()) {
    out = cur;
    return Found::yes;
  }
  for (;;) {
    const auto e = name.find('.', b);
    const std::size_t end = e == std::string_view::npos ? name.size() : e;
    const std::string_view part = name.substr(b, end - b);
    ObjId next = 0;
    std::size_t place = kNoPlace;
    if (!besideStep(w, cur, part, near, next, place)) {
      const Found f = child(w, cur, part, next);
      if (f != Found::yes) {
        steps_.clear();
        return f;
      }
    }
    steps_.push_back({end, next, place});
    near = kNoPlace;
    cur = next;
    if (e == std::string_view::npos) break;
    b = e + 1;
  }
  out = cur;
  return Found::yes;
}

bool NameIndex::besideStep(const Window& w, ObjId container, std::string_view name, std::size_t near, ObjId& out,
                           std::size_t& pos) const {
  // Only where no two children of a container share an own name is a child of that name the
  // first one, without asking the tables.
  if (sharedChildNames_) return false;
  const Object* c = objectOf(w, container);
  if (!c || c->children.empty()) return false;
  const std::vector<ObjId>& children = c->children;
  const std::size_t last = children.size() - 1;
  // A pass in the window's order takes the next sibling, or the first child a level down; a
  // pass against it the one before, or the last child. (near - 1 from 0 is past the last.)
  const std::size_t tries[2] = {near == kNoPlace ? 0 : near + 1, near == kNoPlace ? last : near - 1};
  for (const std::size_t i : tries) {
    if (i > last) continue;
    const Object* o = objectOf(w, children[i]);
    if (o && o->parent == container && sameText(o->name, name)) {
      out = children[i];
      pos = i;
      return true;
    }
  }
  return false;
}

NameIndex::Found NameIndex::named(const Window& w, std::string_view name,
                                  const std::function<std::vector<ObjId>()>& order, ObjId& first, bool& several) {
  if (!built_) return Found::no;
  if (!namedBuilt_) {
    // As large as the table of children: there are no more own names than objects.
    named_.assign(children_.size(), Slot{});
    for (ObjId id : order()) insertNamed(w, w.objects.at(id));
    namedBuilt_ = true;
  }
  const Slot* s = probe(w, named_, nameHash(name), [&](const Object& x) { return x.name == name; });
  if (!s) return Found::stale;
  if (s->id == 0) return Found::no;
  first = s->id;
  several = s->count > 1;
  return Found::yes;
}

}  // namespace deskside
