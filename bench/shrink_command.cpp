// `deskside shrink` as a whole process against its floor, the least a rescale must do: a
// Python script (bench/shrink_floor.py) that loads the same form file, multiplies every
// position and size and writes it back. Both run on the form files bench/big_form.py writes,
// of 10,000 and 100,000 objects, in pairs (the program, then the script), so that a pair sees
// the same machine; each repetition is one pair and the medians are what to quote:
//
//   ratio          the program's wall time over the script's, pair by pair
//   B_per_object   the program's peak resident memory over the number of objects
//   floor_s, floor_B_per_object   the same of the script
//
// Run from the build directory: bench/bench_shrink_command (docs/shrink.md quotes it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kBenchDir = DESKSIDE_BENCH_DIR;

/// What one run of a command took.
struct Run {
  double seconds = 0;
  double peakBytes = 0;
  bool ok = false;
};

/// Runs argv with its output thrown away and waits for it.
Run run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run r;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return r;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakBytes = double(usage.ru_maxrss) * 1024;  // kilobytes on Linux
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

/// A fresh directory for the files, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("deskside-bench-shrink-" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  /// The form file of n objects, written by bench/big_form.py the first time it is asked for.
  fs::path form(long n) {
    const fs::path f = dir_ / ("big" + std::to_string(n) + ".form.json");
    if (!fs::exists(f)) run({"python3", (kBenchDir / "big_form.py").string(), std::to_string(n), f.string()});
    return f;
  }
  fs::path out(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void BM_ShrinkAgainstFloor(benchmark::State& state) {
  const long n = state.range(0);
  const fs::path form = scratch().form(n);
  if (!fs::exists(form)) return state.SkipWithError("bench/big_form.py did not write the form file");
  const std::string factor = "0.78125";
  const std::vector<std::string> program{DESKSIDE_BIN, "shrink", form.string(), "--factor", factor,
                                         "-o", scratch().out("deskside.form.json").string()};
  const std::vector<std::string> floor{"python3", (kBenchDir / "shrink_floor.py").string(), form.string(), factor,
                                       scratch().out("floor.form.json").string()};
  for (auto _ : state) {
    const Run a = run(program);
    const Run b = run(floor);
    if (!a.ok || !b.ok) return state.SkipWithError(a.ok ? "the floor script failed" : "deskside shrink failed");
    state.SetIterationTime(a.seconds);
    state.counters["ratio"] = a.seconds / b.seconds;
    state.counters["floor_s"] = b.seconds;
    state.counters["B_per_object"] = a.peakBytes / double(n);
    state.counters["floor_B_per_object"] = b.peakBytes / double(n);
  }
}

// One pair a repetition; the first pair of each size also warms the page cache and Python.
BENCHMARK(BM_ShrinkAgainstFloor)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kSecond);

}  // namespace
