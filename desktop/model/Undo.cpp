// Taking a window's steps back and doing them again: each edit of a step put back in the
// reverse order it was made, or made again in its own order, through Properties::restore for
// values, so that no change is told to the history as a new one. The window's counter is left
// as it is: an object taken away by undo keeps its number, so no later object takes it and
// nothing that refers to the object by number (a tool's handle, a refusal) meets another.
#include <algorithm>

#include "desktop/model/History.h"
#include "desktop/model/Properties.h"
#include "desktop/windows/Window.h"

namespace deskside {

namespace {
using namespace history;

void removeTree(Window& w, const Subtree& t) {
  if (Object* p = w.find(t.parent)) std::erase(p->children, t.objects.front().id);
  for (const Object& o : t.objects) {
    std::erase(w.selection, o.id);
    if (w.focus == o.id) w.focus = 0;
    if (w.hover == o.id) w.hover = 0;
    w.objects.erase(o.id);
  }
  w.names.invalidate();
}

void insertTree(Window& w, const Subtree& t) {
  for (const Object& o : t.objects) w.objects.emplace(o.id, o);
  if (Object* p = w.find(t.parent)) {
    auto& c = p->children;
    c.insert(c.begin() + std::ptrdiff_t(std::min(t.index, c.size())), t.objects.front().id);
  }
  w.names.invalidate();
}

void apply(Window& w, Properties& props, const Edit& e, bool forward) {
  if (const auto* p = std::get_if<PropertyEdit>(&e)) {
    if (Object* o = w.find(p->object())) props.restore(w, *o, p->prop(), p->side(forward));
  } else if (const auto* o = std::get_if<ObjectsEdit>(&e)) {
    if (o->added == forward) insertTree(w, *o->tree);
    else removeTree(w, *o->tree);
  } else {
    const auto& d = std::get<DataModelEdit>(e);
    w.dataModel = forward ? d.after : d.before;
  }
}
}  // namespace

bool WindowHistory::undo(Window& w, Properties& props) {
  seal();
  if (undo_.empty()) return false;
  Step s = std::move(undo_.back());
  undo_.pop_back();
  s.edits.forEachNewestFirst([&](const Edit& e) { apply(w, props, e, false); });
  props.updated(w);
  redo_.push_back(std::move(s));
  return true;
}

bool WindowHistory::redo(Window& w, Properties& props) {
  seal();
  if (redo_.empty()) return false;
  Step s = std::move(redo_.back());
  redo_.pop_back();
  s.edits.forEach([&](const Edit& e) { apply(w, props, e, true); });
  props.updated(w);
  undo_.push_back(std::move(s));
  return true;
}

}  // namespace deskside
