// Writing a form file: the window and its objects go out as they are walked, a piece of text at
// a time, into a temporary file that replaces the old one only once it is whole. An object
// writes the values set on it, in its class's order of properties; a value it does not hold
// is its class's default, which the file leaves out.
//
// A big form is written across cores: its objects are shared out as runs of whole subtrees,
// each written by a branch of the writer on a thread of a Crew, and the objects above the runs
// are written first, on the desktop's thread, around the places the runs go. The desktop's
// thread then hands the pieces on in the file's order, each run as soon as it is done, so that
// the file is the one a single walk writes, byte for byte. Nothing changes the form meanwhile:
// the desktop waits for the crew. A read that would fail, or a text that cannot be written,
// stops nothing on the worker; the run is written again on the desktop's thread when its turn
// comes, where the failure is raised as a save on one thread raises it.
#include <algorithm>
#include <deque>
#include <system_error>
#include <thread>
#include <type_traits>
#include <variant>

#include "desktop/Crew.h"
#include "desktop/Desktop.h"
#include "desktop/windows/AtomicFile.h"
#include "desktop/windows/FormFile.h"
#include "desktop/windows/FormFileRules.h"
#include "desktop/windows/JsonWriter.h"
#include "desktop/windows/LfmFormFile.h"

namespace deskside {

namespace fs = std::filesystem;
using formfile::inQuotes;

namespace {

/// A form's objects shared out for writing across cores: the runs of whole subtrees, in the
/// file's order, each with the writer it goes on from.
struct Share {
  struct Run {
    Object* parent;
    std::size_t begin, end;  ///< the parent's children written, by their places
    int depth;               ///< the depth of those children
    std::optional<json::Writer> start;  ///< where the run goes in, as a branch that wrote nothing
    std::string text;                   ///< what a worker wrote
  };
  std::deque<Run> runs;
  /// The pieces of the file in order: text written around the runs, or a run's number.
  std::vector<std::variant<std::string, std::size_t>> pieces;
};

/// A read that would fail, or a text that cannot be written, met on a run's worker.
struct Abandoned {};

class Saver {
 public:
  Saver(Desktop& d, const fs::path& f, json::Writer& out) : desk_(d), file_(f), out_(out) {}
  /// A saver whose reads raise nothing (they abandon the write instead) and that leaves out
  /// share's runs, noting where each goes; or, with no share, a run's worker.
  Saver(Desktop& d, const fs::path& f, json::Writer& out, Share* share)
      : desk_(d), file_(f), out_(out), quiet_(true), share_(share) {}

  /// The objects of a run, as a single walk would write them there.
  void run(Window& w, const Share::Run& r) {
    for (std::size_t i = r.begin; i < r.end; ++i) object(w, w.objects.at(r.parent->children[i]), r.depth);
  }

  void window(Window& w) {
    out_.openObject();
    out_.key("format");
    out_.integer(kFormFileFormat);
    field("kind", std::string(kindName(w.kind)), "the window's kind");
    field("title", w.title, "the window's title");
    field("mode", w.mode, "the window's mode");
    out_.key("position");
    out_.openObject();
    for (auto [k, v] : {std::pair{"x", w.place.x}, {"y", w.place.y}, {"w", w.place.w}, {"h", w.place.h}}) {
      out_.key(k);
      out_.integer(v);
    }
    out_.close();
    // Written only when there is one, so that a form without tables keeps the file it had.
    if (!w.dataModel.empty()) {
      out_.key("dataModel");
      out_.openArray();
      for (const std::string& t : w.dataModel) text(t, "a table of the data model");
      out_.close();
    }
    out_.key("object");
    object(w, w.formObject(), 0);
    out_.close();
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    if (quiet_) throw Abandoned{};
    throw FormFileError(file_, 0, why);
  }

  /// what names the text in the failure: a text, or what makes one, which runs only on failure
  /// (a form's every value would otherwise put its object's name together for nothing).
  template <class What>
  void text(const std::string& s, const What& what) {
    try {
      out_.text(s);
    } catch (const json::InvalidText&) {
      if constexpr (std::is_invocable_v<const What&>) fail(what() + " is not valid UTF-8 text");
      else fail(std::string(what) + " is not valid UTF-8 text");
    }
  }
  template <class What>
  void field(const char* key, const std::string& s, const What& what) {
    out_.key(key);
    text(s, what);
  }

  void object(Window& w, Object& o, int depth) {
    if (depth > kFormFileMaxDepth)
      fail(o.name + " nests deeper than " + std::to_string(kFormFileMaxDepth) + " levels, more than a form file holds");
    out_.openObject();
    field("class", o.cls, "the class of an object");
    if (desk_.model().isForeign(*o.classDef)) {
      out_.key("foreign");
      out_.boolean(true);
    }
    field("name", o.name, "the name of an object");
    if (o.cls == "TableFrame") {
      out_.key("columns");
      out_.openArray();
      for (long c : o.columnWidths) out_.integer(c);
      out_.close();
    }
    properties(w, o);
    if (!o.children.empty()) {
      out_.key("children");
      out_.openArray();
      children(w, o, depth + 1);
      out_.close();
    }
    out_.close();
  }

