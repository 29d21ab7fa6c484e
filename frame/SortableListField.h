// SortableListField: a list field of a tool window with the operations the window's other
// objects use to fill, search, trim and sort it, and the click that moves an item to a partner
// list.
//
// The field holds plain strings: items may repeat and may be empty, nothing is de-duplicated,
// and one item at a time is highlighted. Everything goes through the host's list object (its
// count, highlight and highlighted value), so the component works in any host. Positions count
// from 1 and are LongInt throughout: a list may hold more lines than a SmallInt counts.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/Event.h"
#include "frame/HostArray.h"
#include "frame/UIObject.h"

namespace deskside {

class SortableListField {
 public:
  /// The field's own open event: runs the host's default opening, then binds the field and
  /// takes uiList from its first child (`self.first`). Raises when the field holds no list.
  void open(Event& e);
  /// Binds a field that is open already.
  void attach(const UIObject& field);

  /// The field itself and its list object.
  UIObject self;
  UIObject uiList;

  /// Appends newItem as the last item and leaves it highlighted. A string that was never given
  /// a value (nullopt) adds nothing; an empty string is an item like any other.
  void addLast(const std::optional<String>& newItem) const;
  /// The lowest position holding an item equal to value, 0 when none. The highlight is where it
  /// was before the call.
  LongInt contains(const String& value) const;
  /// Removes every item; nothing is highlighted afterwards.
  void empty() const;
  /// Removes the highlighted item; the items behind it move up one place. Nothing happens on an
  /// empty list or with nothing highlighted. The highlight stays at the same position, or goes
  /// to the new last item when the last one was removed.
  void removeSelected() const;
  /// Writes newItem over the highlighted item and returns true; false, changing nothing, when
  /// newItem was never given a value, the list is empty or nothing is highlighted.
  bool replaceSelected(const std::optional<String>& newItem) const;
  LongInt size() const;
  /// Sorts the items in ascending order of the host's string comparison: sortingType 1 is the
  /// stable insertion sort (equal items keep their order), any other value the quicksort (equal
  /// items may change places). Afterwards line 1 is highlighted when there is one; the field's
  /// value is not changed.
  void sortList(SmallInt sortingType) const;

  /// Click-to-move, for the field's mouseClick: appends the item the developer just clicked to
  /// the end of receiver (sorting receiver with sortList(1) when sortReceiver), removes it
  /// here and highlights line 1. Moves nothing when no item is highlighted or when the field's
  /// value is not the highlighted item (a click beside the items, after an earlier move).
  void moveClickedTo(const SortableListField& receiver, bool sortReceiver) const;

  /// Every item in order, read in one pass; the highlight is left where it was.
  std::vector<String> items() const;
  /// Writes items at positions from first on (first at most size() + 1), then cuts the list
  /// to first - 1 + items.size() lines.
  void writeItems(const std::vector<String>& items, LongInt first = 1) const;

  /// The highlighted item's text ("" when nothing is highlighted), and writing it: over the
  /// highlighted item, or as a new last item when the highlight stands behind the last.
  String highlighted() const;
  void setHighlighted(const String& text) const;
};

}  // namespace deskside
