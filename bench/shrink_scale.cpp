// Shrinkle's rescaling run on forms of growing size, pressed from its window as a developer
// would: the time per object should stay the same from 1,000 to 100,000 objects.
//
// Every field uses a fixed font, so each run replaces a font (and clears the selection) once
// per group of objects: the worst case for the font step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desktop/Desktop.h"
#include "downscale/Shrinkle.h"

using namespace deskside;

namespace {

/// A design form of about n objects in groups of four: a box holding a field and a text, and a
/// line beside it; every fiftieth group also has a table frame with a field in its record.
class BigForm {
 public:
  explicit BigForm(long n) : desk(DesktopOptions{}) {
    desk.openDocument("form", "Big");
    Window& w = desk.window("Big");
    for (long i = 0; i < n / 4; ++i) {
      const ObjId box = desk.addObject("Big", "Box", "", "", {{"Position", "(1000,1000)"}, {"Size", "(3000,1500)"}});
      const std::string boxName = desk.fullName(w, w.objects.at(box));
      fields.push_back(desk.addObject("Big", "Field", "", boxName, {{"Position", "(100,100)"}, {"Font.Size", "10"}}));
      desk.addObject("Big", "Text", "", boxName, {{"Position", "(100,700)"}, {"Font.Size", "12"}});
      desk.addObject("Big", "Line", "", "", {{"Position", "(0,2600)"}, {"Size", "(5000,0)"}});
      if (i % 50 == 0) {
        const ObjId tf = desk.addObject("Big", "TableFrame", "", "", {{"Position", "(500,3000)"}});
        const std::string record = desk.getPropertyAsString(w.id, tf, "First");
        desk.addObject("Big", "Field", "", record, {{"Position", "(1440,30)"}});
      }
    }
    desk.openTool("SHRINKLE", makeShrinkle());
    desk.wait(500);
  }
  /// Puts the fixed font back on every field, as it was before the first run.
  void fixedFonts() {
    const WinId w = desk.window("Big").id;
    for (ObjId f : fields) desk.setProperty(w, f, "Font.Typeface", "MS Sans Serif");
  }
  long objects() { return long(desk.window("Big").objects.size()); }

  Desktop desk;
  std::vector<ObjId> fields;
};

void BM_ShrinkleRun(benchmark::State& state) {
  BigForm form(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    form.fixedFonts();
    state.ResumeTiming();
    form.desk.press("SHRINKLE", "Change Resolution");
  }
  state.SetComplexityN(form.objects());
  state.SetItemsProcessed(state.iterations() * form.objects());
}
BENCHMARK(BM_ShrinkleRun)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

// The developer selected everything first: the first font replaced clears the whole selection.
void BM_ShrinkleRunAllSelected(benchmark::State& state) {
  BigForm form(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    form.fixedFonts();
    form.desk.selectAll("Big");
    state.ResumeTiming();
    form.desk.press("SHRINKLE", "Change Resolution");
  }
  state.SetComplexityN(form.objects());
  state.SetItemsProcessed(state.iterations() * form.objects());
}
BENCHMARK(BM_ShrinkleRunAllSelected)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// What a run starts with: the full names of every object, containers first.
void BM_EnumObjectNames(benchmark::State& state) {
  BigForm form(state.range(0));
  const WinId big = form.desk.window("Big").id;
  for (auto _ : state) benchmark::DoNotOptimize(form.desk.objectNames(big));
  state.SetComplexityN(form.objects());
  state.SetItemsProcessed(state.iterations() * form.objects());
}
BENCHMARK(BM_EnumObjectNames)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