  /// The object's children; where a run of them is shared out, the place it goes.
  void children(Window& w, Object& o, int depth) {
    for (std::size_t i = 0; i < o.children.size(); ++i) {
      Share::Run* r = share_ && nextRun_ < share_->runs.size() ? &share_->runs[nextRun_] : nullptr;
      if (!r || r->parent != &o || r->begin != i) {
        object(w, w.objects.at(o.children[i]), depth);
        continue;
      }
      out_.handOn();
      r->start.emplace(out_, json::Writer::Branch{});
      share_->pieces.emplace_back(nextRun_++);
      out_.written(long(r->end - r->begin));
      i = r->end - 1;
    }
  }

  std::string valueText(Window& w, Object& o, const PropDef& p) {
    if (!quiet_) return desk_.getPropertyAsString(w, o, p.id, p.name);
    std::optional<std::string> t = desk_.propertyTextQuietly(w, o, p.id, p.name);
    if (!t) throw Abandoned{};
    return std::move(*t);
  }

  /// The values set on the object that differ from their class's defaults, in the class's
  /// order, each as the host shows it by name; then the display format, which every object
  /// answers outside the class tables.
  void properties(Window& w, Object& o) {
    const ClassDef& def = *o.classDef;
    const int bit = formfile::versionBit(desk_.options().version);
    kept_.clear();
    const std::string* format = nullptr;
    static const PropId formatId = knownProperty("Format.NumberFormat");
    for (const auto& [id, value] : o.values) {
      if (id == formatId) {
        if (const auto* f = std::get_if<std::string>(&value); f && !f->empty()) format = f;
        continue;
      }
      const PropDef* p = def.find(id);
      if (p && value != p->def && formfile::written(def, *p, bit)) kept_.push_back(p);
    }
    if (kept_.empty() && !format) return;
    std::sort(kept_.begin(), kept_.end());
    out_.key("properties");
    out_.openObject();
    for (const PropDef* p : kept_)
      field(p->name.c_str(), valueText(w, o, *p),
            [&] { return o.name + "'s " + p->name; });
    if (format) field("Format.NumberFormat", *format, [&] { return o.name + "'s Format.NumberFormat"; });
    out_.close();
  }

  Desktop& desk_;
  const fs::path& file_;
  json::Writer& out_;
  bool quiet_ = false;
  Share* share_ = nullptr;
  std::size_t nextRun_ = 0;  ///< the first of share_'s runs not yet met
  std::vector<const PropDef*> kept_;  ///< one object's properties, kept between objects
};

/// Objects a form must have before it is written across cores: below this, starting threads
/// costs about what they save.
constexpr std::size_t kAcrossCores = 4000;
/// Objects a thread must have to be worth starting.
constexpr std::size_t kPerThread = 2000;
/// Runs a thread gets, about: enough for a thread that falls behind to be made up by others.
constexpr std::size_t kRunsPerThread = 16;

/// How a form is shared out: its subtrees measured, then its objects cut into runs of whole
/// subtrees of about grain objects, a bigger subtree cut further.
struct Plan {
  Desktop& desk;
  Window& w;
  std::size_t grain;
  std::vector<std::uint32_t> sizes;  ///< each subtree's objects, by its root's place in the walk
  std::vector<bool> resolved;        ///< by class number
  Share share;

  /// Measures o's subtree, resolving every class on the way, so that the workers' reads change
  /// nothing; throws Abandoned for a form the walk on one thread must write (and refuse).
  std::uint32_t measure(Object& o, int depth) {
    if (depth > kFormFileMaxDepth || !o.classDef) throw Abandoned{};
    const std::size_t number = o.classDef->number;
    if (number >= resolved.size()) resolved.resize(number + 1);
    if (!resolved[number]) desk.resolveClassOf(o);
    resolved[number] = true;
    const std::size_t at = sizes.size();
    sizes.push_back(0);
    std::uint32_t size = 1;
    for (ObjId c : o.children) size += measure(w.objects.at(c), depth + 1);
    return sizes[at] = size;
  }

