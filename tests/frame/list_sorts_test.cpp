// The two sorts of a sortable list over the items alone: both give the ascending order by
// character code, and the stable sort gives exactly what the straight insertion sort gives, on
// every shape of list its runs and merges treat differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "frame/ListSorts.h"

namespace deskside {
namespace {

using Items = std::vector<String>;

/// The straight insertion sort, item by item: the reference the stable sort must match.
Items insertionSorted(Items a) {
  for (std::size_t k = 1; k < a.size(); ++k)
    for (std::size_t i = k; i > 0 && a[i - 1] > a[i]; --i) std::swap(a[i - 1], a[i]);
  return a;
}

/// Lists of n items drawn from a few texts, so that equal items are many, in the shapes the
/// sort handles apart: random, in order, in reverse, in order but for a last item added (what
/// a click that moves an item back does), falling and rising stretches in turn, and all equal.
std::vector<Items> shapes(std::size_t n, std::mt19937& rng) {
  static const Items texts{"", "a", "A", "ab", "b", "B", "Name 1", "Name 10", "Name 2", "_"};
  Items random(n);
  for (String& s : random) s = texts[rng() % texts.size()];
  Items ordered = random;
  std::sort(ordered.begin(), ordered.end());
  Items reversed(ordered.rbegin(), ordered.rend());
  Items appended = ordered;
  if (!appended.empty()) appended.back() = "Name 0";
  Items zigzag = random;
  for (std::size_t lo = 0; lo < n; lo += 13) {
    auto end = zigzag.begin() + long(std::min(lo + 13, n));
    std::sort(zigzag.begin() + long(lo), end);
    if ((lo / 13) % 2) std::reverse(zigzag.begin() + long(lo), end);
  }
  return {random, ordered, reversed, appended, zigzag, Items(n, "same")};
}

TEST(ListSorts, StableSortMatchesTheStraightInsertionSortOnEveryShape) {
  std::mt19937 rng(7);
  for (std::size_t n : {0, 1, 2, 3, 7, 8, 9, 16, 17, 31, 64, 100, 257, 1000, 3001}) {
    for (const Items& in : shapes(n, rng)) {
      Items sorted = in;
      stableSortItems(sorted);
      ASSERT_EQ(sorted, insertionSorted(in)) << n << " items: " << ::testing::PrintToString(in);
    }
  }
}

TEST(ListSorts, QuicksortGivesTheAscendingOrderOnEveryShape) {
  std::mt19937 rng(11);
  for (std::size_t n : {0, 1, 2, 3, 9, 100, 1000}) {
    for (const Items& in : shapes(n, rng)) {
      Items sorted = in;
      quickSortItems(sorted);
      ASSERT_EQ(sorted, insertionSorted(in)) << n << " items: " << ::testing::PrintToString(in);
    }
  }
}

}  // namespace
}  // namespace deskside
