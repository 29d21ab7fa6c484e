// `deskside shrink`: each form file is loaded into a headless desktop of its own, the Shrinkle
// tool is opened beside it and driven as a developer would (the factor chosen or typed, the
// notices switched on or off, "Change Resolution" pressed), and the result is saved
// atomically. Nothing here rescales anything itself: the run is the tool's.
#include "app/batch/ShrinkCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <iostream>

#include "app/setup/EachFile.h"
#include "app/batch/ShrinkDryRun.h"
#include "app/setup/CommandOptions.h"
#include "app/setup/Targets.h"
#include "app/setup/Tools.h"
#include "desktop/Crew.h"
#include "desktop/Desktop.h"
#include "desktop/windows/FormFile.h"
#include "desktop/windows/LfmFormFile.h"
#include "downscale/FactorText.h"
#include "downscale/Shrinkle.h"
#include "frame/Text.h"

namespace deskside {
namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTool = "SHRINKLE";

/// Why one file was not rescaled; the other files go on.
struct FileFailure : std::runtime_error {
  explicit FileFailure(const std::string& why, long l = 0) : std::runtime_error(why), line(l) {}
  long line;  ///< the line of the file that is wrong, 0 when none is
};

/// The resolution step of --from and --to, as the tool's choice names it.
std::optional<std::string> stepLabel(const std::string& from, const std::string& to) {
  const std::string label = from + " -> " + to;
  for (const auto& s : downscale::kResolutionSteps)
    if (label == s.label) return label;
  return std::nullopt;
}

std::string stepList() {
  std::string all;
  for (const auto& s : downscale::kResolutionSteps) all += std::string(all.empty() ? "" : ", ") + s.label;
  return all;
}

/// The bad usage in the options, or "" when they are sound.
std::string usageProblem(const ShrinkOptions& o) {
  if (o.files.empty()) return "no form file given";
  const bool byStep = !o.from.empty() || !o.to.empty();
  if (o.factor.empty() == !byStep) return "give either --factor F or --from SIZE --to SIZE";
  if (byStep && !stepLabel(o.from, o.to))
    return "there is no step from \"" + o.from + "\" to \"" + o.to + "\"; the steps are " + stepList();
  if (!o.factor.empty()) {
    // Refused for the tool's own reasons: a factor the tool would refuse is refused here too.
    const char* refusal = downscale::readFactor(o.factor).refusal;
    if (refusal && std::string_view(refusal) == downscale::kTooSmall)
      return "--factor takes a number of at least 0.000001 (a smaller one shrinks every object to nothing), not \"" +
             printable(o.factor) + "\"";
    if (refusal)
      return "--factor takes a number greater than 0 and not greater than 1, not \"" + printable(o.factor) + "\"";
  }
  if (o.output && o.inPlace) return "give -o OUT or --in-place, not both";
  if (o.output && o.files.size() > 1 && !fs::is_directory(*o.output))
    return "with several files, -o names an existing directory, and " + o.output->string() + " is none";
  return "";
}

/// Where each file's result goes; nullopt writes nothing.
std::optional<fs::path> targetOf(const ShrinkOptions& o, const fs::path& file) {
  if (o.inPlace) return file;
  if (!o.output) return std::nullopt;
  if (fs::is_directory(*o.output)) return *o.output / file.filename();
  return *o.output;
}

// ---------------------------------------------------------------- what changed

/// A hash of texts, fed a piece at a time without making them.
class TextHash {
 public:
  void text(std::string_view s) {
    for (unsigned char c : s) h_ = (h_ ^ c) * 1099511628211ull;
  }
  void number(long long n) {
    char buf[24];
    text(std::string_view(buf, std::size_t(std::to_chars(buf, buf + sizeof buf, n).ptr - buf)));
  }
  /// The value's text, as valueText writes it.
  void value(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return text(*s);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return number(*i);
    if (const auto* p = std::get_if<Point>(&v)) {
      text("(");
      number(p->x);
      text(",");
      number(p->y);
      return text(")");
    }
    text(valueText(v));
  }
  /// Ends a piece, so that "ab" "c" and "a" "bc" differ.
  void end() { h_ = (h_ ^ 0xff) * 1099511628211ull; }
  /// A property, by its id: one step, above every byte and the end of a piece.
  void property(PropId id) { h_ = (h_ ^ (0x100u + id)) * 1099511628211ull; }
  std::uint64_t done() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

/// A fingerprint of everything a run may change on an object: its properties and its columns.
std::uint64_t fingerprint(const Object& o) {
  TextHash h;
  // The values set on the object, less those that equal the class's default: a value set back
  // to its default is no change.
  for (const auto& [id, value] : o.values) {
    if (const Value* d = o.classDef ? o.classDef->defaultOf(id) : nullptr; d && *d == value) continue;
    h.property(id);
    h.value(value);
    h.end();
  }
  for (long w : o.columnWidths) {
    h.number(w);
    h.end();
  }
  return h.done();
}

/// The objects of a window as they were before the run, in the window's order.
struct Before {
  std::vector<std::pair<ObjId, std::uint64_t>> prints;
  std::vector<ObjId> otherFonts;  ///< objects whose typeface is not Arial
};

/// The object's typeface, "" when it has none. Typefaces are texts: no copy is made.
std::string_view typeface(const Object& o) {
  static const PropId id = knownProperty("Font.Typeface");
  const Value* v = o.storedOrDefault(id);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? std::string_view(*s) : std::string_view();
}

/// Objects a form must have before it is looked at across cores, and the least a thread
/// must get: below these, starting threads costs about what they save.
constexpr std::size_t kAcrossCores = 4000;
constexpr std::size_t kPerThread = 2000;

/// job(from, to, piece) for the items from 0 to n, cut into pieces and shared out over the
/// threads the desktop may use. The job may only read the form. A piece that fails on a
/// worker is done again on this thread, where what it throws is raised.
template <class Job>
void inPieces(const Desktop& desk, std::size_t n, std::size_t pieces, Job job) {
  auto piece = [&](std::size_t p) { job(n * p / pieces, n * (p + 1) / pieces, p); };
  const unsigned threads = Crew::threadsFor(n, kPerThread, kAcrossCores, desk.options().threads);
  if (threads < 2) {
    for (std::size_t p = 0; p < pieces; ++p) piece(p);
    return;
  }
  Crew crew(pieces, threads, piece);
  for (std::size_t p = 0; p < pieces; ++p)
    if (!crew.await(p)) {
      crew.stop();
      piece(p);
    }
}

/// Pieces a look or a comparison is cut into: enough for a thread that falls behind to be
/// made up by the others.
constexpr std::size_t kPieces = 64;

Before look(Desktop& desk, Window& w) {
  // The walk gives the window's order; the objects' prints are then made across cores, each
  // into its own place (fingerprinting a large form costs about as much as reading it).
  std::vector<Object*> order;
  order.reserve(w.objects.size());
  desk.forEachObject(w, [&order](Object& o) { order.push_back(&o); });
  Before b;
  b.prints.resize(order.size());
  std::vector<char> other(order.size(), 0);
  inPieces(desk, order.size(), kPieces, [&](std::size_t from, std::size_t to, std::size_t) {
    for (std::size_t i = from; i < to; ++i) {
      const Object& o = *order[i];
      b.prints[i] = {o.id, fingerprint(o)};
      const std::string_view t = typeface(o);
      other[i] = !t.empty() && t != "Arial";
    }
  });
  for (std::size_t i = 0; i < order.size(); ++i)
    if (other[i]) b.otherFonts.push_back(order[i]->id);
  return b;
}

struct Changes {
  long objects = 0;
  long changed = 0;
  long fonts = 0;
  std::vector<std::string> notices;
};

Changes compare(const Desktop& desk, Window& w, const Before& b) {
  Changes c;
  c.objects = long(b.prints.size());
  std::vector<long> changed(kPieces, 0);
  inPieces(desk, b.prints.size(), kPieces, [&](std::size_t from, std::size_t to, std::size_t piece) {
    long n = 0;
    for (std::size_t i = from; i < to; ++i) {
      const Object* o = w.find(b.prints[i].first);
      if (!o || fingerprint(*o) != b.prints[i].second) ++n;
    }
    changed[piece] = n;
  });
  for (long n : changed) c.changed += n;
  for (ObjId id : b.otherFonts)
    if (const Object* o = w.find(id); o && typeface(*o) == "Arial") ++c.fonts;
  return c;
}

// ---------------------------------------------------------------- one file

class FileRun {
 public:
  /// threads: what the file's desktop may use, 0 for as many as help.
  FileRun(const ShrinkOptions& o, std::ostream& err, unsigned threads)
      : o_(o), err_(err), desk_(optionsWith(threads)) {}

