// How the desktop grows with the size of a form: loading a form file, selecting every object
// and enumerating the objects' names should each cost time in proportion to the number of
// objects (Complexity reports the fit; the counts go from a thousand to a hundred thousand).
//
// Time per object, RelWithDebInfo, the least of five runs (before: a4af47e, where a window kept
// its objects in a map by id and every object a copy of its class's forty defaults; after:
// objects keep only the values set on them, found by id in a slot table, walked once each):
//
//                            1,000     10,000    100,000 objects
//   LoadFormFile     before  6.8 us    8.7 us    7.0 us
//                    after   4.6 us    4.6 us    5.0 us
//   SelectAll        before  39 ns     197 ns    639 ns
//                    after   11 ns     13 ns     43 ns
//   EnumObjectNames  before  265 ns    589 ns    1002 ns
//                    after   100 ns    101 ns    188 ns
//
// What growth is left is memory, not work: at 100,000 the objects no longer fit in the cache,
// and merely reading each object once in id order costs about 4 ns at 1,000 and 16 ns at 100,000.
// Peak RSS of `deskside shrink --factor 0.78125` on a form of 100,000 objects written by
// bench/big_form.py: 717 MB before, 351 MB after.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "desktop/Desktop.h"
#include "desktop/windows/FormFile.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;

/// A form of about n objects shaped like a real one: boxes of labelled fields, and table
/// frames with fields in their records, every object with a place and a size.
void buildForm(Desktop& desk, const std::string& title, long n) {
  WinId id = desk.openDocument("form", title);
  Window& w = desk.window(id);
  const ObjId page = w.objects.at(w.formObj).children.front();
  auto place = [&](ObjId o, long i) {
    desk.setProperty(id, o, "Position", "(" + std::to_string(120 * (i % 80)) + "," + std::to_string(60 * (i / 80)) + ")");
    desk.setProperty(id, o, "Size", "(1440,300)");
  };
  long made = 2;
  for (long g = 0; made < n; ++g) {
    if (g % 10 == 9) {
      ObjId tf = desk.newObject(w, "TableFrame", "", page);
      ObjId rec = w.objects.at(tf).children.front();
      place(tf, made);
      made += 2;
      for (int f = 0; f < 4 && made < n; ++f, ++made) place(desk.newObject(w, "Field", "", rec), made);
    } else {
      ObjId box = desk.newObject(w, "Box", "", page);
      place(box, made++);
      for (int f = 0; f < 4 && made < n; ++f) {
        place(desk.newObject(w, "Text", "", box), made++);
        if (made < n) place(desk.newObject(w, "Field", "", box), made++);
      }
    }
  }
}

class Fixture {
 public:
  Fixture() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("deskside-bench-" + std::to_string(rd()));
    fs::create_directories(dir_);
    desk_ = std::make_unique<Desktop>(DesktopOptions{});
  }
  ~Fixture() {
    desk_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Desktop& desk() { return *desk_; }
  /// The form file of n objects, written once.
  const fs::path& file(long n) {
    auto it = files_.find(n);
    if (it != files_.end()) return it->second;
    const std::string title = "Scale" + std::to_string(n);
    buildForm(*desk_, title, n);
    fs::path f = dir_ / (title + ".form.json");
    saveFormFile(*desk_, desk_->window(title).id, f);
    desk_->close(title);
    return files_[n] = f;
  }

 private:
  fs::path dir_;
  std::unique_ptr<Desktop> desk_;
  std::map<long, fs::path> files_;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_LoadFormFile(benchmark::State& state) {
  const long n = state.range(0);
  Desktop& desk = fixture().desk();
  const fs::path& file = fixture().file(n);
  for (auto _ : state) {
    WinId id = loadFormFile(desk, file);
    state.PauseTiming();
    desk.closeWindow(id);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

void BM_SelectAll(benchmark::State& state) {
  const long n = state.range(0);
  Desktop& desk = fixture().desk();
  WinId id = loadFormFile(desk, fixture().file(n));
  const std::string title = desk.window(id).title;
  for (auto _ : state) {
    desk.selectAll(title);
    benchmark::DoNotOptimize(desk.window(id).selection.data());
  }
  desk.closeWindow(id);
  state.SetComplexityN(n);
}

void BM_EnumObjectNames(benchmark::State& state) {
  const long n = state.range(0);
  Desktop& desk = fixture().desk();
  WinId id = loadFormFile(desk, fixture().file(n));
  for (auto _ : state) {
    auto names = desk.objectNames(id);
    benchmark::DoNotOptimize(names.data());
  }
  desk.closeWindow(id);
  state.SetComplexityN(n);
}

BENCHMARK(BM_LoadFormFile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumObjectNames)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deskside
