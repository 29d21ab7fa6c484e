#include "desktop/windows/FormFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "desktop/Desktop.h"
#include "desktop/windows/JsonTree.h"
#include "frame/HostError.h"

namespace deskside {

namespace fs = std::filesystem;
using json::Node;

FormFileError::FormFileError(fs::path f, long l, const std::string& r)
    : std::runtime_error(f.string() + (l > 0 ? ":" + std::to_string(l) : std::string()) + ": " + r),
      file(std::move(f)),
      line(l),
      reason(r) {}

namespace {

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

/// Properties a file never holds: the name and the title have keys of their own, and the
/// rest is state of the moment rather than design.
bool keptElsewhere(const std::string& lowerName) {
  static const std::set<std::string> names{"name", "title", "select", "focus", "arrived"};
  return names.count(lowerName) != 0;
}

/// Whether a class may stand inside one of another class; why not, when it may not.
std::optional<std::string> misplaced(const std::string& cls, const std::string& parentCls, bool firstChild) {
  static const std::set<std::string> windowClasses{"Form", "Report", "Library", "Script"};
  const bool parentIsRoot = parentCls == "Form" || parentCls == "Report";
  if (parentIsRoot) {
    if (cls != "Page") return "a " + parentCls + " holds pages only, not a " + cls;
    return std::nullopt;
  }
  if (windowClasses.count(cls) || cls == "Page") return "a " + cls + " cannot stand inside a " + parentCls;
  if (cls == "Record" && !(parentCls == "TableFrame" && firstChild))
    return "a Record stands only as the first object of a TableFrame";
  if (cls == "List" && parentCls != "Field") return "a List stands only inside a Field";
  return std::nullopt;
}

bool validUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
    if (extra == 9 || s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

/// A noise name's number ("#Field7" of a Field gives 7), or 0.
long noiseNumber(const Object& o) {
  const std::string prefix = "#" + o.cls;
  if (o.name.size() <= prefix.size() || o.name.compare(0, prefix.size(), prefix) != 0) return 0;
  long n = 0;
  for (std::size_t i = prefix.size(); i < o.name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(o.name[i])) || n > 100000000) return 0;
    n = n * 10 + (o.name[i] - '0');
  }
  return n;
}

// ---------------------------------------------------------------- reading

class Loader {
 public:
  Loader(Desktop& d, fs::path f) : desk_(d), file_(std::move(f)) {}

  WinId load(const std::optional<std::string>& titleOverride) {
    const Node root = readTree();
    if (root.kind != Node::Kind::object) fail(root.line, "a form file holds one JSON object, not " + std::string(root.kindName()));
    checkKeys(root, {"format", "kind", "title", "mode", "position", "dataModel", "object"});
    const Node& format = need(root, "format", Node::Kind::integer);
    if (format.integer != kFormFileFormat)
      fail(format.line, "format " + std::to_string(format.integer) + " is not known; this desktop reads format " +
                            std::to_string(kFormFileFormat));
    const Node& kindNode = need(root, "kind", Node::Kind::string);
    const std::string kind = kindNode.text;
    if (kind != "form" && kind != "report") fail(kindNode.line, "\"kind\" is \"form\" or \"report\", not " + inQuotes(kind));
    const Node& titleNode = need(root, "title", Node::Kind::string);
    if (titleNode.text.empty()) fail(titleNode.line, "the title is empty");
    const std::string title = titleOverride.value_or(titleNode.text);
    std::string mode = "design";
    if (const Node* m = optional(root, "mode", Node::Kind::string)) {
      mode = m->text;
      bool ok = kind == "form" ? (mode == "design" || mode == "run")
                               : (mode == "design" || mode == "print" || mode == "data");
      if (!ok)
        fail(m->line, "a " + kind + " is in " + (kind == "form" ? "design or run" : "design, print or data") +
                          " mode, not " + inQuotes(mode));
    }
    std::optional<WindowPlace> place;
    if (const Node* p = optional(root, "position", Node::Kind::object)) place = readPlace(*p);
    std::vector<std::string> tables;
    if (const Node* dm = optional(root, "dataModel", Node::Kind::array)) tables = readDataModel(*dm);
    const Node& object = need(root, "object", Node::Kind::object);
    if (desk_.findWindow(title)) throw DesktopError("a window titled " + inQuotes(title) + " is open already");

    WinId id = desk_.openDocument(kind, title, mode);
    try {
      Window& w = desk_.window(id);
      if (place) w.place = *place;
      w.dataModel = tables;
      std::set<std::string> rootNames;
      build(object, w, w.formObj, "", 0, rootNames, true);
      long highest = 0;
      for (auto& [oid, o] : w.objects) highest = std::max(highest, noiseNumber(o));
      // Objects added later take numbers after every noise name the file brought along.
      w.counter = std::max(w.counter, highest);
    } catch (...) {
      desk_.closeWindow(id);
      throw;
    }
    return id;
  }