  /// Cuts o's children (o at place `at` of the walk, at depth) into runs.
  void cut(Object& o, std::size_t at, int depth) {
    std::size_t place = at + 1;
    Share::Run* open = nullptr;
    std::size_t inOpen = 0;
    for (std::size_t i = 0; i < o.children.size(); place += sizes[place], ++i) {
      if (sizes[place] > grain) {
        open = nullptr;
        cut(w.objects.at(o.children[i]), place, depth + 1);
        continue;
      }
      if (!open || inOpen >= grain) {
        share.runs.push_back(Share::Run{&o, i, i, depth + 1, std::nullopt, {}});
        open = &share.runs.back();
        inOpen = 0;
      }
      open->end = i + 1;
      inOpen += sizes[place];
    }
  }
};

/// The form's objects above its runs written around them, into share's pieces; false when
/// it is no form to share out, or a failure met there is for the walk on one thread to raise.
bool writeAround(Plan& plan, const fs::path& file) {
  json::Writer around([&plan](std::string_view piece) { plan.share.pieces.emplace_back(std::string(piece)); });
  try {
    plan.measure(plan.w.formObject(), 0);
    plan.cut(plan.w.formObject(), 0, 0);
    if (plan.share.runs.size() < 2) return false;
    Saver(plan.desk, file, around, &plan.share).window(plan.w);
    around.finish();
  } catch (...) {
    return false;
  }
  return true;
}

/// Writes a big form across cores into out, as the walk on one thread would; false, with
/// nothing written, for a form that walk must write.
bool writeAcrossCores(Desktop& desk, Window& w, const fs::path& file, AtomicFile& out) {
  const std::size_t objects = w.objects.size();
  const unsigned threads = Crew::threadsFor(objects, kPerThread, kAcrossCores, desk.options().threads);
  if (threads < 2) return false;
  Plan plan{desk, w, std::max<std::size_t>(256, objects / (threads * kRunsPerThread)), {}, {}, {}};
  if (!writeAround(plan, file)) return false;
  // The runs written are held until their turn: no more than two a thread ahead of it.
  Crew crew(plan.share.runs.size(), threads, [&](std::size_t i) {
    Share::Run& r = plan.share.runs[i];
    json::Writer branch(*r.start, json::Writer::Branch{});
    Saver(desk, file, branch, nullptr).run(w, r);
    r.text = branch.take();
  }, 2 * threads);
  for (auto& piece : plan.share.pieces) {
    if (const auto* text = std::get_if<std::string>(&piece)) {
      out.write(*text);
      continue;
    }
    Share::Run& r = plan.share.runs[std::get<std::size_t>(piece)];
    if (crew.await(std::get<std::size_t>(piece))) {
      out.write(r.text);
      std::string().swap(r.text);
      continue;
    }
    // Written again with the crew stopped, where what failed is raised as on one thread.
    crew.stop();
    json::Writer again(*r.start, json::Writer::Branch{}, [&out](std::string_view p) { out.write(p); });
    Saver(desk, file, again).run(w, r);
    again.handOn();
  }
  return true;
}

}  // namespace

namespace {

/// Whether the window is still wanted once its file is written: a batch command's last save
/// is the window's end.
enum class Afterwards { kept, done };

}  // namespace

std::jthread formfile::letGo(Window& w) {
  w.names.invalidate();
  auto gone = std::make_unique<ObjectTable<Object>>(w.objects.takeAll());
  return std::jthread([gone = std::move(gone)]() mutable { gone.reset(); });
}

namespace {

fs::path saveJsonFile(Desktop& desk, Window& w, const fs::path& file, SaveGuard guard, Afterwards after) {
  AtomicFile out(file, guard);
  if (!writeAcrossCores(desk, w, file, out)) {
    json::Writer writer([&out](std::string_view piece) { out.write(piece); });
    Saver(desk, file, writer).window(w);
    writer.finish();
  }
  std::jthread freeing;
  if (after == Afterwards::done) freeing = formfile::letGo(w);
  out.commit();
  return out.file();
}

/// Writes the window by the rules of AtomicFile.h; the file written, its links followed ("-"
/// for standard output).
fs::path writeChecked(Desktop& desk, WinId id, const fs::path& file, bool force, Afterwards after) {
  Window& w = desk.window(id);
  if (!isLfmPath(file) && w.kind != WindowKind::form && w.kind != WindowKind::report)
    throw FormFileError(file, 0, inQuotes(w.title) + " is no form or report and cannot be saved as one");
  const SaveGuard guard{w.readFrom ? &*w.readFrom : nullptr, force};
  try {
    return isLfmPath(file) ? saveLfmFile(desk, id, file, guard, after == Afterwards::done) : saveJsonFile(desk, w, file, guard, after);
  } catch (const FileChanged& e) {
    throw FormFileChanged(file, 0, e.what());
  } catch (const SaveRefused& e) {
    throw FormFileError(file, 0, e.what());
  } catch (const std::system_error& e) {
    throw FormFileError(file, 0, "cannot be written: " + e.code().message());
  }
}

}  // namespace

void saveFormFile(Desktop& desk, WinId id, const fs::path& file, bool force) {
  const fs::path written = writeChecked(desk, id, file, force, Afterwards::kept);
  Window& w = desk.window(id);
  w.history.markSaved();
  // Standard output is no file to come back to.
  if (written != "-") w.readFrom = stampOf(written);
}

void saveFormFileLastTime(Desktop& desk, WinId id, const fs::path& file, bool force) {
  writeChecked(desk, id, file, force, Afterwards::done);
  Window& w = desk.window(id);
  w.history.markSaved();
  w.readFrom.reset();
}

void writeFormFile(Desktop& desk, WinId id, const fs::path& file, bool force) {
  Window& w = desk.window(id);
  const bool overItsOwn = w.readFrom && sameFile(*w.readFrom, file);
  const fs::path written = writeChecked(desk, id, file, force, Afterwards::kept);
  // A copy over the file it was read from is its own write, not another program's.
  if (overItsOwn) w.readFrom = stampOf(written);
}

}  // namespace deskside