  Changes run(const fs::path& file) {
    WinId id;
    try {
      id = loadFormFile(desk_, file);
    } catch (const FormFileError& e) {
      throw FileFailure(e.reason, e.line);
    }
    Window& w = desk_.window(id);
    const Before before = look(desk_, w);
    // A JSON file's list of changes is the host's values before and after; an .lfm file's is
    // what the mapping would write.
    if (o_.dryRun) values_.emplace(desk_, w);
    if (long(before.prints.size()) >= o_.progressObjects)
      err_ << file.string() << ": rescaling " << before.prints.size() << " objects\n" << std::flush;
    openTool(w.title);
    const std::size_t shown = desk_.dialogs().size();
    desk_.press(kTool, "Change Resolution");
    Changes c = compare(desk_, w, before);
    for (std::size_t i = shown; i < desk_.dialogs().size(); ++i) {
      const DialogRecord& d = desk_.dialogs()[i];
      if (d.kind == "error") throw FileFailure("the rescaling failed: " + d.text);
      c.notices.push_back(d.title + ": " + d.text);
    }
    id_ = id;
    return c;
  }

  /// What the run changed, value by value: as saving to where (the target, else the file itself)
  /// would write it.
  std::vector<std::string> changes(const fs::path& file, const fs::path& where) {
    if (isLfmPath(where)) {
      try {
        return lfmChangeLines(desk_, id_, where);
      } catch (const FormFileError& e) {
        throw FileFailure(std::string("its result cannot be saved: ") + e.what());
      }
    }
    return values_->changes(desk_, desk_.window(id_), file.string());
  }

