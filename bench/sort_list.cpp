// SortableListField's sorts at growing sizes: the two sorts over the items alone, on lists in
// order, in reverse, shuffled and all equal; the stable sort against std::stable_sort on the
// same lists, paired round by round; and sortList on a list field of a tool window, which adds
// reading every line and writing it back through the host.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "desktop/Desktop.h"
#include "frame/ListSorts.h"
#include "frame/SortableListField.h"

using namespace deskside;

namespace {

enum Order : long { inOrder, reversed, shuffled, allEqual };

std::vector<String> items(long n, long order) {
  std::vector<String> v;
  v.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Field %07ld", order == allEqual ? 0 : i);
    v.push_back(buf);
  }
  if (order == reversed) std::reverse(v.begin(), v.end());
  if (order == shuffled) std::shuffle(v.begin(), v.end(), std::mt19937(42));
  return v;
}

template <void (*Sort)(std::vector<String>&)>
void BM_SortItems(benchmark::State& state) {
  const std::vector<String> input = items(state.range(0), state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<String> v = input;
    state.ResumeTiming();
    Sort(v);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

double secondsOf(void (*sort)(std::vector<String>&), const std::vector<String>& input) {
  std::vector<String> v = input;
  const auto start = std::chrono::steady_clock::now();
  sort(v);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(v.data());
  return s;
}

void stdStableSort(std::vector<String>& v) { std::stable_sort(v.begin(), v.end()); }

/// sortList(1)'s sort and std::stable_sort, one after the other on fresh copies of the same
/// list in every round. The time is the stable sort's; vs_std_stable_sort is its total over
/// std::stable_sort's.
void BM_StableSortVsStd(benchmark::State& state) {
  const std::vector<String> input = items(state.range(0), state.range(1));
  double ours = 0, floor = 0;
  for (auto _ : state) {
    const double s = secondsOf(stableSortItems, input);
    ours += s;
    floor += secondsOf(stdStableSort, input);
    state.SetIterationTime(s);
  }
  state.counters["vs_std_stable_sort"] = floor > 0 ? ours / floor : 0;
  static const char* const orders[] = {"in order", "reversed", "shuffled", "all equal"};
  state.SetLabel(orders[state.range(1)]);
}

/// A tool window with one list field, "names".
class OneList : public Tool {
 public:
  SortableListField names;
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Sort";
    LayoutObject f = LayoutObject::placed("Field", "names", "", 0, 0, 2000, 2000);
    f.kind = FieldKind::list;
    w.layout.objects.push_back(f);
    w.on("names", EventKind::open, [this](Event& e) { names.open(e); });
    return w;
  }
};

void BM_SortListField(benchmark::State& state) {
  Desktop desk(DesktopOptions{});
  auto tool = std::make_unique<OneList>();
  SortableListField& list = tool->names;
  desk.openTool("SORT", std::move(tool));
  Window& w = desk.window("Sort");
  Object* lines = desk.listOf(w, desk.object(w, "names"));
  const std::vector<String> input = items(state.range(0), shuffled);
  const SmallInt type = static_cast<SmallInt>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    lines->items = input;
    state.ResumeTiming();
    list.sortList(type);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK_TEMPLATE(BM_SortItems, stableSortItems)
    ->ArgsProduct({{1000, 10000, 100000}, {inOrder, reversed, shuffled, allEqual}});
BENCHMARK_TEMPLATE(BM_SortItems, quickSortItems)
    ->ArgsProduct({{1000, 10000, 100000}, {inOrder, reversed, shuffled, allEqual}});
BENCHMARK(BM_StableSortVsStd)
    ->ArgsProduct({{100000}, {inOrder, reversed, shuffled, allEqual}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortListField)->ArgsProduct({{1000, 10000, 100000}, {1, 2}});
