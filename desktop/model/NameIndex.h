// objectByName's tables for one window, so that reaching an object by name costs the same on a
// form of 100,000 objects as on one of ten: each container's children by own name, and the
// objects of each own name.
//
// The index is built on first use and kept current as objects are added; deleting or renaming
// an object drops it, to be built again by the next lookup. The table of own names is built
// only when an own name is first looked up in it: a tool's passes over full names never need it. Whatever it finds is checked
// against the objects themselves, so a change made behind its back costs a rebuild, never a
// wrong answer.
//
// Both tables hold object ids only, in open addressing: a slot's key (the container and own
// name, or the own name) is read from the object itself. Building the index for a large form
// then makes no allocation per object, and a lookup hashes the name it is given and compares
// it with one object's name.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Ids.h"

namespace deskside {

struct Object;
struct Window;

class NameIndex {
 public:
  enum class Found { yes, no, stale };

  /// Whether the index describes the window as it is now, as far as it can tell.
  bool current(const Window& w) const;
  /// Builds the index from the window's objects in their order, containers before contents.
  void rebuild(const Window& w, const std::vector<ObjId>& order);
  void invalidate() {
    built_ = namedBuilt_ = false;
    steps_.clear();
  }
  /// An object just added as the last child of its container: the index stays current when it
  /// was current before, else it is left to be rebuilt.
  void added(const Window& w, const Object& o);

  /// The first child of container with that own name.
  Found child(const Window& w, ObjId container, std::string_view name, ObjId& out) const;
  /// The object a full name ("#Page2.#Box5.#Field7") reaches from root, each step the first
  /// child of that own name; no when a step finds none. A tool's passes go through the names in
  /// order, so the steps a name shares with the one walked before are taken from that walk,
  /// each checked against its object, and a step that goes on from there is tried first on
  /// the child beside the one walked before (or the first or last child, a level down).
  Found walk(const Window& w, ObjId root, std::string_view fullName, ObjId& out) const;
  /// The first object with that own name the index was told of, and whether other objects
  /// carry it too (then the window's order decides which is meant). The table of own names is
  /// made from order (the window's objects in their order) when first wanted.
  Found named(const Window& w, std::string_view name, const std::function<std::vector<ObjId>()>& order,
              ObjId& first, bool& several);

 private:
  /// An object's slot: its id (0 for a free slot, as ids start at 1), the upper half of its
  /// key's hash, and, in the table of own names, how many objects carry the name.
  struct Slot {
    ObjId id = 0;
    std::uint32_t tag = 0;
    std::uint32_t count = 0;
  };
  using Table = std::vector<Slot>;
  /// Where a key's slot is: the slot of the key, or the free one where it would go; nullptr
  /// when a slot made for the key (its tag) holds an object that no longer matches it or is
  /// gone, which only a change made behind the index's back does.
  template <class Same>
  static Slot* probe(const Window& w, Table& t, std::size_t hash, Same&& same);
  void insert(const Window& w, const Object& o);
  void insertChild(const Window& w, const Object& o);
  void insertNamed(const Window& w, const Object& o);
  void grow(const Window& w);
  /// A step of a walk tried on the children of container at the places a pass in the window's
  /// order (or against it) goes next: after and before near (a position among them), or, with
  /// no such position, the first and the last. No for a miss, the hash tables then asked.
  bool besideStep(const Window& w, ObjId container, std::string_view name, std::size_t near, ObjId& out,
                  std::size_t& pos) const;

  bool built_ = false;
  /// named_ holds every object the index holds; false until an own name is first looked up.
  bool namedBuilt_ = false;
  /// Two children of one container share an own name somewhere (or the index met an object
  /// changed behind its back): a child found beside the last step may then not be the first of
  /// its name, so only the tables answer.
  bool sharedChildNames_ = false;
  long counter_ = 0;
  std::size_t objects_ = 0;
  std::size_t entries_ = 0;  ///< objects in children_
  mutable Table children_;  ///< keyed by container and own name
  mutable Table named_;     ///< keyed by own name
  /// The last walk: its name, its root, and the object each step reached with where the
  /// step's own name ends in the full name and, when known, the object's place among its
  /// container's children.
  static constexpr std::size_t kNoPlace = std::size_t(-1);
  struct Step {
    std::size_t end;
    ObjId id;
    std::size_t place = kNoPlace;
  };
  mutable std::string walked_;
  mutable ObjId walkedFrom_ = 0;
  mutable std::vector<Step> steps_;
};

}  // namespace deskside