  void save(const fs::path& file, const fs::path& target) {
    if (desk_.window(id_).objects.size() >= std::size_t(o_.progressObjects))
      err_ << file.string() << ": writing " << target.string() << "\n" << std::flush;
    try {
      saveFormFileLastTime(desk_, id_, target, o_.force);
    } catch (const FormFileError& e) {
      throw FileFailure("its result cannot be saved: " + saveFailure(e));
    }
  }

 private:
  static DesktopOptions optionsWith(unsigned threads) {
    DesktopOptions d;
    d.threads = threads;
    return d;
  }
  /// Opens the tool, sets it up as the options say and lets its first tick take the form.
  void openTool(const std::string& title) {
    desk_.openTool(kTool, makeTool(kTool));
    desk_.choose(kTool, "SkipFontField", o_.notices ? "False" : "True");
    const std::size_t said = desk_.statusMessages().size();
    if (!o_.factor.empty()) desk_.choose(kTool, "posimarkField", o_.factor);
    else desk_.choose(kTool, "resolutionChoice", *stepLabel(o_.from, o_.to));
    if (desk_.statusMessages().size() != said)
      throw FileFailure("Shrinkle refuses the factor: " + desk_.statusMessages().back());
    desk_.wait(500);
    Window& tool = desk_.window(kTool);
    if (!tool.visible || desk_.displayedText(tool, desk_.object(tool, "SearchText")) != title)
      throw FileFailure("Shrinkle did not take the form \"" + title + "\" as its subject");
  }

