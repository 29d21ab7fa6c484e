// The Property Inspector's sheet at growing sizes: a tick that builds a whole sheet (the
// inspected class changes), and an idle tick (same object, nothing changed: every listed
// property is read once and nothing is written). Each is set against reading the same
// properties straight through the host interface in the same run; the "vs_reads" counter is
// the ratio of the two. A build is also set against the host operations its sequence makes,
// made straight through the host interface ("vs_sequence"), and that sequence against the
// reads ("sequence_vs_reads"): the least that vs_reads can come to on this host.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "desktop/Desktop.h"
#include "desktop/data/DataStore.h"
#include "frame/Data.h"
#include "frame/Form.h"
#include "frame/Interaction.h"
#include "inspector/Inspector.h"

using namespace deskside;
namespace fs = std::filesystem;

namespace {

/// Property names of a class, repeated in other letter cases until there are n of them: the
/// host takes property names whatever their case, so every line of the sheet reads a real
/// property, and the class table's keys stay distinct.
std::vector<std::string> propertyNames(const ClassDef& cls, long n) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (int variant = 0; long(out.size()) < n && variant < 16; ++variant)
    for (const PropDef& p : cls.props) {
      std::string name = p.name;
      for (std::size_t i = 0; variant > 0 && i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        name[i] = char((i + std::size_t(variant)) % (std::size_t(variant % 4) + 2) == 0 ? std::toupper(c) : std::tolower(c));
      }
      if (long(out.size()) < n && seen.insert(name).second) out.push_back(name);
    }
  return out;
}

/// A desktop with a design form holding a field and a box, and an inspector whose class
/// tables give both classes sheets of `lines` lines.
class SheetDesk {
 public:
  explicit SheetDesk(long lines) {
    std::string tmpl = (fs::temp_directory_path() / "ds-bench-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    DesktopOptions o;
    o.propDir = dir_ / "prop";
    o.workDir = dir_ / "work";
    fs::create_directories(o.propDir);
    fs::create_directories(o.workDir);
    for (auto& e : fs::directory_iterator(DESKSIDE_PROP_DIR))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.')
        fs::copy_file(e.path(), o.propDir / e.path().filename());
    desk = std::make_unique<Desktop>(o);

    // Six of the lines are the headings, blank and " None" lines.
    const long common = lines - 6;
    std::vector<std::vector<std::string>> rows;
    for (const char* cls : {"Field", "Box"}) {
      names[cls] = propertyNames(*desk->model().cls(cls), common);
      for (auto& n : names[cls]) rows.push_back({cls, n, "B", "B", "", ""});
    }
    const FieldDef c{"ClassName", true}, p{"PropertyName", true}, g{"GRAPH", false}, a{"Ambidextrous", false};
    for (auto& [cls, n] : names)
      if (long(n.size()) != common) throw std::logic_error("too few property names for " + cls);
    desk->data().createTable(":PROP:COMMCLAS.DB", {c, p, {"Readonly 45", false}, {"Readonly 50", false}, g, a});
    desk->data().appendRecords(":PROP:COMMCLAS.DB", rows);
    desk->data().createTable(":PROP:EXCLUS50.DB", {c, p, {"Readonly 50", false}, g, a});
    desk->data().createTable(":PROP:EXCLUS45.DB", {c, p, {"Readonly 45", false}, g, a});

    // Opened first, so that the form the inspector follows is the one in front.
    // A list of the inspector's kind in a window of its own, for the sequence below: writing
    // the inspector's own list would run its handlers.
    desk->openDocument("form", "Sheet floor");
    desk->window("Sheet floor").isTool = true;
    desk->addObject("Sheet floor", "Field", "F", "", {});
    desk->addObject("Sheet floor", "List", "L", "F", {});
    desk->openDocument("form", "Orders");
    desk->addObject("Orders", "Field", "#Field3", "", {});
    desk->addObject("Orders", "Box", "#Box4", "", {});
    desk->openTool("INSP1024", makeInspector(InspectorLayout::insp1024));
    select("#Field3");
    tick();
  }
  ~SheetDesk() {
    desk.reset();
    fs::remove_all(dir_);
  }
  void select(const std::string& obj) { desk->select("Orders", {obj}); }
  void tick() { desk->wait(500); }

  /// Seconds for one read of every listed property of an object, straight through the host:
  /// the median of many batches, so that a busy moment of a shared machine does not move
  /// the floor every ratio is taken against.
  double directReads(const std::string& obj, const std::string& cls) {
    Form f;
    f.attach("Orders");
    UIObject o = f(obj);
    const int batches = 21, rounds = 20;
    std::vector<double> each;
    for (int b = 0; b < batches; ++b) {
      auto start = std::chrono::steady_clock::now();
      for (int r = 0; r < rounds; ++r)
        for (const auto& n : names[cls]) {
          // The cheapest read the host offers: by result, so a property the object cannot
          // give costs its error entry and the pop, as it does the sheet, and no unwinding.
          auto text = o.tryPropertyAsString(n);
          if (!text) errorPop();
          benchmark::DoNotOptimize(text);
        }
      each.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds);
    }
    std::nth_element(each.begin(), each.begin() + batches / 2, each.end());
    return each[batches / 2];
  }

