// The stable sort is a merge of natural runs: it finds the stretches that are in order (or in
// strictly falling order, turned round), makes every run at least kMinRun long by straight
// insertion, and merges neighbouring runs pairwise, from the list into a second one and back,
// until one run is left. Every step keeps equal items in their order, so the result is the
// straight insertion sort's; a shuffled list takes about as long as std::stable_sort, and a
// list in order or in reverse one pass.
#include "frame/ListSorts.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace deskside {

namespace {

using Items = std::vector<String>;

/// The host's order of texts.
bool before(const String& a, const String& b) { return a < b; }

constexpr std::size_t kMinRun = 8;

/// Straight insertion over a[lo, hi), whose part a[lo, from) is in order already: an item
/// moves down past every item strictly greater than itself, never past an equal one.
void insertionSort(Items& a, std::size_t lo, std::size_t from, std::size_t hi) {
  for (std::size_t k = std::max(from, lo + 1); k < hi; ++k) {
    if (!before(a[k], a[k - 1])) continue;
    String item = std::move(a[k]);
    std::size_t i = k;
    do {
      a[i] = std::move(a[i - 1]);
      --i;
    } while (i > lo && before(item, a[i - 1]));
    a[i] = std::move(item);
  }
}

/// The end of the natural run that starts at lo: items in order, equal ones included, or items
/// in strictly falling order, which are turned round (none of them equals another, so no two
/// equal items change places).
std::size_t naturalRun(Items& a, std::size_t lo) {
  const std::size_t n = a.size();
  std::size_t hi = lo + 1;
  if (hi == n) return hi;
  if (before(a[hi], a[lo])) {
    while (hi + 1 < n && before(a[hi + 1], a[hi])) ++hi;
    std::reverse(a.begin() + long(lo), a.begin() + long(++hi));
  } else {
    while (hi + 1 < n && !before(a[hi + 1], a[hi])) ++hi;
    ++hi;
  }
  return hi;
}

/// Merges the runs from[lo, mid) and from[mid, hi) into to[lo, hi), equal items of the first
/// run before those of the second. Two runs in order already are moved over as they are.
void mergeRuns(Items& from, std::size_t lo, std::size_t mid, std::size_t hi, Items& to) {
  const auto at = [&](std::size_t i) { return from.begin() + long(i); };
  if (!before(from[mid], from[mid - 1])) {
    std::move(at(lo), at(hi), to.begin() + long(lo));
    return;
  }
  std::size_t i = lo, j = mid, k = lo;
  while (i < mid && j < hi) to[k++] = before(from[j], from[i]) ? std::move(from[j++]) : std::move(from[i++]);
  std::move(at(i), at(mid), to.begin() + long(k));
  std::move(at(j), at(hi), to.begin() + long(k + (mid - i)));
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

void stableSortItems(Items& a) {
  const std::size_t n = a.size();
  if (n < 2) return;
  std::vector<std::size_t> ends;  // where each run ends, in order
  for (std::size_t lo = 0; lo < n;) {
    std::size_t hi = naturalRun(a, lo);
    if (hi - lo < kMinRun) {
      const std::size_t end = std::min(lo + kMinRun, n);
      insertionSort(a, lo, hi, end);
      hi = end;
    }
    ends.push_back(hi);
    lo = hi;
  }
  if (ends.size() == 1) return;
  // Each round merges pairs of neighbouring runs from one list into the other, a run without a
  // partner moved over as it is; the list holding the last round's result becomes a.
  Items other(n);
  Items* from = &a;
  Items* to = &other;
  while (ends.size() > 1) {
    std::size_t kept = 0, lo = 0;
    for (std::size_t r = 0; r < ends.size(); r += 2) {
      const std::size_t hi = ends[std::min(r + 1, ends.size() - 1)];
      if (r + 1 < ends.size()) mergeRuns(*from, lo, ends[r], hi, *to);
      else std::move(from->begin() + long(lo), from->begin() + long(hi), to->begin() + long(lo));
      ends[kept++] = lo = hi;
    }
    ends.resize(kept);
    std::swap(from, to);
  }
  if (from != &a) a.swap(other);
}

void quickSortItems(std::vector<String>& a) {
  if (a.size() > 1) quickSortRange(a, 0, static_cast<long>(a.size()) - 1);
}

}  // namespace deskside