 private:
  [[noreturn]] void fail(long line, const std::string& why) const { throw FormFileError(file_, line, why); }

  Node readTree() {
    std::error_code ec;
    auto size = fs::file_size(file_, ec);
    if (ec) fail(0, "cannot be read: " + ec.message());
    if (size > kFormFileMaxBytes)
      fail(0, "the file is " + std::to_string(size) + " bytes; form files are limited to 64 MiB");
    std::ifstream in(file_, std::ios::binary);
    if (!in) fail(0, "cannot be read: " + std::string(std::strerror(errno)));
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    if (in.gcount() != std::streamsize(size)) fail(0, "cannot be read to its end");
    // Objects nest two JSON levels each (the object, its list of contents) below the two of
    // the file and the form object; one more for a properties object, one for good measure.
    try {
      return json::parse(text, 2 * kFormFileMaxDepth + 6);
    } catch (const json::SyntaxError& e) {
      std::string why = e.what();
      if (why.rfind("nesting deeper", 0) == 0) why = "objects nest deeper than " + std::to_string(kFormFileMaxDepth) + " levels";
      fail(e.line, why);
    }
  }

  void checkKeys(const Node& n, std::initializer_list<const char*> allowed) const {
    for (auto& m : n.members) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || m.key == a;
      if (!ok) fail(m.line, "unknown key " + inQuotes(m.key));
    }
    // Objects have a handful of keys: a scan costs less than a set per object.
    for (std::size_t i = 1; i < n.members.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (n.members[i].key == n.members[j].key)
          fail(n.members[i].line, "the key " + inQuotes(n.members[i].key) + " is given twice");
  }

  const Node& need(const Node& n, const char* key, Node::Kind kind) const {
    const Node* v = optional(n, key, kind);
    if (!v) fail(n.line, "the key " + inQuotes(key) + " is missing");
    return *v;
  }

  const Node* optional(const Node& n, const char* key, Node::Kind kind) const {
    const Node* v = n.find(key);
    if (v && v->kind != kind) {
      Node want;
      want.kind = kind;
      fail(v->line, inQuotes(key) + " is " + want.kindName() + ", not " + v->kindName());
    }
    return v;
  }

  WindowPlace readPlace(const Node& p) const {
    checkKeys(p, {"x", "y", "w", "h"});
    auto get = [&](const char* k) {
      const Node& v = need(p, k, Node::Kind::integer);
      if (v.integer < -1000000 || v.integer > 1000000) fail(v.line, inQuotes(k) + " is out of range");
      return long(v.integer);
    };
    return {get("x"), get("y"), get("w"), get("h")};
  }

  /// The tables of the form's data model, as the form holds them (":WORK:ORDERS.DB").
  std::vector<std::string> readDataModel(const Node& dm) const {
    std::vector<std::string> tables;
    std::set<std::string> seen;
    for (const Node& t : dm.items) {
      if (t.kind != Node::Kind::string) fail(t.line, "a table of the data model is a text, not " + std::string(t.kindName()));
      if (t.text.find_first_not_of(" \t") == std::string::npos) fail(t.line, "a table of the data model is blank");
      // The data model matches its tables whatever their case, so a second spelling is the same table.
      if (!seen.insert(lower(t.text)).second)
        fail(t.line, "the table " + inQuotes(t.text) + " is in the data model twice");
      tables.push_back(t.text);
    }
    return tables;
  }

