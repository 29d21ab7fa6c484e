#include "desktop/model/NameIndex.h"

#include "desktop/windows/Window.h"

namespace deskside {

bool NameIndex::current(const Window& w) const {
  // Every new object takes the next number of the window's counter and every deletion changes
  // the count: either tells of a change the index did not see.
  return built_ && counter_ == w.counter && objects_ == w.objects.size();
}

void NameIndex::rebuild(const Window& w, const std::vector<ObjId>& order) {
  children_.clear();
  named_.clear();
  // In the window's order the first child of a name among its siblings comes first, so
  // emplace keeps the one a full name means.
  for (ObjId id : order) {
    const Object& o = w.objects.at(id);
    children_[o.parent].emplace(o.name, id);
    named_[o.name].push_back(id);
  }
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
    children_[o.parent].emplace(o.name, o.id);
    named_[o.name].push_back(o.id);
  }
  counter_ = w.counter;
  objects_ = w.objects.size();
}

NameIndex::Found NameIndex::child(const Window& w, ObjId container, const std::string& name, ObjId& out) const {
  auto c = children_.find(container);
  if (c == children_.end()) return Found::no;
  auto it = c->second.find(name);
  if (it == c->second.end()) return Found::no;
  auto o = w.objects.find(it->second);
  if (o == w.objects.end() || o->second.parent != container || o->second.name != name) return Found::stale;
  out = it->second;
  return Found::yes;
}

NameIndex::Found NameIndex::named(const Window& w, const std::string& name, const std::vector<ObjId>*& out) const {
  auto it = named_.find(name);
  if (it == named_.end()) return Found::no;
  for (ObjId id : it->second) {
    auto o = w.objects.find(id);
    if (o == w.objects.end() || o->second.name != name) return Found::stale;
  }
  out = &it->second;
  return Found::yes;
}

}  // namespace deskside
