// The undo history of each form and report: every change told through the ChangeObserver,
// gathered into one step per developer gesture, and the modified flag beside it.
//
// A step keeps only what changed: each property written with its value before and after,
// each object added or deleted with its contents and its place among its container's
// children, and the data model before and after. A whole rescaling of a large form is one
// step whose size follows the number of values it changed. The step that a gesture is making
// stays open until the desktop says the gesture is over (seal); undo and redo seal it first.
//
// The history is bounded: past kMaxSteps steps, or kMaxBytes of kept values, the oldest steps
// go, but never the newest one.
#pragma once
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop/model/ChangeObserver.h"
#include "desktop/model/Model.h"
#include "frame/Ids.h"

namespace deskside {

class Properties;
class WindowList;
struct Window;

namespace history {

/// A value written: the property by its id, so that a run writing a million values keeps no
/// name with any of them.
class PropertyEdit {
 public:
  PropertyEdit(ObjId o, PropId p, std::optional<Value>&& before, std::optional<Value>&& after);
  PropertyEdit(const PropertyEdit& e);
  PropertyEdit(PropertyEdit&& e) noexcept;
  PropertyEdit& operator=(PropertyEdit e) noexcept;
  ~PropertyEdit();

  ObjId object() const { return object_; }
  PropId prop() const { return prop_; }
  /// The value on one side (nullopt: none was set on the object, its class default showed).
  std::optional<Value> side(bool forward) const;
  /// What the two sides hold on the heap: a text too long to be kept in its cell.
  std::size_t heapBytes() const;

 private:
  /// What a cell holds: nothing (not set) or the value's alternative, a text of up to 16
  /// bytes in the cell itself, a longer one in a string of its own.
  enum class Kind : std::uint8_t { unset, blank, logical, integer, number, shortText, longText, point };
  /// A value in 16 bytes: a run keeps one edit for every value it writes, and two whole
  /// values with their optionals took 112 bytes where these take 48.
  union Cell {
    bool logical;
    std::int64_t integer;
    double number;
    char text[16];
    std::string* longText;
    struct {
      long x, y;
    } point;
  };
  static void keep(Kind& k, std::uint8_t& size, Cell& c, std::optional<Value>&& v);
  static std::optional<Value> value(Kind k, std::uint8_t size, const Cell& c);
  static void copy(Kind k, Cell& to, const Cell& from);

  ObjId object_;
  PropId prop_;
  Kind kinds_[2] = {Kind::unset, Kind::unset};  ///< before, after
  std::uint8_t sizes_[2] = {0, 0};              ///< a short text's length
  Cell cells_[2];
};

/// An object and its contents as they were, containers first, and where it stood.
struct Subtree {
  std::vector<Object> objects;
  ObjId parent = 0;
  std::size_t index = 0;  ///< its place among the parent's children
};

struct ObjectsEdit {
  bool added;  ///< false: deleted
  std::shared_ptr<const Subtree> tree;
};

struct DataModelEdit {
  std::vector<std::string> before, after;
};

using Edit = std::variant<PropertyEdit, ObjectsEdit, DataModelEdit>;

/// A copy of the object and everything inside it, and where it stands.
std::shared_ptr<const Subtree> subtreeOf(Window& w, Object& top);

/// A step's edits in blocks rather than one array, so that a step of a million edits grows
/// without moving the edits it holds already. The blocks grow with the step, from a few edits
/// to kMost: a gesture's one edit takes little room, and a whole run's take one allocation for
/// hundreds of edits rather than for every few.
class Edits {
 public:
  static constexpr std::size_t kMost = 512;
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void push_back(Edit&& e) {
    if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
      blocks_.emplace_back();
      blocks_.back().reserve(std::min(kMost, std::max<std::size_t>(4, size_)));
    }
    blocks_.back().push_back(std::move(e));
    ++size_;
  }
  /// Calls visit with each edit, in the order they were made.
  template <class F>
  void forEach(F&& visit) const {
    for (const std::vector<Edit>& b : blocks_)
      for (const Edit& e : b) visit(e);
  }
  /// Calls visit with each edit, the newest first.
  template <class F>
  void forEachNewestFirst(F&& visit) const {
    for (auto b = blocks_.rbegin(); b != blocks_.rend(); ++b)
      for (auto e = b->rbegin(); e != b->rend(); ++e) visit(*e);
  }

 private:
  std::vector<std::vector<Edit>> blocks_;
  std::size_t size_ = 0;
};

struct Step {
  std::uint64_t id = 0;
  Edits edits;
  std::size_t bytes = 0;
};

}  // namespace history

class WindowHistory {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

  std::size_t undoable() const { return undo_.size() + (open_.edits.empty() ? 0 : 1); }
  std::size_t redoable() const { return redo_.size(); }
  /// Whether the form differs from what was last saved or loaded.
  bool modified() const { return !open_.edits.empty() || state() != saved_; }
  void markSaved();
  /// Forgets every step, as after opening a file; the form counts as saved.
  void clear();
  /// Bytes the kept steps hold, about.
  std::size_t bytes() const { return bytes_; }
  /// The edits (a value written, objects added or deleted, a data model) the kept steps hold.
  std::size_t edits() const;
  /// Names the form's state as the history has it: the same after an undo as before the
  /// step it took back (the open step not counted).
  std::uint64_t state() const { return undo_.empty() ? base_ : undo_.back().id; }

  /// Adds an edit to the open step; true when the step was empty until now.
  bool record(history::Edit e);
  void seal();
  /// Takes the newest step back; false when there is none.
  bool undo(Window& w, Properties& props);
  bool redo(Window& w, Properties& props);

 private:
  void trim();

  std::vector<history::Step> undo_, redo_;
  history::Step open_;
  std::uint64_t base_ = 0;   ///< the state with nothing to undo
  std::uint64_t saved_ = 0;  ///< the state last saved
  std::uint64_t nextId_ = 1;
  std::size_t bytes_ = 0;
};

/// Hears every change and records it in the window's own history (Window::history), and
/// seals the open steps when a gesture is over.
class HistoryRecorder : public ChangeObserver {
 public:
  /// Forms and reports in any view; never a tool's window, and nothing while muted.
  bool watches(const Window& w) const override;
  using ChangeObserver::propertyChanged;
  void propertyChanged(Window& w, Object& o, PropId prop, std::optional<Value> before,
                       std::optional<Value> after) override;
  void objectAdded(Window& w, Object& o) override;
  void objectDeleting(Window& w, Object& o) override;
  void dataModelChanged(Window& w, const std::vector<std::string>& before) override;

  /// The gesture is over: each window's open step becomes a step of its own.
  void seal(WindowList& windows);
  /// While one lives, nothing is recorded (undo and redo themselves, a file being read).
  struct Mute {
    explicit Mute(HistoryRecorder& h) : h_(h) { ++h_.muted_; }
    ~Mute() { --h_.muted_; }
    Mute(const Mute&) = delete;
    Mute& operator=(const Mute&) = delete;
    HistoryRecorder& h_;
  };

 private:
  void record(Window& w, history::Edit e);
  std::vector<WinId> open_;  ///< windows with an open step
  int muted_ = 0;
};

}  // namespace deskside
