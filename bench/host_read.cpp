// One host read against the least a read by name can cost: a lookup in a hash table of the
// object's property texts, timed in the same run, side by side in batches. "vs_hash" is the
// ratio of the two. A read of a property the object has, and a trapped read of one its class
// lacks (the failure a tool meets when it tries a property on every object), each against a
// lookup that finds, and one that misses. A write of a point text (as the form-file loader
// makes three on every object) and of a fractional number into a small integer (as a rescaling
// run makes), each against putting the text into the hash table.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>
#include <unordered_map>

#include "desktop/Desktop.h"
#include "frame/Form.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Value.h"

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

/// Writes that change the value every time, as a loader's and a rescaling run's do: two values
/// taken in turn, each against putting its text into the table.
void pairedWrites(benchmark::State& state, const std::string& name, const Value (&values)[2]) {
  ReadDesk d;
  const std::string texts[2] = {valueText(values[0]), valueText(values[1])};
  int host = 0, floor = 0;
  paired(
      state,
      [&] {
        const Value& v = values[host ^= 1];
        if (const auto* t = std::get_if<std::string>(&v)) d.field.setProperty(name, *t);
        else d.field.set(name, v);
      },
      [&] {
        auto it = d.texts.find(name);
        if (it != d.texts.end()) it->second = texts[floor ^= 1];
        benchmark::DoNotOptimize(it);
      });
}

void BM_HostWrite(benchmark::State& state) {
  pairedWrites(state, "Position", {Value{std::string("(1965,585)")}, Value{std::string("(1966,586)")}});
}
BENCHMARK(BM_HostWrite);

void BM_HostNumberWrite(benchmark::State& state) {
  pairedWrites(state, "Font.Size", {Value{11.71875}, Value{7.8125}});
}
BENCHMARK(BM_HostNumberWrite);

}  // namespace
