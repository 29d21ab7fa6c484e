// Undo of a whole Shrinkle run, one step however many objects it touched, on forms of growing
// size: the time per object should stay the same from 1,000 to 100,000 objects, and the
// history should keep a run in proportion to the values it changed.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "desktop/Desktop.h"
#include "downscale/Shrinkle.h"

using namespace deskside;

namespace {

/// A design form of n objects: fields, texts and lines in turn, each with a place, a size and a
/// font or a thickness for the run to rescale.
Desktop& rescaledForm(Desktop& desk, long n) {
  desk.openDocument("form", "Big");
  static const char* const classes[] = {"Field", "Text", "Line"};
  for (long i = 0; i < n; ++i) {
    const std::string cls = classes[i % 3];
    const std::string at = "(" + std::to_string(100 + i % 97 * 30) + "," + std::to_string(100 + i % 89 * 40) + ")";
    desk.addObject("Big", cls, "", "",
                   {{"Position", at}, {"Size", "(1440,300)"}, {cls == "Line" ? "Thickness" : "Font.Size", "12"}});
  }
  desk.endGesture();
  desk.openTool("SHRINKLE", makeShrinkle());
  desk.wait(500);
  return desk;
}

/// The heap in use, with the large blocks the allocator maps on their own (a long step's list).
long heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return long(m.uordblks + m.hblkhd);
}

void BM_UndoShrinkleRun(benchmark::State& state) {
  Desktop desk(DesktopOptions{});
  rescaledForm(desk, state.range(0));
  const WindowHistory& h = desk.window("Big").history;
  const std::size_t valuesBefore = h.edits(), bytesBefore = h.bytes();
  const long heapBefore = heapInUse();
  desk.press("SHRINKLE", "Change Resolution");
  desk.endGesture();
  const double changed = double(h.edits() - valuesBefore);
  state.counters["values"] = changed;
  state.counters["hist_bytes_per_value"] = double(h.bytes() - bytesBefore) / changed;
  state.counters["heap_bytes_per_value"] = double(heapInUse() - heapBefore) / changed;
  for (auto _ : state) {
    desk.undo("Big");
    state.PauseTiming();
    desk.redo("Big");
    state.ResumeTiming();
  }
  const long objects = long(desk.window("Big").objects.size());
  state.SetComplexityN(objects);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_UndoShrinkleRun)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
