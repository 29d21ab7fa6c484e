#include "frame/SortableListField.h"

#include <algorithm>

#include "frame/ListSorts.h"

namespace deskside {

namespace {
// The highlighted line, through the list object's own property: cheaper for the host than the
// general "Value", which it looks up in the class's table first.
constexpr const char* kLineValue = "list.value";
}  // namespace

String SortableListField::highlighted() const { return uiList.getPropertyAsString(kLineValue); }

void SortableListField::setHighlighted(const String& text) const { uiList.set(kLineValue, Value{text}); }

void SortableListField::open(Event& e) {
  e.doDefault();
  attach(e.target());
}

void SortableListField::attach(const UIObject& field) {
  self = field;
  uiList = field.first();
}

void SortableListField::addLast(const std::optional<String>& newItem) const {
  if (!newItem) return;
  uiList.setSelection(uiList.count() + 1);
  setHighlighted(*newItem);
}

LongInt SortableListField::contains(const String& value) const {
  const LongInt highlight = uiList.selection();
  const LongInt n = uiList.count();
  LongInt found = 0;
  for (LongInt i = 1; i <= n && found == 0; ++i) {
    uiList.setSelection(i);
    if (highlighted() == value) found = i;
  }
  uiList.setSelection(highlight);
  return found;
}

void SortableListField::empty() const {
  uiList.setCount(0);
  // An empty list highlights nothing, whatever line was highlighted before.
  if (uiList.selection() != 0) uiList.setSelection(0);
}

void SortableListField::removeSelected() const {
  const LongInt n = uiList.count();
  const LongInt p = uiList.selection();
  if (n <= 0 || p < 1 || p > n) return;
  // Only the items behind p move; they are read once and written one place up.
  std::vector<String> behind;
  behind.reserve(static_cast<std::size_t>(n - p));
  for (LongInt i = p + 1; i <= n; ++i) {
    uiList.setSelection(i);
    behind.push_back(highlighted());
  }
  writeItems(behind, p);
  const LongInt left = n - 1;
  uiList.setSelection(std::min(p, left));
}

bool SortableListField::replaceSelected(const std::optional<String>& newItem) const {
  if (!newItem) return false;
  const LongInt n = uiList.count();
  const LongInt p = uiList.selection();
  if (n <= 0 || p < 1 || p > n) return false;
  setHighlighted(*newItem);
  return true;
}

LongInt SortableListField::size() const { return uiList.count(); }

std::vector<String> SortableListField::items() const {
  const LongInt highlight = uiList.selection();
  const LongInt n = uiList.count();
  std::vector<String> out;
  out.reserve(static_cast<std::size_t>(std::max<LongInt>(n, 0)));
  for (LongInt i = 1; i <= n; ++i) {
    uiList.setSelection(i);
    out.push_back(highlighted());
  }
  uiList.setSelection(highlight);
  return out;
}

void SortableListField::writeItems(const std::vector<String>& items, LongInt first) const {
  const LongInt end = first - 1 + static_cast<LongInt>(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    uiList.setSelection(first + static_cast<LongInt>(k));
    setHighlighted(items[k]);
  }
  if (uiList.count() > end) uiList.setCount(end);
}

void SortableListField::sortList(SmallInt sortingType) const {
  std::vector<String> itemsArray = items();
  if (sortingType == 1) stableSortItems(itemsArray);
  else quickSortItems(itemsArray);
  writeItems(itemsArray);
  if (!itemsArray.empty()) uiList.setSelection(1);
}

void SortableListField::moveClickedTo(const SortableListField& receiver, bool sortReceiver) const {
  const LongInt n = uiList.count();
  const LongInt p = uiList.selection();
  if (n <= 0 || p < 1 || p > n) return;
  // The item appended is the field's value and the item removed the highlighted one; after a
  // click on an item they are the same. When they differ (the value is what an earlier click
  // moved away) moving would copy one item and lose another, so nothing moves.
  const String clicked = self.value();
  if (highlighted() != clicked) return;
  receiver.addLast(clicked);
  if (sortReceiver) receiver.sortList(1);
  removeSelected();
  uiList.setSelection(n > 1 ? 1 : 0);
}

}  // namespace deskside
