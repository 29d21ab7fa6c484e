/*
 * Gathers the changes made to a window into steps that can be taken back. HistoryRecorder hears
 * each change, drops those of unwatched windows, and adds the rest to the open step in the
 * window's own WindowHistory, noting the window's id. Its seal then has the noted windows close
 * their steps, which empties redo and trims the oldest steps. Step ids double as names of the
 * form's state, and modified compares them. PropertyEdit packs a write's two values into small
 * tagged cells.
 */
#include "desktop/model/History.h"

#include <algorithm>
#include <cstring>

#include "desktop/windows/Window.h"
#include "desktop/windows/WindowList.h"

namespace deskside {

namespace {
using namespace history;

std::size_t objectBytes(const Object& o) {
  std::size_t n = sizeof(Object) + o.values.size() * 96 + o.children.size() * sizeof(ObjId);
  for (const auto& i : o.items) n += sizeof(i) + i.size();
  return n + o.columnWidths.size() * sizeof(long);
}

/// What an edit costs to keep, about: enough to bound the history, not an exact account.
std::size_t editBytes(const Edit& e) {
  if (const auto* p = std::get_if<PropertyEdit>(&e))
    return sizeof(Edit) + p->heapBytes();
  if (const auto* o = std::get_if<ObjectsEdit>(&e)) {
    std::size_t n = sizeof(Edit) + sizeof(Subtree);
    for (const Object& x : o->tree->objects) n += objectBytes(x);
    return n;
  }
  const auto& d = std::get<DataModelEdit>(e);
  return sizeof(Edit) + (d.before.size() + d.after.size()) * 40;
}
}  // namespace

// ---------------------------------------------------------------- a written value's edit

PropertyEdit::PropertyEdit(ObjId o, PropId p, std::optional<Value>&& before, std::optional<Value>&& after)
    : object_(o), prop_(p) {
  keep(kinds_[0], sizes_[0], cells_[0], std::move(before));
  keep(kinds_[1], sizes_[1], cells_[1], std::move(after));
}

// Each edit deletes its own long texts, so the cells go through copy rather than plain assignment,
// or two edits would free one string.
PropertyEdit::PropertyEdit(const PropertyEdit& e) : object_(e.object_), prop_(e.prop_) {
  for (int i = 0; i < 2; ++i) {
    kinds_[i] = e.kinds_[i];
    sizes_[i] = e.sizes_[i];
    copy(kinds_[i], cells_[i], e.cells_[i]);
  }
}

PropertyEdit::PropertyEdit(PropertyEdit&& e) noexcept : object_(e.object_), prop_(e.prop_) {
  for (int i = 0; i < 2; ++i) {
    kinds_[i] = e.kinds_[i];
    sizes_[i] = e.sizes_[i];
    cells_[i] = e.cells_[i];
    e.kinds_[i] = Kind::unset;  // a long text now belongs to this edit
  }
}

// Taken by value, so one operator serves copies and moves; the swap hands the old long texts to e,
// whose destructor frees them.
PropertyEdit& PropertyEdit::operator=(PropertyEdit e) noexcept {
  std::swap(object_, e.object_);
  std::swap(prop_, e.prop_);
  std::swap(kinds_, e.kinds_);
  std::swap(sizes_, e.sizes_);
  std::swap(cells_, e.cells_);
  return *this;
}

PropertyEdit::~PropertyEdit() {
  for (int i = 0; i < 2; ++i)
    if (kinds_[i] == Kind::longText) delete cells_[i].longText;
}

std::optional<Value> PropertyEdit::side(bool forward) const {
  const int i = forward ? 1 : 0;
  return value(kinds_[i], sizes_[i], cells_[i]);
}

std::size_t PropertyEdit::heapBytes() const {
  std::size_t n = 0;
  for (int i = 0; i < 2; ++i)
    if (kinds_[i] == Kind::longText) n += sizeof(std::string) + cells_[i].longText->capacity();
  return n;
}

void PropertyEdit::keep(Kind& k, std::uint8_t& size, Cell& c, std::optional<Value>&& v) {
  std::memset(&c, 0, sizeof c);
  if (!v) return void(k = Kind::unset);
  if (std::holds_alternative<std::monostate>(*v)) k = Kind::blank;
  else if (const auto* b = std::get_if<bool>(&*v)) k = Kind::logical, c.logical = *b;
  else if (const auto* i = std::get_if<std::int64_t>(&*v)) k = Kind::integer, c.integer = *i;
  else if (const auto* d = std::get_if<double>(&*v)) k = Kind::number, c.number = *d;
  else if (const auto* p = std::get_if<Point>(&*v)) k = Kind::point, c.point = {p->x, p->y};
  else if (auto& t = std::get<std::string>(*v); t.size() <= sizeof(c.text)) {
    // No terminating zero is kept, only size tells the length: a text of 16 bytes fills the cell,
    // one of 17 goes to the heap.
    k = Kind::shortText;
    size = std::uint8_t(t.size());
    std::copy(t.begin(), t.end(), c.text);
  } else {
    k = Kind::longText;
    c.longText = new std::string(std::move(t));
  }
}

std::optional<Value> PropertyEdit::value(Kind k, std::uint8_t size, const Cell& c) {
  // Each made in its place: undo of a large run comes here for every value.
  const auto in = [](auto&& x) {
    return std::optional<Value>(std::in_place, std::in_place_type<std::decay_t<decltype(x)>>, std::move(x));
  };
  switch (k) {
    case Kind::unset: return std::nullopt;
    // Gives the blank back only while std::monostate is the first alternative, which a
    // default-built variant holds.
    case Kind::blank: return std::optional<Value>(std::in_place);
    case Kind::logical: return in(bool(c.logical));
    case Kind::integer: return in(std::int64_t(c.integer));
    case Kind::number: return in(double(c.number));
    case Kind::shortText: return in(std::string(c.text, size));
    case Kind::longText: return in(std::string(*c.longText));
    case Kind::point: return in(Point{c.point.x, c.point.y});
  }
  return std::nullopt;
}

void PropertyEdit::copy(Kind k, Cell& to, const Cell& from) {
  to = from;
  if (k == Kind::longText) to.longText = new std::string(*from.longText);
}

// ---------------------------------------------------------------- one window's steps

bool WindowHistory::record(Edit e) {
  const bool first = open_.edits.empty();
  open_.bytes += editBytes(e);
  open_.edits.push_back(std::move(e));
  return first;
}

void WindowHistory::seal() {
  if (open_.edits.empty()) return;
  // Ids are not used twice: if state 3 is saved and then undone, the next step becomes 4, so
  // modified does not take it for the saved one.
  open_.id = nextId_++;
  // Nothing is shrunk: the room past the edits is at most one block's, and shrinking would
  // move every edit, a whole run's worth at once.
  bytes_ += open_.bytes;
  undo_.push_back(std::move(open_));
  // Moving leaves the old counts behind in open_, so without this reset it would still claim to
  // hold edits.
  open_ = {};
  // A new step leaves nothing to redo.
  for (const Step& s : redo_) bytes_ -= s.bytes;
  redo_.clear();
  trim();
}

void WindowHistory::trim() {
  // Counts first and erases once, so the survivors move once. With steps of 100, 100 and 120 MiB
  // the sum of 320 is past 256; dropping the first leaves 220 and the loop stops. A lone step of
  // 300 MiB stays.
  std::size_t drop = 0;
  std::size_t kept = bytes_;
  while (undo_.size() - drop > 1 && (undo_.size() - drop > kMaxSteps || kept > kMaxBytes)) kept -= undo_[drop++].bytes;
  if (drop == 0) return;
  // What remains can no longer be undone past its oldest step: that is the new floor.
  base_ = undo_[drop - 1].id;
  undo_.erase(undo_.begin(), undo_.begin() + std::ptrdiff_t(drop));
  bytes_ = kept;
}

// state() leaves out the open step, so edits not yet sealed keep the form modified after this.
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
  // A fresh id, so that no state from before matches.
  base_ = saved_ = nextId_++;
}

