// objectByName's tables for one window, so that reaching an object by name costs the same on a
// form of 100,000 objects as on one of ten: each container's children by own name, and the
// objects of each own name.
//
// The index is built on first use and kept current as objects are added; deleting or renaming
// an object drops it, to be built again by the next lookup. Whatever it finds is checked
// against the objects themselves, so a change made behind its back costs a rebuild, never a
// wrong answer.
#pragma once
#include <string>
#include <unordered_map>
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
  void invalidate() { built_ = false; }
  /// An object just added as the last child of its container: the index stays current when it
  /// was current before, else it is left to be rebuilt.
  void added(const Window& w, const Object& o);

  /// The first child of container with that own name.
  Found child(const Window& w, ObjId container, const std::string& name, ObjId& out) const;
  /// Every object with that own name, in no particular order; stale when one of them no
  /// longer carries it.
  Found named(const Window& w, const std::string& name, const std::vector<ObjId>*& out) const;

 private:
  bool built_ = false;
  long counter_ = 0;
  std::size_t objects_ = 0;
  std::unordered_map<ObjId, std::unordered_map<std::string, ObjId>> children_;
  std::unordered_map<std::string, std::vector<ObjId>> named_;
};

}  // namespace deskside
