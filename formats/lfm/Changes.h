// What writing the host's form into a file changes, property by property, with the rounding of
// each value: the record `deskside shrink --dry-run` shows, and the one way every change is made.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/lfm/Document.h"

namespace deskside::lfm {

struct Change {
  std::string object;    ///< the component's name (its class when it has none)
  long line = 0;         ///< of the property, or of the block for a new one; 0 in a new block
  std::string property;  ///< as the file names it ("Columns[2].Width" for a collection item's)
  std::string before;    ///< the value as written; empty when the file did not have it
  std::string after;     ///< "" when the property goes
  std::string note;      ///< how the value was reached ("1130 twips at 96 ppi = 75.33 px, rounded to 75")
};

class ChangeLog {
 public:
  /// A log that keeps no record (noting false) still makes every change, the same way: a save
  /// wants the document alone, and noting each of a big form's changes took most of its time.
  explicit ChangeLog(bool noting = true) : noting_(noting) {}

  /// Whether changes are recorded, so that a caller makes a change's note only when it is kept.
  bool noting() const { return noting_; }
  /// Gives the property of list (owner itself, or an item of one of its collections, named by
  /// label) the value and notes it, unless it has that value already.
  void put(PropertyList& list, const Object& owner, std::string_view prop, Value v, std::string note = {},
           std::string label = {});
  void put(Object& o, std::string_view prop, Value v, std::string note = {}) { put(o, o, prop, std::move(v), std::move(note)); }
  void remove(Object& o, std::string_view prop);
  /// Notes a change made otherwise (a block added, removed or renamed).
  void note(const Object& owner, std::string what, std::string before, std::string after);

  /// Every change noted, in the order they were first made.
  std::vector<Change> changes() const;

 private:
  /// key: the block and property the change is of (keyOf).
  void add(const std::string& key, Change c);

  bool noting_ = true;
  std::vector<Change> changes_;
  /// Which of changes_ were taken back (a value changed and changed back again).
  std::vector<bool> dropped_;
  /// The live changes of each block and property, oldest first: a form of 100,000 objects
  /// makes a million changes, too many to look through for each.
  std::unordered_map<std::string, std::vector<size_t>> byKey_;
};

/// "Button1", or the class of a block written without a name.
std::string labelOf(const Object& o);

}  // namespace deskside::lfm
