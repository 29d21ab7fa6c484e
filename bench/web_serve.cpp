// The web desktop under load: the snapshot the desktop's thread makes after each step (the
// sample forms with every tool open); gestures posted to the server one request each, as
// fast as the client can and at the page's 200 a second, until the desktop has run them all;
// and a gesture on a form of 100,000 objects (bench/big_form.py) until its change is ready for
// the streams, against making the whole snapshot of that desktop.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/setup/Tools.h"
#include "app/web/Gestures.h"
#include "app/web/Snapshot.h"
#include "app/web/WebDesktop.h"
#include "app/web/WebServer.h"

using namespace deskside;
using namespace deskside::web;
namespace fs = std::filesystem;

namespace {

fs::path samples() { return fs::path(DESKSIDE_SOURCE_DIR) / "samples"; }

/// A private copy of the shipped :PROP: tables, removed afterwards.
class PropCopy {
 public:
  PropCopy() {
    std::string tmpl = (fs::temp_directory_path() / "ds-bench-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    fs::create_directories(dir_ / "prop");
    fs::create_directories(dir_ / "work");
    for (auto& e : fs::directory_iterator(DESKSIDE_PROP_DIR))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.')
        fs::copy_file(e.path(), dir_ / "prop" / e.path().filename());
  }
  ~PropCopy() { fs::remove_all(dir_); }
  DesktopOptions options() const {
    DesktopOptions o;
    o.propDir = dir_ / "prop";
    o.workDir = dir_ / "work";
    return o;
  }

 private:
  fs::path dir_;
};

void BM_DesktopSnapshot(benchmark::State& state) {
  PropCopy prop;
  Desktop desk(prop.options());
  AllowedDirs dirs({samples()});
  GestureContext ctx;
  ctx.dirs = &dirs;
  for (const auto& f : dirs.formFiles()) openAllowedForm(desk, f.string(), ctx);
  desk.user().responder = [](const std::string&, const std::string&) { return std::vector<std::string>{}; };
  for (const app::ToolEntry& t : app::tools())
    if (t.deliverable == "INSP1024" || t.deliverable.rfind("INSP", 0) != 0) openToolWindow(desk, t.deliverable);
  desk.select("Orders", {"OrderNo"});
  desk.wait(2000);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string s = desktopJson(desk).dump();
    bytes = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DesktopSnapshot)->Unit(benchmark::kMicrosecond);

/// Posts state.range(0) gestures, one request each, spaced to range(1) a second (0: no
/// pause), and waits until the desktop has carried out every one.
void BM_GesturesThroughServer(benchmark::State& state) {
  PropCopy prop;
  WebDesktopOptions o;
  o.desktop = prop.options();
  o.dirs = {samples()};
  o.files = AllowedDirs(o.dirs).formFiles();
  const long n = state.range(0), rate = state.range(1);
  long behind = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WebDesktop desk(o);
    WebServer server(desk, "00112233445566778899aabbccddeeff");
    int port = server.bind(0);
    desk.start();
    std::thread listener([&] { server.listen(); });
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const httplib::Headers token{{"X-Deskside-Token", "00112233445566778899aabbccddeeff"}};
    while (!client.Get("/favicon.ico", token)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const long before = desk.executed();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) {
      // Alternating selections: each one changes what the page is sent.
      std::string g = R"({"op":"select","title":"Orders","objs":[")" + std::string(i % 2 ? "OrderNo" : "Customer") + "\"]}";
      client.Post("/gesture", token, g, "application/json");
      if (rate > 0) std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 * (i + 1) / rate));
    }
    // How many were still waiting when the last was posted: the desktop keeping up shows as 0-2.
    behind = n - (desk.executed() - before);
    while (desk.executed() - before < n) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.PauseTiming();
    server.stop();
    listener.join();
    desk.stop();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["behind_at_end"] = double(behind);
}
BENCHMARK(BM_GesturesThroughServer)->Args({200, 0})->Args({200, 200})->Unit(benchmark::kMillisecond)->UseRealTime();

