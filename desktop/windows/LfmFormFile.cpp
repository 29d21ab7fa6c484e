#include "desktop/windows/LfmFormFile.h"

#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "desktop/Desktop.h"
#include "desktop/windows/AtomicFile.h"
#include "desktop/windows/FormFile.h"
#include "desktop/windows/FormFileRules.h"
#include "formats/lfm/Mapping.h"
#include "formats/lfm/Reader.h"
#include "formats/lfm/Writer.h"
#include "frame/HostError.h"

namespace deskside {

namespace fs = std::filesystem;
using formfile::inQuotes;

namespace {

// ---------------------------------------------------------------- reading

class LfmLoader {
 public:
  LfmLoader(Desktop& d, const fs::path& f) : desk_(d), file_(f) {}

  WinId open(lfm::Document doc, const lfm::HostForm& form, const std::optional<std::string>& title) {
    const std::string t = title.value_or(form.title);
    if (desk_.findWindow(t)) throw DesktopError("a window titled " + inQuotes(t) + " is open already");
    const WinId id = desk_.openDocument(WindowKind::form, t, "design");
    try {
      Window& w = desk_.window(id);
      auto origin = std::make_shared<LfmOrigin>();
      if (form.place) w.place = {form.place->x, form.place->y, form.place->w, form.place->h};
      else origin->placeTaken = w.place;
      w.dataModel = form.dataModel;
      Object& formObj = w.formObject();
      if (!form.form.name.empty()) formObj.name = form.form.name;
      origin->blocks[w.formObj] = form.form.origin;
      const lfm::HostObject& page = form.form.children.at(0);
      const ObjId pageId = formObj.children.at(0);
      setProperties(w, pageId, page);
      std::unordered_set<std::string> names;
      for (const lfm::HostObject& c : page.children) make(w, c, pageId, "Page", 1, names, *origin);
      origin->doc = std::move(doc);
      w.lfm = std::move(origin);
    } catch (...) {
      desk_.closeWindow(id);
      throw;
    }
    return id;
  }

 private:
  [[noreturn]] void fail(long line, const std::string& why) const { throw FormFileError(file_, line, why); }

  void make(Window& w, const lfm::HostObject& h, ObjId parent, const std::string& parentCls, int depth,
            std::unordered_set<std::string>& siblings, LfmOrigin& origin) {
    if (depth > kFormFileMaxDepth) fail(h.line, "objects nest deeper than " + std::to_string(kFormFileMaxDepth) + " levels");
    const ClassDef* def = h.foreign ? &desk_.model().foreignClass(h.cls) : desk_.model().cls(h.cls);
    if (!def) fail(h.line, "there is no class " + inQuotes(h.cls));
    if (auto why = formfile::misplaced(h.cls, parentCls, siblings.empty())) fail(h.line, *why);
    const ObjId id = desk_.newObject(w, def->name, h.name, parent);
    const Object& o = w.objects.at(id);
    if (!siblings.insert(o.name).second) fail(h.line, "two objects in the same container are named " + inQuotes(o.name));
    origin.blocks[id] = h.origin;
    if (h.columns) w.objects.at(id).columnWidths = *h.columns;
    setProperties(w, id, h);
    std::unordered_set<std::string> names;
    // A table frame comes with its record, which the file has no block for.
    for (ObjId brought : w.objects.at(id).children) names.insert(w.objects.at(brought).name);
    for (const lfm::HostObject& c : h.children) make(w, c, id, def->name, depth + 1, names, origin);
  }

  void setProperties(Window& w, ObjId id, const lfm::HostObject& h) {
    for (const lfm::HostProp& p : h.props) {
      try {
        desk_.setProperty(w.id, id, p.name, p.text);
      } catch (const HostError& e) {
        desk_.errorClear();
        fail(h.line, "the host refuses " + inQuotes(p.text) + " for " + p.name + " of " +
                         (h.name.empty() ? h.cls : h.name) + ": " + e.text());
      }
    }
  }

  Desktop& desk_;
  const fs::path& file_;
};

// ---------------------------------------------------------------- writing

/// The window's form as the mapping takes it: every mapped property of every object with its
/// raw text, and the block each object came from.
class HostFormOf {
 public:
  HostFormOf(Desktop& d, Window& w) : desk_(d), w_(w) {}

  lfm::HostForm form() {
    lfm::HostForm f;
    f.title = w_.title;
    // A form whose file gives it no place is given one only once its window has moved or been
    // sized: the desktop's own place for it would otherwise stand in the file, over the place
    // an inherited form or a frame takes from elsewhere.
    const WindowPlace& p = w_.place;
    const std::optional<WindowPlace>& taken = w_.lfm ? w_.lfm->placeTaken : std::nullopt;
    if (taken != p) f.place = lfm::HostPlace{p.x, p.y, p.w, p.h};
    f.dataModel = w_.dataModel;
    f.form = object(w_.formObject(), true);
    return f;
  }

