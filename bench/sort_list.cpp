// SortableListField's sorts at growing sizes: the two sorts over the items alone, on lists in
// order, in reverse, shuffled and all equal; and sortList on a list field of a tool window,
// which adds reading every line and writing it back through the host.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "desktop/Desktop.h"
#include "frame/SortableListField.h"

using namespace deskside;

namespace {

enum Order : long { inOrder, reversed, shuffled, allEqual };

std::vector<String> items(long n, long order) {
  std::vector<String> v;
  v.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) {
    char buf[24];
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

BENCHMARK_TEMPLATE(BM_SortItems, insertionSortItems)
    ->ArgsProduct({{1000, 10000, 100000}, {inOrder, reversed, shuffled, allEqual}});
BENCHMARK_TEMPLATE(BM_SortItems, quickSortItems)
    ->ArgsProduct({{1000, 10000, 100000}, {inOrder, reversed, shuffled, allEqual}});
BENCHMARK(BM_SortListField)->ArgsProduct({{1000, 10000, 100000}, {1, 2}});