/// A form file of n objects written by bench/big_form.py into a directory of its own.
class BigForm {
 public:
  explicit BigForm(long n) {
    std::string tmpl = (fs::temp_directory_path() / "ds-bench-big-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    file_ = dir_ / "big.form.json";
    const std::string cmd = "python3 '" + (samples().parent_path() / "bench" / "big_form.py").string() + "' " +
                            std::to_string(n) + " '" + file_.string() + "'";
    ok_ = std::system(cmd.c_str()) == 0 && fs::exists(file_);
  }
  ~BigForm() { fs::remove_all(dir_); }
  bool ok() const { return ok_; }
  const fs::path& file() const { return file_; }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_, file_;
  bool ok_ = false;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Whole {
  double seconds = 0, bytes = 0;
  std::vector<std::string> fields;  ///< two fields far apart in the form, for the gestures
};

/// The whole snapshot of a desktop with the form open, as every gesture made it before the
/// changes were sent instead.
Whole wholeSnapshot(const BigForm& form, const PropCopy& prop) {
  Whole out;
  Desktop desk(prop.options());
  AllowedDirs dirs({form.dir()});
  GestureContext ctx;
  ctx.dirs = &dirs;
  openAllowedForm(desk, form.file().string(), ctx);
  Window& w = desk.window("Big");
  const std::vector<ObjId> order = desk.objectOrder(w);
  for (std::size_t at : {order.size() / 50, order.size() / 2})
    for (std::size_t k = at; k < order.size(); ++k)
      if (w.objects.at(order[k]).cls == "Field") {
        out.fields.push_back(desk.fullName(w, w.objects.at(order[k])));
        break;
      }
  const auto start = std::chrono::steady_clock::now();
  out.bytes = double(desktopJson(desk).dump().size());
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

/// A gesture on a form of range(0) objects: range(1) 0 selects one object, 1 moves one; from
/// its post to its change on the board, the time each iteration reports. Counters: the median
/// of those times, the whole snapshot of the same desktop made as the page was sent it before
/// (desktopJson), and the ratios of the change to it in time and bytes.
void BM_GestureOnABigForm(benchmark::State& state) {
  const long n = state.range(0);
  const bool move = state.range(1) == 1;
  BigForm form(n);
  if (!form.ok()) return state.SkipWithError("bench/big_form.py did not write the form file");
  PropCopy prop;
  const Whole whole = wholeSnapshot(form, prop);
  WebDesktopOptions o;
  o.desktop = prop.options();
  o.dirs = {form.dir()};
  o.files = {form.file()};
  WebDesktop web(o);
  web.start();
  std::vector<double> times;
  std::size_t bytes = 0;
  long i = 0;
  for (auto _ : state) {
    const long seen = web.board().version();
    const std::string& obj = whole.fields[i % 2];
    nlohmann::json g = move ? nlohmann::json{{"op", "place"}, {"title", "Big"},
                                             {"objs", {{{"obj", obj}, {"x", 15 * (i % 7)}, {"y", 60}}}}}
                            : nlohmann::json{{"op", "select"}, {"title", "Big"}, {"objs", {obj}}};
    const auto start = std::chrono::steady_clock::now();
    web.submit(g);
    auto got = web.board().waitNewer(seen, std::chrono::seconds(30));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (got.empty() || got.back().second.rfind("{\"patch\"", 0) != 0) return state.SkipWithError("no change came");
    times.push_back(s);
    bytes = got.back().second.size();
    state.SetIterationTime(s);
    ++i;
  }
  web.stop();
  state.counters["median_ms"] = median(times) * 1000;
  state.counters["whole_ms"] = whole.seconds * 1000;
  state.counters["vs_whole"] = median(times) / whole.seconds;
  state.counters["change_bytes"] = double(bytes);
  state.counters["bytes_vs_whole"] = double(bytes) / whole.bytes;
}
BENCHMARK(BM_GestureOnABigForm)
    ->ArgNames({"objects", "move"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
