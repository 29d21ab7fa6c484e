// Writing a form file: the window and its objects go out as they are walked, a piece of text at
// a time, into a temporary file that replaces the old one only once it is whole. An object
// writes the values set on it, in its class's order of properties; a value it does not hold
// is its class's default, which the file leaves out.
#include <algorithm>
#include <system_error>
#include <type_traits>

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

class Saver {
 public:
  Saver(Desktop& d, const fs::path& f, json::Writer& out) : desk_(d), file_(f), out_(out) {}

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
  [[noreturn]] void fail(const std::string& why) const { throw FormFileError(file_, 0, why); }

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
      for (ObjId c : o.children) object(w, w.objects.at(c), depth + 1);
      out_.close();
    }
    out_.close();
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
      field(p->name.c_str(), desk_.getPropertyAsString(w, o, p->id, p->name),
            [&] { return o.name + "'s " + p->name; });
    if (format) field("Format.NumberFormat", *format, [&] { return o.name + "'s Format.NumberFormat"; });
    out_.close();
  }

  Desktop& desk_;
  const fs::path& file_;
  json::Writer& out_;
  std::vector<const PropDef*> kept_;  ///< one object's properties, kept between objects
};

}  // namespace

namespace {

fs::path saveJsonFile(Desktop& desk, Window& w, const fs::path& file, SaveGuard guard) {
  AtomicFile out(file, guard);
  json::Writer writer([&out](std::string_view piece) { out.write(piece); });
  Saver(desk, file, writer).window(w);
  writer.finish();
  out.commit();
  return out.file();
}

/// Writes the window by the rules of AtomicFile.h; the file written, its links followed ("-"
/// for standard output).
fs::path writeChecked(Desktop& desk, WinId id, const fs::path& file, bool force) {
  Window& w = desk.window(id);
  if (!isLfmPath(file) && w.kind != WindowKind::form && w.kind != WindowKind::report)
    throw FormFileError(file, 0, inQuotes(w.title) + " is no form or report and cannot be saved as one");
  const SaveGuard guard{w.readFrom ? &*w.readFrom : nullptr, force};
  try {
    return isLfmPath(file) ? saveLfmFile(desk, id, file, guard) : saveJsonFile(desk, w, file, guard);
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
  const fs::path written = writeChecked(desk, id, file, force);
  Window& w = desk.window(id);
  w.history.markSaved();
  // Standard output is no file to come back to.
  if (written != "-") w.readFrom = stampOf(written);
}

void writeFormFile(Desktop& desk, WinId id, const fs::path& file, bool force) {
  Window& w = desk.window(id);
  const bool overItsOwn = w.readFrom && sameFile(*w.readFrom, file);
  const fs::path written = writeChecked(desk, id, file, force);
  // A copy over the file it was read from is its own write, not another program's.
  if (overItsOwn) w.readFrom = stampOf(written);
}

}  // namespace deskside