  /// Seconds for the host operations a build of the sheet must make, and nothing else: the
  /// class read, the three class tables restricted to it, and for each record its two fields,
  /// the property's read and the line's two list writes (its value stands for the line), the
  /// blank and heading lines, all with screen updates held back, within one desktop event. No inspector can build the
  /// sheet in less on this host, so `sequence_vs_reads` is the least `vs_reads` can be.
  double directSequence(const std::string& obj) {
    Form f, floor;
    f.attach("Orders");
    floor.attach("Sheet floor");
    const UIObject o = f(obj), list = floor("L");
    TCursor tables[3];
    const char* names[3] = {":PROP:COMMCLAS.DB", ":PROP:EXCLUS50.DB", ":PROP:EXCLUS45.DB"};
    const char* readField[3] = {"Readonly 50", "Readonly 50", "Readonly 45"};
    for (int t = 0; t < 3; ++t)
      if (!tables[t].open(names[t])) throw std::runtime_error(std::string("cannot open ") + names[t]);
    const int batches = 21, rounds = 20;
    std::vector<double> each;
    for (int b = 0; b < batches; ++b) {
      auto start = std::chrono::steady_clock::now();
      for (int r = 0; r < rounds; ++r) {
        // As in a tick: the class tables' files are checked once within a desktop event.
        desk->data().withinEvent(true);
        delayScreenUpdates(true);
        const std::string cls = o.className();
        long n = 0;
        for (int t = 0; t < 3; ++t) {
          if (t > 0) {
            list.setSelection(++n), list.setValue(" ");
            list.setSelection(++n), list.setValue("PROPERTIES EXCLUSIVE");
          }
          tables[t].setBatchOff();
          tables[t].setRange(cls, cls);
          if (t > 0 && tables[t].nRecords() == 0) list.setSelection(++n), list.setValue(" None");
          tables[t].scan([&] {
            const std::string& name = tables[t].fieldText("PropertyName");
            benchmark::DoNotOptimize(tables[t].textView(readField[t]));
            auto text = o.tryPropertyAsString(name);
            if (!text) errorPop();
            list.setSelection(++n);
            list.setValue(text ? *text : name);
          });
        }
        delayScreenUpdates(false);
        desk->data().withinEvent(false);
      }
      each.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds);
    }
    std::nth_element(each.begin(), each.begin() + batches / 2, each.end());
    return each[batches / 2];
  }

  std::unique_ptr<Desktop> desk;
  std::map<std::string, std::vector<std::string>> names;

 private:
  fs::path dir_;
};

void report(benchmark::State& state, double tickSeconds, double readSeconds) {
  state.counters["vs_reads"] = readSeconds > 0 ? tickSeconds / readSeconds : 0;
  state.counters["lines"] = double(state.range(0));
}

void report(benchmark::State& state, double tickSeconds, double readSeconds, double sequenceSeconds) {
  report(state, tickSeconds, readSeconds);
  state.counters["sequence_vs_reads"] = readSeconds > 0 ? sequenceSeconds / readSeconds : 0;
  state.counters["vs_sequence"] = sequenceSeconds > 0 ? tickSeconds / sequenceSeconds : 0;
}

/// Every tick inspects an object of the other class: a whole new sheet each time.
void BM_SheetBuildTick(benchmark::State& state) {
  SheetDesk d(state.range(0));
  const double reads = (d.directReads("#Field3", "Field") + d.directReads("#Box4", "Box")) / 2;
  const double sequence = (d.directSequence("#Field3") + d.directSequence("#Box4")) / 2;
  bool box = false;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    box = !box;
    d.select(box ? "#Box4" : "#Field3");
    d.tick();
  }
  const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  report(state, per, reads, sequence);
}

/// The same object, nothing changed: the refresh reads every line and writes none.
void BM_IdleTick(benchmark::State& state) {
  SheetDesk d(state.range(0));
  const double reads = d.directReads("#Field3", "Field");
  const long updates = d.desk->displayUpdates();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) d.tick();
  const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  if (d.desk->displayUpdates() != updates) state.SkipWithError("an idle tick repainted");
  report(state, per, reads);
}

}  // namespace

BENCHMARK(BM_SheetBuildTick)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleTick)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
