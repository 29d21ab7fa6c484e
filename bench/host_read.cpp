// One host read against the least a read by name can cost: a lookup in a hash table of the
// object's property texts, timed in the same run, side by side in batches. "vs_hash" is the
// ratio of the two. A read of a property the object has, and a trapped read of one its class
// lacks (the failure a tool meets when it tries a property on every object), each against a
// lookup that finds, and one that misses.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <unordered_map>

#include "desktop/Desktop.h"
#include "frame/Form.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"

using namespace deskside;

namespace {

/// CPU seconds of this thread: the machine may be busy with other work.
double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Runs each of the two bodies `batch` times per iteration, alternately, and reports the
/// nanoseconds per call of each and their ratio.
template <class Host, class Floor>
void paired(benchmark::State& state, Host host, Floor floor) {
  constexpr int batch = 1000;
  double hostSeconds = 0, floorSeconds = 0;
  long calls = 0;
  for (auto _ : state) {
    double t0 = cpuNow();
    for (int i = 0; i < batch; ++i) host();
    double t1 = cpuNow();
    for (int i = 0; i < batch; ++i) floor();
    double t2 = cpuNow();
    hostSeconds += t1 - t0;
    floorSeconds += t2 - t1;
    calls += batch;
  }
  state.counters["host_ns"] = hostSeconds / double(calls) * 1e9;
  state.counters["hash_ns"] = floorSeconds / double(calls) * 1e9;
  state.counters["vs_hash"] = floorSeconds > 0 ? hostSeconds / floorSeconds : 0;
}

/// A design form with one field that has a place of its own, and the same field's property
/// texts in a hash table.
struct ReadDesk {
  Desktop desk{DesktopOptions{}};
  UIObject field;
  std::unordered_map<std::string, std::string> texts;
  ReadDesk() {
    desk.openDocument("form", "Orders");
    desk.addObject("Orders", "Field", "#Field3", "", {{"Position", "(1965,585)"}});
    Form f;
    f.attach("Orders");
    field = f("#Field3");
    for (const PropDef& p : desk.model().cls("Field")->props) texts[p.name] = "(1965,585)";
  }
};

void BM_HostRead(benchmark::State& state) {
  ReadDesk d;
  const std::string name = "Position";
  paired(
      state, [&] { benchmark::DoNotOptimize(d.field.getPropertyAsString(name)); },
      [&] {
        auto it = d.texts.find(name);
        benchmark::DoNotOptimize(it == d.texts.end() ? std::string() : it->second);
      });
}
BENCHMARK(BM_HostRead);

void BM_MissingPropertyRead(benchmark::State& state) {
  ReadDesk d;
  const std::string name = "Thickness";  // a line's, not a field's
  paired(
      state,
      [&] {
        try {
          benchmark::DoNotOptimize(d.field.getPropertyAsString(name));
        } catch (const HostError&) {
          errorPop();
        }
      },
      [&] {
        auto it = d.texts.find(name);
        benchmark::DoNotOptimize(it == d.texts.end() ? std::string() : it->second);
      });
}
BENCHMARK(BM_MissingPropertyRead);

}  // namespace
