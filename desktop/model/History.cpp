#include "desktop/model/History.h"

#include <algorithm>

#include "desktop/windows/Window.h"
#include "desktop/windows/WindowList.h"

namespace deskside {

namespace {
using namespace history;

/// What a value holds on the heap beyond its own bytes (a long text's characters).
std::size_t valueBytes(const Value* v) {
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s && s->capacity() > 15 ? s->capacity() : 0;
}

std::size_t objectBytes(const Object& o) {
  std::size_t n = sizeof(Object) + o.values.size() * 96 + o.children.size() * sizeof(ObjId);
  for (const auto& i : o.items) n += sizeof(i) + i.size();
  return n + o.columnWidths.size() * sizeof(long);
}

/// What an edit costs to keep, about: enough to bound the history, not an exact account.
std::size_t editBytes(const Edit& e) {
  if (const auto* p = std::get_if<PropertyEdit>(&e))
    return sizeof(Edit) + valueBytes(p->side(false)) + valueBytes(p->side(true));
  if (const auto* o = std::get_if<ObjectsEdit>(&e)) {
    std::size_t n = sizeof(Edit) + sizeof(Subtree);
    for (const Object& x : o->tree->objects) n += objectBytes(x);
    return n;
  }
  const auto& d = std::get<DataModelEdit>(e);
  return sizeof(Edit) + (d.before.size() + d.after.size()) * 40;
}
}  // namespace

// ---------------------------------------------------------------- one window's steps

bool WindowHistory::record(Edit e) {
  const bool first = open_.edits.empty();
  open_.bytes += editBytes(e);
  open_.edits.push_back(std::move(e));
  return first;
}

void WindowHistory::seal() {
  if (open_.edits.empty()) return;
  open_.id = nextId_++;
  // Nothing is shrunk: the room past the edits is at most one block's, and shrinking would
  // move every edit, a whole run's worth at once.
  bytes_ += open_.bytes;
  undo_.push_back(std::move(open_));
  open_ = {};
  // A new step leaves nothing to redo.
  for (const Step& s : redo_) bytes_ -= s.bytes;
  redo_.clear();
  trim();
}

void WindowHistory::trim() {
  std::size_t drop = 0;
  std::size_t kept = bytes_;
  while (undo_.size() - drop > 1 && (undo_.size() - drop > kMaxSteps || kept > kMaxBytes)) kept -= undo_[drop++].bytes;
  if (drop == 0) return;
  // What remains can no longer be undone past its oldest step: that is the new floor.
  base_ = undo_[drop - 1].id;
  undo_.erase(undo_.begin(), undo_.begin() + std::ptrdiff_t(drop));
  bytes_ = kept;
}

void WindowHistory::markSaved() { saved_ = state(); }

std::size_t WindowHistory::edits() const {
  std::size_t n = 0;
  for (const auto* steps : {&undo_, &redo_})
    for (const Step& s : *steps) n += s.edits.size();
  return n;
}

void WindowHistory::clear() {
  undo_.clear();
  redo_.clear();
  open_ = {};
  bytes_ = 0;
  base_ = saved_ = nextId_++;
}

// ---------------------------------------------------------------- the recorder

bool HistoryRecorder::watches(const Window& w) const {
  if (muted_ > 0 || w.isTool || !w.formObj) return false;
  return w.kind == WindowKind::form || w.kind == WindowKind::report || w.kind == WindowKind::dialogform ||
         w.kind == WindowKind::window;
}

void HistoryRecorder::record(Window& w, Edit e) {
  if (w.history.record(std::move(e)) && std::find(open_.begin(), open_.end(), w.id) == open_.end())
    open_.push_back(w.id);
}

void HistoryRecorder::propertyChanged(Window& w, Object& o, PropId prop, std::optional<Value> before,
                                      std::optional<Value> after) {
  if (!watches(w) || before == after) return;
  record(w, PropertyEdit{o.id, prop, std::move(before), std::move(after)});
}

std::shared_ptr<const Subtree> history::subtreeOf(Window& w, Object& top) {
  auto t = std::make_shared<Subtree>();
  t->parent = top.parent;
  if (const Object* p = w.find(top.parent)) {
    // From the end: an object just added is its container's last child, and a page may hold
    // tens of thousands.
    const auto it = std::find(p->children.rbegin(), p->children.rend(), top.id);
    t->index = it == p->children.rend() ? p->children.size() : std::size_t(p->children.rend() - it) - 1;
  }
  t->objects.push_back(top);
  for (std::size_t i = 0; i < t->objects.size(); ++i)
    for (ObjId c : std::vector<ObjId>(t->objects[i].children)) t->objects.push_back(w.objects.at(c));
  return t;
}

void HistoryRecorder::objectAdded(Window& w, Object& o) {
  if (watches(w)) record(w, ObjectsEdit{true, subtreeOf(w, o)});
}

void HistoryRecorder::objectDeleting(Window& w, Object& o) {
  if (watches(w)) record(w, ObjectsEdit{false, subtreeOf(w, o)});
}

void HistoryRecorder::dataModelChanged(Window& w, const std::vector<std::string>& before) {
  if (watches(w) && before != w.dataModel) record(w, DataModelEdit{before, w.dataModel});
}

void HistoryRecorder::seal(WindowList& windows) {
  for (WinId id : open_)
    if (Window* w = windows.find(id)) w->history.seal();
  open_.clear();
}

}  // namespace deskside