  const ShrinkOptions& o_;
  std::ostream& err_;
  Desktop desk_;
  // Nobody undoes a batch run: the desktop keeps no history of it, which at 100,000 objects
  // is most of its memory.
  HistoryRecorder::Mute quiet_{desk_.history()};
  WinId id_ = 0;
  std::optional<ValuesBefore> values_;
};

std::string summary(const Changes& c) {
  return std::to_string(c.changed) + " of " + std::to_string(c.objects) + " objects changed, " +
         std::to_string(c.fonts) + (c.fonts == 1 ? " font" : " fonts") + " replaced";
}

int shrinkOne(const ShrinkOptions& o, const fs::path& file, const std::string& refused, unsigned threads,
              std::ostream& out, std::ostream& err) {
  const std::optional<fs::path> target = targetOf(o, file);
  try {
    if (!refused.empty()) throw FileFailure(refused);
    FileRun run(o, err, threads);
    const Changes c = run.run(file);
    // The notices and changes name the form's objects and values, which may hold anything; they
    // go to a terminal with their control characters written as \xNN.
    for (const std::string& n : c.notices) {
      out << file.string() << ": ";
      putPrintableLine(out, n);
    }
    if (o.dryRun)
      for (const std::string& line : run.changes(file, target.value_or(file))) putPrintableLine(out, line);
    if (target && !o.dryRun) run.save(file, *target);
    out << file.string() << ": " << summary(c) << "; "
        << (o.dryRun ? std::string("nothing written (--dry-run)") : whereWritten(target, o.inPlace)) << "\n";
    out.flush();
    return 0;
  } catch (const FileFailure& e) {
    err << "deskside shrink: " << file.string() << (e.line > 0 ? ":" + std::to_string(e.line) : "") << ": "
        << e.what() << "\n";
  } catch (const DesktopError& e) {
    err << "deskside shrink: " << file.string() << ": " << e.what() << "\n";
  }
  out.flush();
  return 1;
}

}  // namespace

int runShrink(const ShrinkOptions& o, std::ostream& out, std::ostream& err) {
  if (std::string why = usageProblem(o); !why.empty()) {
    err << "deskside shrink: " << why << "\n";
    return 2;
  }
  const TargetOf target = [&o](const fs::path& file) { return targetOf(o, file); };
  const std::vector<std::string> refused = refusedTargets(o.files, target);
  const unsigned jobs = resultsMeetInputs(o.files, target) ? 1 : o.jobs ? o.jobs : defaultJobs();
  // Files rescaled side by side have the cores between them already: each keeps to its own.
  const unsigned threads = jobs > 1 && o.files.size() > 1 ? 1 : 0;
  return runEachFile(
      "deskside shrink", o.files, jobs,
      [&](std::size_t i, std::ostream& fileOut, std::ostream& fileErr) {
        return shrinkOne(o, o.files[i], refused[i], threads, fileOut, fileErr);
      },
      out, err);
}

}  // namespace app

void addShrinkCommand(CLI::App& app) {
  auto o = std::make_shared<app::ShrinkOptions>();
  auto output = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand("shrink", "Rescales form files for a smaller screen with Shrinkle");
  sub->add_option("FILE", o->files, "Form or report files")->required();
  auto* factor = sub->add_option("--factor", o->factor, "The factor, greater than 0 and at most 1")->type_name("F");
  auto* from = sub->add_option("--from", o->from, "The screen the forms were laid out for (1024x768, 800x600)")
                   ->type_name("SIZE");
  auto* to = sub->add_option("--to", o->to, "The screen they are for (800x600, 640x480)")->type_name("SIZE");
  from->needs(to);
  to->needs(from);
  factor->excludes(from)->excludes(to);
  auto* out = sub->add_option("-o,--output", *output, "Where to write: a file for one FILE (- standard output), else a directory")
                  ->type_name("OUT");
  auto* inPlace = sub->add_flag("--in-place", o->inPlace, "Write each result over its file");
  out->excludes(inPlace);
  app::addForceOption(*sub, o->force);
  sub->add_flag("--notices", o->notices, "Show the notice of each font replaced, and print it");
  sub->add_flag("--dry-run", o->dryRun, "List what would change, value by value with its rounding, and write nothing");
  app::addJobsOption(*sub, o->jobs);
  sub->footer(
      "Without -o or --in-place nothing is written: each line tells what the run would change.\n"
      "With --dry-run each value that would change is listed, and nothing is written.\n"
      "A form file that another program has written since it was read is not written over without --force.\n"
      "Exit status: 0 every file done, 1 a file could not be read, rescaled or written, 2 bad usage.\n");
  app::onRun(*sub, [o, output] {
    if (!output->empty()) o->output = std::filesystem::path(*output);
    // With the result on standard output, what was done goes to the error stream.
    return app::runShrink(*o, *output == "-" ? std::cerr : std::cout, std::cerr);
  });
}

}  // namespace deskside