  /// Makes (or, for the objects a window or table frame brings along, takes over) one object
  /// and then its contents. siblings holds the names taken in the container so far.
  void build(const Node& n, Window& w, ObjId existing, const std::string& parentCls, int depth,
             std::set<std::string>& siblings, bool firstChild, ObjId parent = 0) {
    if (n.kind != Node::Kind::object) fail(n.line, "an object is written as a JSON object, not " + std::string(n.kindName()));
    if (depth > kFormFileMaxDepth) fail(n.line, "objects nest deeper than " + std::to_string(kFormFileMaxDepth) + " levels");
    checkKeys(n, {"class", "name", "properties", "children", "columns"});
    const Node& clsNode = need(n, "class", Node::Kind::string);
    const std::string& cls = clsNode.text;
    const ClassDef* def = desk_.model().cls(cls);
    if (!def) fail(clsNode.line, "there is no class " + inQuotes(cls));
    if (depth == 0) {
      const std::string want = w.kind == "report" ? "Report" : "Form";
      if (cls != want) fail(clsNode.line, "the object of a " + w.kind + " is of class " + want + ", not " + cls);
    } else if (auto why = misplaced(cls, parentCls, firstChild)) {
      fail(clsNode.line, *why);
    }
    ObjId id = existing;
    if (id && w.objects.at(id).cls != cls) id = 0;
    std::string name;
    if (const Node* nm = optional(n, "name", Node::Kind::string)) {
      if (nm->text.empty() || nm->text.find_first_not_of(" \t") == std::string::npos || nm->text.find('.') != std::string::npos)
        fail(nm->line, "the name " + inQuotes(nm->text) + " is blank or holds a \".\"");
      name = nm->text;
    }
    if (!id) id = desk_.newObject(w, cls, name, parent);
    Object& o = w.objects.at(id);
    if (!name.empty()) o.name = name;
    if (!siblings.insert(o.name).second)
      fail(n.line, "two objects in the same container are named " + inQuotes(o.name));
    if (const Node* cols = optional(n, "columns", Node::Kind::array)) setColumns(w, o, *cols);
    if (const Node* props = optional(n, "properties", Node::Kind::object)) setProperties(w, id, *def, *props);
    const Node* children = optional(n, "children", Node::Kind::array);
    if (!children) return;
    // A window comes with its first page and a table frame with its record: the file's first
    // object of that class takes their place.
    const std::vector<ObjId> brought = w.objects.at(id).children;
    std::set<std::string> names;
    bool first = true;
    for (const Node& c : children->items) {
      ObjId reuse = 0;
      if (first && !brought.empty()) reuse = brought.front();
      if (reuse) {
        const Node* cc = c.kind == Node::Kind::object ? c.find("class") : nullptr;
        if (!cc || cc->kind != Node::Kind::string || cc->text != w.objects.at(reuse).cls) {
          reuse = 0;
          if (cls == "TableFrame") fail(c.line, "the first object of a TableFrame is its Record");
        }
      }
      build(c, w, reuse, cls, depth + 1, names, first, id);
      first = false;
    }
  }

  void setColumns(Window& w, Object& o, const Node& cols) {
    if (o.cls != "TableFrame") fail(cols.line, "only a TableFrame has \"columns\"");
    if (cols.items.size() > 255) fail(cols.line, "a TableFrame has at most 255 columns");
    std::vector<long> widths;
    for (const Node& c : cols.items) {
      if (c.kind != Node::Kind::integer || c.integer < 0 || c.integer > 1000000)
        fail(c.line, "a column width is a whole number of twips from 0 to 1000000");
      widths.push_back(long(c.integer));
    }
    o.columnWidths = widths;
    (void)w;
  }

  void setProperties(Window& w, ObjId id, const ClassDef& def, const Node& props) {
    const int bit = desk_.options().version == "4.5" ? v45 : v50;
    for (std::size_t i = 0; i < props.members.size(); ++i) {
      const auto& m = props.members[i];
      for (std::size_t j = 0; j < i; ++j)
        if (sameName(props.members[j].key, m.key)) fail(m.line, "the property " + m.key + " is given twice");
      const std::string key = lower(m.key);
      if (keptElsewhere(key)) fail(m.line, m.key + " is not kept among the properties");
      if (m.value.kind != Node::Kind::string)
        fail(m.value.line, "the value of " + m.key + " is a text as the host shows it, not " + m.value.kindName());
      std::string name = "Format.NumberFormat";
      if (key != lower(name)) {
        const PropDef* p = def.find(m.key);
        if (!p || !(p->versions & bit))
          fail(m.line, inQuotes(m.key) + " is not a property of " + def.name + " in version " + desk_.options().version);
        if (p->access != Access::ReadWrite || p->type == PropType::ObjRef)
          fail(m.line, m.key + " of " + def.name + " is set by the host and cannot be kept in a file");
        if (def.name == "TableFrame" && (key == "ncols" || key == "columnwidth"))
          fail(m.line, "a TableFrame's columns are kept in \"columns\"");
        name = p->name;
      }
      try {
        desk_.setProperty(w.id, id, name, m.value.text);
      } catch (const HostError& e) {
        desk_.errorClear();
        fail(m.value.line, "the host refuses " + inQuotes(m.value.text) + " for " + m.key + ": " + e.text);
      }
    }
  }

  Desktop& desk_;
  fs::path file_;
};

// ---------------------------------------------------------------- writing

using ojson = nlohmann::ordered_json;

class Saver {
 public:
  Saver(Desktop& d, fs::path f) : desk_(d), file_(std::move(f)) {}

