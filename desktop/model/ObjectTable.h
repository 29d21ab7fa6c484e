// A window's objects by id, found in constant time and walked in id order.
//
// Ids come from the window's counter, so they rise and are nearly dense: a slot per id is
// the cheapest index there is. The counter can jump, though (a form file whose noise names
// run to #Field900000000 moves it past them), so the slots are kept in runs, each starting
// at its first id; a window has one run, or two after a load that moved the counter.
//
// The objects themselves live in chunks, side by side in the order they were made, and never
// move: a reference to one stays good while others are added or erased, as with the map this
// replaces, and a walk over a loaded form (made in the order it is walked) reads memory
// straight through instead of jumping about the heap. An erased object's place is taken by
// the next one made.
#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/Ids.h"

#if defined(__SANITIZE_ADDRESS__)
#define DESKSIDE_OBJECT_TABLE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DESKSIDE_OBJECT_TABLE_ASAN 1
#endif
#endif
#ifdef DESKSIDE_OBJECT_TABLE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace deskside {

/// Obj is the window's Object (a template only so that this header needs no Model.h).
template <class Obj>
class ObjectTable {
 public:
  using key_type = ObjId;
  using mapped_type = Obj;
  using value_type = std::pair<const ObjId, Obj>;

 private:
  using Entry = std::optional<value_type>;
  struct Run {
    ObjId first = 0;
    std::vector<Entry*> slots;  ///< by id - first; nullptr for an id with no object
    ObjId end() const { return first + ObjId(slots.size()); }
  };
  struct Chunk {
    std::unique_ptr<Entry[]> entries;
    std::size_t size = 0;
  };

 public:
  template <bool Const>
  class Iter {
    using Runs = std::conditional_t<Const, const std::vector<Run>, std::vector<Run>>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ObjectTable::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;

    Iter() = default;
    Iter(Runs* runs, std::size_t run, std::size_t slot) : runs_(runs), run_(run), slot_(slot) { skipEmpty(); }
    /// A mutable iterator passes for a const one.
    template <bool C>
      requires(Const && !C)
    Iter(const Iter<C>& o) : runs_(o.runs_), run_(o.run_), slot_(o.slot_) {}

    reference operator*() const { return **(*runs_)[run_].slots[slot_]; }
    pointer operator->() const { return &**this; }
    Iter& operator++() {
      ++slot_;
      skipEmpty();
      return *this;
    }
    Iter operator++(int) {
      Iter old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const Iter& a, const Iter& b) { return a.run_ == b.run_ && a.slot_ == b.slot_; }

   private:
    template <bool>
    friend class Iter;
    void skipEmpty() {
      while (run_ < runs_->size()) {
        const auto& slots = (*runs_)[run_].slots;
        while (slot_ < slots.size() && !slots[slot_]) ++slot_;
        if (slot_ < slots.size()) return;
        ++run_;
        slot_ = 0;
      }
    }
    Runs* runs_ = nullptr;
    std::size_t run_ = 0;
    std::size_t slot_ = 0;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  ObjectTable() = default;
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;
  ObjectTable(ObjectTable&&) = default;
  ObjectTable& operator=(ObjectTable&&) = delete;
  ~ObjectTable() {
    for (Entry* e : free_) unpoison(e);
  }
  /// Every object, handed over whole; the table is left empty. For one who would rather free a
  /// large table somewhere else than where it stands.
  ObjectTable takeAll() {
    ObjectTable out(std::move(*this));
    runs_.clear();
    chunks_.clear();
    free_.clear();
    usedInLast_ = size_ = 0;
    return out;
  }

