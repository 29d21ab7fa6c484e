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
//
// Lazarus form files (BM_SaveNewLfmFile, BM_LoadAndSaveLfmFile) grow in proportion too: a
// name check and a block lookup that each read the whole document once made 100,000 objects
// take 201 s to convert and 47 s to rescale (4.6 s and 5.8 s since, as whole commands).
//
// Loading and saving each stand beside a floor measured in the same run: a load against the
// same file read by the same JSON parser with nothing made of it ("vs_parse"), a save against
// writing the same bytes, made already, the same atomic way ("vs_write"). Both go one object at
// a time (no tree of the document, no copy of its text). A load costs about five times its
// parse: the parse alone is one pass of the quick reader, and what a load adds is making the
// objects and checking and storing their values. A save of a big form is written across cores,
// and costs one and a half to one and three quarters of its write, from 1,000 to 100,000 objects.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>

#include "desktop/Desktop.h"
#include "desktop/windows/AtomicFile.h"
#include "desktop/windows/FormFile.h"
#include "desktop/windows/JsonTree.h"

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

/// Seconds per call of f, over enough calls to take about a fifth of a second.
template <class F>
double secondsPer(F&& f) {
  long calls = 0;
  const auto start = std::chrono::steady_clock::now();
  double spent = 0;
  do {
    f();
    ++calls;
    spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (spent < 0.2);
  return spent / double(calls);
}

/// Takes a document's events and keeps nothing.
struct Ignore : json::Handler {
  void value(json::Node&&) override {}
  void open(json::Node::Kind, long) override {}
  void key(std::string&&, long) override {}
  void close() override {}
};

/// The least a load must do: the file read and parsed by the same reader, nothing made of it.
double parseSeconds(const fs::path& file) {
  return secondsPer([&] {
    const int fd = ::open(file.c_str(), O_RDONLY);
    json::Source source(fd, fs::file_size(file));
    Ignore ignore;
    json::read(source, ignore, 200);
    ::close(fd);
  });
}

/// "vs_parse" is the load's time over the parse's alone.
void BM_LoadFormFile(benchmark::State& state) {
  const long n = state.range(0);
  Desktop& desk = fixture().desk();
  const fs::path& file = fixture().file(n);
  const double floor = parseSeconds(file);
  double spent = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    WinId id = loadFormFile(desk, file);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    desk.closeWindow(id);
    state.ResumeTiming();
  }
  state.counters["vs_parse"] = spent / double(state.iterations()) / floor;
  state.SetComplexityN(n);
}

/// "vs_write" is the save's time over writing the same bytes, made already, the same way; the
/// two take turns, since a file's trip to the disk varies more than the work before it.
void BM_SaveFormFile(benchmark::State& state) {
  const long n = state.range(0);
  Desktop& desk = fixture().desk();
  const fs::path& file = fixture().file(n);
  const WinId id = loadFormFile(desk, file);
  const fs::path out = file.parent_path() / "saved.form.json";
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  double saving = 0, writing = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // Forced: the plain write between two saves replaces the file the last save wrote.
    saveFormFile(desk, id, out, /*force=*/true);
    saving += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    AtomicFile f(out);
    f.write(text);
    f.commit();
    writing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  desk.closeWindow(id);
  state.counters["vs_write"] = saving / writing;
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

/// A Lazarus form file of the same form, written once from the JSON one (every block new).
fs::path lfmFile(long n) {
  Desktop& desk = fixture().desk();
  const fs::path& json = fixture().file(n);
  fs::path f = json.parent_path() / ("Scale" + std::to_string(n) + ".lfm");
  if (!fs::exists(f)) {
    const WinId id = loadFormFile(desk, json);
    saveFormFile(desk, id, f);
    desk.closeWindow(id);
  }
  return f;
}

/// Writing a form as a Lazarus form file it did not come from: every block made, each given a
/// name no other block has.
void BM_SaveNewLfmFile(benchmark::State& state) {
  const long n = state.range(0);
  Desktop& desk = fixture().desk();
  const fs::path& json = fixture().file(n);
  const fs::path out = json.parent_path() / "new.lfm";
  for (auto _ : state) {
    state.PauseTiming();
    const WinId id = loadFormFile(desk, json);
    state.ResumeTiming();
    saveFormFile(desk, id, out);
    state.PauseTiming();
    desk.closeWindow(id);
    fs::remove(out);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

/// Loading a Lazarus form file and writing it back: each block found again where it was.
void BM_LoadAndSaveLfmFile(benchmark::State& state) {
  const long n = state.range(0);
  Desktop& desk = fixture().desk();
  const fs::path file = lfmFile(n);
  const fs::path out = file.parent_path() / "saved.lfm";
  for (auto _ : state) {
    const WinId id = loadFormFile(desk, file);
    saveFormFile(desk, id, out);
    state.PauseTiming();
    desk.closeWindow(id);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

BENCHMARK(BM_LoadFormFile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFormFile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumObjectNames)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNewLfmFile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveLfmFile)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deskside
