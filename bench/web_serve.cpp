// The web desktop under load: the snapshot the desktop's thread makes after each step (the
// sample forms with every tool open), and gestures posted to the server one request each, as
// fast as the client can and at the page's 200 a second, until the desktop has run them all.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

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

}  // namespace