  iterator begin() { return {&runs_, 0, 0}; }
  iterator end() { return {&runs_, runs_.size(), 0}; }
  const_iterator begin() const { return {&runs_, 0, 0}; }
  const_iterator end() const { return {&runs_, runs_.size(), 0}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  iterator find(ObjId id) {
    auto [run, slot] = locate(id);
    return run == npos ? end() : iterator{&runs_, run, slot};
  }
  const_iterator find(ObjId id) const {
    auto [run, slot] = locate(id);
    return run == npos ? end() : const_iterator{&runs_, run, slot};
  }
  bool contains(ObjId id) const { return locate(id).first != npos; }
  /// The object of that id, nullptr when there is none: found without making an iterator,
  /// which would look past empty slots for where it stands.
  Obj* get(ObjId id) { return const_cast<Obj*>(std::as_const(*this).get(id)); }
  const Obj* get(ObjId id) const {
    const std::size_t run = runFor(id);
    if (run == npos || id >= runs_[run].end()) return nullptr;
    const Entry* e = runs_[run].slots[std::size_t(id - runs_[run].first)];
    return e ? &(*e)->second : nullptr;
  }
  /// The object of that id; throws std::out_of_range when there is none.
  Obj& at(ObjId id) { return const_cast<Obj&>(std::as_const(*this).at(id)); }
  const Obj& at(ObjId id) const {
    auto [run, slot] = locate(id);
    if (run == npos) throw std::out_of_range("no object with id " + std::to_string(id));
    return (*runs_[run].slots[slot])->second;
  }

  /// Adds the object under id unless one is there already; returns where it is and whether it
  /// was added.
  std::pair<iterator, bool> emplace(ObjId id, const Obj& obj) { return emplace(id, Obj(obj)); }
  std::pair<iterator, bool> emplace(ObjId id, Obj&& obj) {
    if (auto it = find(id); it != end()) return {it, false};
    auto [run, slot] = place(id);
    Entry* e = newEntry();
    e->emplace(id, std::move(obj));
    runs_[run].slots[slot] = e;
    ++size_;
    return {iterator{&runs_, run, slot}, true};
  }
  /// Removes the object of that id; returns how many were removed (0 or 1).
  std::size_t erase(ObjId id) {
    auto [run, slot] = locate(id);
    if (run == npos) return 0;
    Entry*& e = runs_[run].slots[slot];
    e->reset();
    poison(e);
    free_.push_back(e);
    e = nullptr;
    --size_;
    return 1;
  }

 private:
  static constexpr std::size_t npos = std::size_t(-1);
  /// How far past its end a run grows rather than a new run start: enough that ids taken one
  /// after another stay in one run, little enough that a jump leaves no vast empty stretch.
  static ObjId reach(const Run& r) { return std::max<ObjId>(1024, ObjId(r.slots.size())); }

  /// The last run starting at or before id; npos when every run starts after it.
  std::size_t runFor(ObjId id) const {
    if (!runs_.empty() && runs_.back().first <= id) return runs_.size() - 1;  // the usual case
    auto it = std::upper_bound(runs_.begin(), runs_.end(), id, [](ObjId v, const Run& r) { return v < r.first; });
    return it == runs_.begin() ? npos : std::size_t(it - runs_.begin()) - 1;
  }
  std::pair<std::size_t, std::size_t> locate(ObjId id) const {
    const std::size_t run = runFor(id);
    if (run == npos || id >= runs_[run].end()) return {npos, 0};
    const std::size_t slot = std::size_t(id - runs_[run].first);
    return runs_[run].slots[slot] ? std::pair{run, slot} : std::pair{npos, std::size_t(0)};
  }
  /// A slot for id, which is free: in the run that covers it, at the end of the run before it
  /// when it is near, else in a run of its own.
  std::pair<std::size_t, std::size_t> place(ObjId id) {
    const std::size_t before = runFor(id);
    if (before != npos) {
      Run& r = runs_[before];
      if (id < r.end()) return {before, std::size_t(id - r.first)};
      // The next run starts past id, so growing this one up to id keeps the runs apart.
      if (id - r.end() < reach(r)) {
        r.slots.resize(std::size_t(id - r.first) + 1);
        return {before, std::size_t(id - r.first)};
      }
    }
    const std::size_t run = before == npos ? 0 : before + 1;
    runs_.insert(runs_.begin() + std::ptrdiff_t(run), Run{id, {}});
    runs_[run].slots.resize(1);
    return {run, 0};
  }
  /// Room for one more object: an erased one's, else the next in the last chunk. Chunks start
  /// small (a dialog holds a dozen objects) and double up to a thousand objects.
  Entry* newEntry() {
    if (!free_.empty()) {
      Entry* e = free_.back();
      free_.pop_back();
      unpoison(e);
      return e;
    }
    if (chunks_.empty() || usedInLast_ == chunks_.back().size) {
      const std::size_t n = chunks_.empty() ? 16 : std::min<std::size_t>(chunks_.back().size * 2, 1024);
      chunks_.push_back({std::make_unique<Entry[]>(n), n});
      usedInLast_ = 0;
    }
    return &chunks_.back().entries[usedInLast_++];
  }

  // Under AddressSanitizer an erased object's place is out of bounds until it is taken again,
  // so a reference kept past an erase is caught as it was when each object had its own
  // allocation.
#ifdef DESKSIDE_OBJECT_TABLE_ASAN
  static void poison(Entry* e) { ASAN_POISON_MEMORY_REGION(e, sizeof(Entry)); }
  static void unpoison(Entry* e) { ASAN_UNPOISON_MEMORY_REGION(e, sizeof(Entry)); }
#else
  static void poison(Entry*) {}
  static void unpoison(Entry*) {}
#endif

  std::vector<Run> runs_;
  std::vector<Chunk> chunks_;
  std::size_t usedInLast_ = 0;
  std::vector<Entry*> free_;  ///< erased objects' places, to be taken again
  std::size_t size_ = 0;
};

}  // namespace deskside
