// Cursor scans over tables of growing size: opening a table, scanning all of it, and the
// inspector's pattern of a one-class range followed by a scan of that range.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "desktop/data/DataStore.h"

using namespace deskside;
namespace fs = std::filesystem;

namespace {

/// A table of n records in 100 classes, in a fresh directory removed afterwards.
class ScanTable {
 public:
  // Class numbers repeat every 100 records, so n = 1000 gives each class ten: Class0 holds
  // Property0, Property100 and so on to Property900. mkdtemp writes the real name into tmpl, so
  // that buffer must be writable.
  explicit ScanTable(long n) {
    std::string tmpl = (fs::temp_directory_path() / "ds-bench-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    store.setAlias("WORK", dir_);
    store.createTable(":WORK:SCAN", {{"ClassName", true}, {"PropertyName", true}, {"Readonly 50", false}});
    std::vector<std::vector<std::string>> records;
    for (long i = 0; i < n; ++i)
      records.push_back({"Class" + std::to_string(i % 100), "Property" + std::to_string(i), "B"});
    store.appendRecords(":WORK:SCAN", records);
  }
  ~ScanTable() { fs::remove_all(dir_); }
  DataStore store;

 private:
  fs::path dir_;
};

// home and next both tell whether there is a record to read, so an empty table gives 0.
// DoNotOptimize keeps the field read from being dropped as unused.
long scan(DataStore& store, CursorId c) {
  long n = 0;
  for (bool more = store.home(c); more; more = store.next(c)) {
    benchmark::DoNotOptimize(store.field(c, "PropertyName"));
    ++n;
  }
  return n;
}

// The table is filled and the cursor opened before the loop, so neither is timed. Each pass counts
// as n items.
void BM_ScanWholeTable(benchmark::State& state) {
  ScanTable t(state.range(0));
  CursorId c = t.store.openCursor(":WORK:SCAN", 0);
  for (auto _ : state) benchmark::DoNotOptimize(scan(t.store, c));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RangeThenScan(benchmark::State& state) {
  ScanTable t(state.range(0));
  CursorId c = t.store.openCursor(":WORK:SCAN", 0);
  int k = 0;
  for (auto _ : state) {
    // Both ends name the same class; k moves on one class each pass and starts over after Class99.
    t.store.setRange(c, "Class" + std::to_string(k % 100), "Class" + std::to_string(k % 100));
    benchmark::DoNotOptimize(scan(t.store, c));
    ++k;
  }
}

void BM_OpenCursor(benchmark::State& state) {
  ScanTable t(state.range(0));
  for (auto _ : state) {
    CursorId c = t.store.openCursor(":WORK:SCAN", 0);
    t.store.closeCursor(c);
  }
}

// The time covers the write as well as the open, unlike in BM_OpenCursor.
void BM_OpenCursorAfterWrite(benchmark::State& state) {
  ScanTable t(state.range(0));
  for (auto _ : state) {
    t.store.replaceRecords(":WORK:SCAN", "Class0", {"Property0", "B"});
    CursorId c = t.store.openCursor(":WORK:SCAN", 0);
    t.store.closeCursor(c);
  }
}

}  // namespace

// The sizes are 100, 1000, 10000 and 100000, so a class grows from 1 record to 1000.
BENCHMARK(BM_ScanWholeTable)->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(BM_RangeThenScan)->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(BM_OpenCursor)->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(BM_OpenCursorAfterWrite)->RangeMultiplier(10)->Range(100, 100000);