 private:
  lfm::HostObject object(const Object& o, bool isForm) {
    lfm::HostObject h;
    h.cls = o.cls;
    h.foreign = desk_.model().isForeign(*o.classDef);
    h.name = o.name;
    if (w_.lfm)
      if (auto b = w_.lfm->blocks.find(o.id); b != w_.lfm->blocks.end()) h.origin = b->second;
    if (!isForm) {
      const std::vector<std::string>& names = mapped(o.cls, h.foreign);
      h.props.reserve(names.size());
      for (const std::string& name : names) {
        const PropDef* def = o.classDef->find(name);
        const Value* v = def ? o.storedOrDefault(def->name) : nullptr;
        if (!v) continue;
        h.props.push_back({name, valueText(*v), *v == def->def});
      }
    }
    if (o.cls == "TableFrame") h.columns = o.columnWidths;
    h.children.reserve(o.children.size());
    for (ObjId c : o.children) h.children.push_back(object(w_.objects.at(c), false));
    return h;
  }

  /// The mapped properties of a class, asked of the mapping once per class rather than once
  /// per object.
  const std::vector<std::string>& mapped(const std::string& cls, bool foreign) {
    auto& known = foreign ? foreignMapped_ : mapped_;
    auto it = known.find(cls);
    if (it == known.end()) it = known.emplace(cls, lfm::mappedHostProperties(cls, foreign)).first;
    return it->second;
  }

  Desktop& desk_;
  Window& w_;
  std::unordered_map<std::string, std::vector<std::string>> mapped_, foreignMapped_;
};

/// The name and class a new file's form takes: the form object's name when it is a Pascal
/// name, else Form1; its class T and the name.
lfm::Document newDocumentFor(const Window& w, const fs::path& file) {
  std::string name = w.objects.at(w.formObj).name;
  bool pascal = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name)
    pascal = pascal && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  if (!pascal) name = "Form1";
  return lfm::newDocument(file.string(), name, "T" + name);
}

/// The window's form written into its document (a new one when it was not read from a file),
/// with the record of each change only when noting: a save wants the document alone. A last
/// save takes the window's document and lets its objects go once they are read.
lfm::Written written(Desktop& desk, WinId id, const fs::path& file, bool noting, bool last = false) {
  Window& w = desk.window(id);
  if (w.kind != WindowKind::form)
    throw FormFileError(file, 0, inQuotes(w.title) + " is no form and cannot be saved as a Lazarus form file");
  const lfm::HostForm now = HostFormOf(desk, w).form();
  lfm::Document base;
  if (!w.lfm) base = newDocumentFor(w, file);
  else if (last && w.lfm.use_count() == 1)
    // Nothing reads the document after the window's last save, and no other window shares it:
    // it is taken, not copied. (The window holds it const so that windows can share it; it was
    // made as a LfmOrigin of its own when the file was read.)
    base = std::move(const_cast<LfmOrigin&>(*w.lfm).doc);
  else
    base = w.lfm->doc;
  base.file = file.string();
  std::jthread freeing;
  if (last) freeing = formfile::letGo(w);
  try {
    if (!noting) return {lfm::writtenDocument(std::move(base), now), {}};
    return lfm::fromHost(base, now);
  } catch (const lfm::LfmError& e) {
    throw FormFileError(file, e.line, e.reason);
  }
}

}  // namespace

bool isLfmPath(const fs::path& file) { return lfm::sameName(file.extension().string(), ".lfm"); }

WinId loadLfmFile(Desktop& desk, const fs::path& file, const std::optional<std::string>& title) {
  lfm::Document doc;
  try {
    doc = lfm::readLfmFile(file);
  } catch (const lfm::LfmError& e) {
    throw FormFileError(file, e.line, e.reason);
  }
  const lfm::HostForm form = lfm::toHost(doc);
  return LfmLoader(desk, file).open(std::move(doc), form, title);
}

fs::path saveLfmFile(Desktop& desk, WinId id, const fs::path& file, SaveGuard guard, bool last) {
  const std::string text = lfm::writeLfm(written(desk, id, file, false, last).doc);
  AtomicFile out(file, guard);
  out.write(text);
  out.commit();
  return out.file();
}

std::vector<lfm::Change> lfmChanges(Desktop& desk, WinId id, const fs::path& file) {
  return written(desk, id, file, true).changes;
}

}  // namespace deskside