  std::string text(Window& w) {
    ojson doc;
    doc["format"] = kFormFileFormat;
    doc["kind"] = w.kind;
    doc["title"] = checked(w.title, "the window's title");
    doc["mode"] = w.mode;
    doc["position"] = {{"x", w.place.x}, {"y", w.place.y}, {"w", w.place.w}, {"h", w.place.h}};
    // Written only when there is one, so that a form without tables keeps the file it had.
    if (!w.dataModel.empty()) {
      ojson tables = ojson::array();
      for (const std::string& t : w.dataModel) tables.push_back(checked(t, "a table of the data model"));
      doc["dataModel"] = std::move(tables);
    }
    doc["object"] = object(w, w.formObject(), 0);
    try {
      return doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
      fail("a text of the form is not valid UTF-8");
    }
  }

 private:
  [[noreturn]] void fail(const std::string& why) const { throw FormFileError(file_, 0, why); }

  const std::string& checked(const std::string& s, const std::string& what) const {
    if (!validUtf8(s)) fail(what + " is not valid UTF-8 text");
    return s;
  }

  ojson object(Window& w, Object& o, int depth) {
    if (depth > kFormFileMaxDepth)
      fail(o.name + " nests deeper than " + std::to_string(kFormFileMaxDepth) + " levels, more than a form file holds");
    ojson j;
    j["class"] = o.cls;
    j["name"] = checked(o.name, "the name of an object");
    if (o.cls == "TableFrame") j["columns"] = o.columnWidths;
    ojson props = ojson::object();
    const ClassDef* def = desk_.model().cls(o.cls);
    const int bit = desk_.options().version == "4.5" ? v45 : v50;
    for (const PropDef& p : def->props) {
      if (!(p.versions & bit) || p.access != Access::ReadWrite || p.type == PropType::ObjRef) continue;
      if (keptElsewhere(lower(p.name))) continue;
      if (auto* marker = std::get_if<std::string>(&p.def); marker && !marker->empty() && (*marker)[0] == '\x01') continue;
      if (o.cls == "TableFrame" && (p.name == "NCols" || p.name == "ColumnWidth")) continue;
      if (const Value* v = o.storedOrDefault(p.name); !v || *v == p.def) continue;
      props[p.name] = checked(desk_.getPropertyAsString(w.id, o.id, p.name), o.name + "'s " + p.name);
    }
    // The display format is answered for every object, outside the class tables.
    if (const Value* f = o.storedOrDefault("Format.NumberFormat"); f && !valueText(*f).empty())
      props["Format.NumberFormat"] = checked(valueText(*f), o.name + "'s Format.NumberFormat");
    if (!props.empty()) j["properties"] = std::move(props);
    if (!o.children.empty()) {
      ojson kids = ojson::array();
      for (ObjId c : o.children) kids.push_back(object(w, w.objects.at(c), depth + 1));
      j["children"] = std::move(kids);
    }
    return j;
  }

  Desktop& desk_;
  fs::path file_;
};

/// Writes text to a temporary file beside target and renames it over target; on any failure
/// the temporary file goes and target is as it was.
void writeAtomically(const fs::path& target, const std::string& text) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw FormFileError(target, 0, "cannot be written: " + std::string(std::strerror(errno)));
  auto failWith = [&](int code) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    throw FormFileError(target, 0, "cannot be written: " + std::string(std::strerror(code)));
  };
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      failWith(errno);
    }
    done += std::size_t(n);
  }
  // The new file keeps the old one's permissions; a new one gets the usual ones.
  struct stat st;
  mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) failWith(errno);
  if (::close(fd) != 0) {
    int code = errno;
    ::unlink(tmpl.c_str());
    throw FormFileError(target, 0, "cannot be written: " + std::string(std::strerror(code)));
  }
  if (::rename(tmpl.c_str(), target.c_str()) != 0) {
    int code = errno;
    ::unlink(tmpl.c_str());
    throw FormFileError(target, 0, "cannot be written: " + std::string(std::strerror(code)));
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

WinId loadFormFile(Desktop& desk, const fs::path& file, const std::optional<std::string>& title) {
  return Loader(desk, file).load(title);
}

void saveFormFile(Desktop& desk, WinId id, const fs::path& file) {
  Window& w = desk.window(id);
  if (w.kind != "form" && w.kind != "report")
    throw FormFileError(file, 0, inQuotes(w.title) + " is no form or report and cannot be saved as one");
  writeAtomically(file, Saver(desk, file).text(w));
}

}  // namespace deskside
