// The Property Inspector's sheet at growing sizes: a tick that builds a whole sheet (the
// inspected class changes), and an idle tick (same object, nothing changed: every listed
// property is read once and nothing is written). Each is set against reading the same
// properties straight through the host interface in the same run; the "vs_reads" counter is
// the ratio of the two, each the median of batches taken in turn. A build is also set against the host operations its sequence makes,
// made straight through the host interface ("vs_sequence"), and that sequence against the
// reads ("sequence_vs_reads"): the least that vs_reads can come to on this host. The idle
// tick is set against the walk of the class tables its refresh makes the same way.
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
    attachFloors();
  }
  ~SheetDesk() {
    for (TCursor& t : tables_) t.close();
    desk.reset();
    fs::remove_all(dir_);
  }
  void select(const std::string& obj) { desk->select("Orders", {obj}); }
  void tick() { desk->wait(500); }

  /// One read of every listed property of an object, straight through the host, `rounds`
  /// times.
  void directReads(const UIObject& o, const std::string& cls, int rounds) {
    for (int r = 0; r < rounds; ++r)
      for (const auto& n : names[cls]) {
        // The cheapest read the host offers: by result, so a property the object cannot
        // give costs its error entry and the pop, as it does the sheet, and no unwinding.
        auto text = o.tryPropertyAsString(n);
        if (!text) errorPop();
        benchmark::DoNotOptimize(text);
      }
  }

  /// The host operations a build of the sheet must make, and nothing else, `rounds` times: the
  /// class read, the three class tables restricted to it, and for each record its two fields,
  /// the property's read and the line's two list writes (its value stands for the line), the
  /// blank and heading lines, all with screen updates held back, within one desktop event. No
  /// inspector can build the sheet in less on this host, so `sequence_vs_reads` is the least
  /// `vs_reads` can be.
  void directSequence(const UIObject& o, int rounds) {
    const UIObject list = floor_("L");
    const char* readField[3] = {"Readonly 50", "Readonly 50", "Readonly 45"};
    for (int r = 0; r < rounds; ++r) {
      // As in a tick: the class tables' files are checked once within a desktop event.
      desk->data().withinEvent(true);
      delayScreenUpdates(true);
      const std::string cls = o.className();
      long n = 0;
      for (int t = 0; t < 3; ++t) {
        TCursor& table = tables_[t];
        if (t > 0) {
          list.setSelection(++n), list.setValue(" ");
          list.setSelection(++n), list.setValue("PROPERTIES EXCLUSIVE");
        }
        table.setBatchOff();
        table.setRange(cls, cls);
        if (t > 0 && table.nRecords() == 0) list.setSelection(++n), list.setValue(" None");
        table.scan([&] {
          const std::string& name = table.fieldText("PropertyName");
          benchmark::DoNotOptimize(table.textView(readField[t]));
          auto text = o.tryPropertyAsString(name);
          if (!text) errorPop();
          list.setSelection(++n);
          list.setValue(text ? *text : name);
        });
      }
      delayScreenUpdates(false);
      desk->data().withinEvent(false);
    }
  }

  /// The host operations an idle refresh must make, `rounds` times: the three class tables,
  /// restricted to the object's class, walked in batch mode, and at each record its name and
  /// its property's read, within one desktop event. `sequence_vs_reads` is the least the idle
  /// tick's `vs_reads` can be, before the tick's own reads of the window and its subject.
  void directRefresh(const UIObject& o, const std::string& cls, int rounds) {
    for (TCursor& table : tables_) {
      table.setBatchOff();
      table.setRange(cls, cls);
    }
    for (int r = 0; r < rounds; ++r) {
      desk->data().withinEvent(true);
      for (TCursor& table : tables_) {
        table.setBatchOn();
        table.scan([&] {
          auto text = o.tryPropertyAsString(table.fieldText("PropertyName"));
          if (!text) errorPop();
          benchmark::DoNotOptimize(text);
        });
      }
      desk->data().withinEvent(false);
    }
  }

  UIObject object(const std::string& name) { return form_(name); }

  std::unique_ptr<Desktop> desk;
  std::map<std::string, std::vector<std::string>> names;

 private:
  /// The handles the floors use.
  void attachFloors() {
    if (!form_.attach("Orders") || !floor_.attach("Sheet floor")) throw std::runtime_error("cannot attach");
    const char* tables[3] = {":PROP:COMMCLAS.DB", ":PROP:EXCLUS50.DB", ":PROP:EXCLUS45.DB"};
    for (int t = 0; t < 3; ++t)
      if (!tables_[t].open(tables[t])) throw std::runtime_error(std::string("cannot open ") + tables[t]);
  }

  fs::path dir_;
  Form form_, floor_;
  TCursor tables_[3];
};

/// Seconds taken by f.
template <class F>
double timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

/// Medians of batches of the ticks and of their floors, taken in turn through the whole run:
/// a floor taken once beside a run of ticks was seen off by a fifth, as the machine's clock
/// speed moved while the run warmed up. The benchmark's own time is the tick's median.
struct Paired {
  static constexpr int batch = 10;
  std::vector<double> ticks, reads, sequences;

  void report(benchmark::State& state) {
    const double tick = median(ticks), read = median(reads), sequence = median(sequences);
    state.counters["lines"] = double(state.range(0));
    state.counters["vs_reads"] = read > 0 ? tick / read : 0;
    if (!sequences.empty()) {
      state.counters["sequence_vs_reads"] = read > 0 ? sequence / read : 0;
      state.counters["vs_sequence"] = sequence > 0 ? tick / sequence : 0;
    }
  }
};

/// Every tick inspects an object of the other class: a whole new sheet each time.
void BM_SheetBuildTick(benchmark::State& state) {
  SheetDesk d(state.range(0));
  const UIObject field = d.object("#Field3"), box = d.object("#Box4");
  Paired p;
  for (auto _ : state) {
    // Half the batch of each class, as the ticks alternate.
    const double tick = timed([&] {
      for (int i = 0; i < Paired::batch; ++i) {
        d.select(i % 2 ? "#Field3" : "#Box4");
        d.tick();
      }
    });
    p.ticks.push_back(tick / Paired::batch);
    state.SetIterationTime(tick / Paired::batch);
    p.reads.push_back(timed([&] {
                        d.directReads(field, "Field", Paired::batch / 2);
                        d.directReads(box, "Box", Paired::batch / 2);
                      }) /
                      Paired::batch);
    p.sequences.push_back(timed([&] {
                            d.directSequence(field, Paired::batch / 2);
                            d.directSequence(box, Paired::batch / 2);
                          }) /
                          Paired::batch);
  }
  p.report(state);
}

/// The same object, nothing changed: the refresh reads every line and writes none.
void BM_IdleTick(benchmark::State& state) {
  SheetDesk d(state.range(0));
  const UIObject field = d.object("#Field3");
  const long updates = d.desk->displayUpdates();
  Paired p;
  for (auto _ : state) {
    const double tick = timed([&] {
      for (int i = 0; i < Paired::batch; ++i) d.tick();
    });
    p.ticks.push_back(tick / Paired::batch);
    state.SetIterationTime(tick / Paired::batch);
    p.reads.push_back(timed([&] { d.directReads(field, "Field", Paired::batch); }) / Paired::batch);
    p.sequences.push_back(timed([&] { d.directRefresh(field, "Field", Paired::batch); }) / Paired::batch);
  }
  if (d.desk->displayUpdates() != updates) state.SkipWithError("an idle tick repainted");
  p.report(state);
}

}  // namespace

BENCHMARK(BM_SheetBuildTick)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleTick)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
