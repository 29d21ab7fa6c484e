#include "frame/SortableListField.h"

#include <algorithm>
#include <utility>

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
  if (sortingType == 1) insertionSortItems(itemsArray);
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

// ---------------------------------------------------------------- the sorts

namespace {

/// The straight insertion sort over items[lo, hi): an item moves down past every item strictly
/// greater than itself, so equal items never change places.
void insertionSortRun(std::vector<String>& a, std::size_t lo, std::size_t hi) {
  for (std::size_t k = lo + 1; k < hi; ++k)
    for (std::size_t i = k; i > lo && a[i - 1] > a[i]; --i) std::swap(a[i - 1], a[i]);
}

/// Quicksort over a[l..r], the pivot at r. Both scans stop at items equal to the pivot.
void quickSortRange(std::vector<String>& a, long l, long r) {
  while (l < r) {
    if (r - l >= 2) {
      // The median of the first, middle and last item goes to r as the pivot, so a list in
      // order or in reverse splits in halves instead of shedding one item per level.
      const long m = l + (r - l) / 2;
      if (a[m] < a[l]) std::swap(a[m], a[l]);
      if (a[r] < a[l]) std::swap(a[r], a[l]);
      if (a[m] < a[r]) std::swap(a[m], a[r]);
    }
    const String& pivot = a[r];  // stays at r until the exchange after the loop
    long i = l;
    long j = r;
    for (;;) {
      while (a[i] < pivot) ++i;  // the pivot at r stops this scan
      --j;
      while (j > l && a[j] > pivot) --j;  // never below l: the items there are sorted already
      if (i >= j) break;
      std::swap(a[i], a[j]);
      // The item now at i is no greater than the pivot, so the scan goes on behind it; testing
      // it again would leave i standing on a run of equal items and make such a list quadratic.
      ++i;
    }
    std::swap(a[i], a[r]);
    // Recurse into the smaller side and go round again for the larger one: the stack stays
    // within about log2(n) frames whatever the input.
    if (i - l < r - i) {
      quickSortRange(a, l, i - 1);
      l = i + 1;
    } else {
      quickSortRange(a, i + 1, r);
      r = i - 1;
    }
  }
}

}  // namespace

void insertionSortItems(std::vector<String>& a) {
  // Runs of 32 items are insertion-sorted and then merged pairwise, each merge keeping equal
  // items in their order: the result is exactly the straight insertion sort's, without its
  // quadratic time (a reversed list of 100,000 lines would take minutes).
  constexpr std::size_t run = 32;
  const std::size_t n = a.size();
  for (std::size_t lo = 0; lo < n; lo += run) insertionSortRun(a, lo, std::min(lo + run, n));
  for (std::size_t width = run; width < n; width *= 2)
    for (std::size_t lo = 0; lo + width < n; lo += 2 * width) {
      // Two runs already in order need no merge, so a sorted list costs one pass.
      if (!(a[lo + width] < a[lo + width - 1])) continue;
      std::inplace_merge(a.begin() + static_cast<long>(lo), a.begin() + static_cast<long>(lo + width),
                         a.begin() + static_cast<long>(std::min(lo + 2 * width, n)));
    }
}

void quickSortItems(std::vector<String>& a) {
  if (a.size() > 1) quickSortRange(a, 0, static_cast<long>(a.size()) - 1);
}

}  // namespace deskside