// ---------------------------------------------------------------- the recorder

bool HistoryRecorder::watches(const Window& w) const {
  if (muted_ > 0 || w.isTool || !w.formObj) return false;
  return w.kind == WindowKind::form || w.kind == WindowKind::report || w.kind == WindowKind::dialogform ||
         w.kind == WindowKind::window;
}

void HistoryRecorder::record(Window& w, Edit e) {
  // Looked for only at a step's first edit. The id may be listed already, since
  // WindowHistory::clear empties a step without telling the recorder.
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
    // For the last of three children, rend - it is 3 and the index 2; a child not found gets the
    // place past the end.
    t->index = it == p->children.rend() ? p->children.size() : std::size_t(p->children.rend() - it) - 1;
  }
  t->objects.push_back(top);
  // The list grows as it is walked, so contents follow their container, level by level. The
  // children are copied first because push_back may move the objects and leave a reference into
  // them dangling.
  for (std::size_t i = 0; i < t->objects.size(); ++i)
    for (ObjId c : std::vector<ObjId>(t->objects[i].children)) t->objects.push_back(w.objects.at(c));
  return t;
}

void HistoryRecorder::objectAdded(Window& w, Object& o) {
  if (watches(w)) record(w, ObjectsEdit{true, subtreeOf(w, o)});
}

// To be called while the object still stands among its parent's children, or its place could not
// be found.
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
