// Reading a form file as it is parsed, without a tree of the whole document: each object is
// made as soon as its class, name, columns and properties are read (when its "children" key
// comes, or its end), and then its contents one by one, so that what is held at any time is
// one object's keys for each level open. Files keep that order when this desktop writes them.
// A file written in another order is read all the same: the window waits for its head (format,
// kind, title) and an object for its class, by reading what cannot be made yet into a small
// tree and making it once the missing key has come; keys after an object's contents are
// applied at its end.
//
// Every check names the line of what is wrong; anything that fails once the window is open
// closes it again, so a failed load leaves nothing behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "desktop/Desktop.h"
#include "desktop/windows/FormFile.h"
#include "desktop/windows/FormFileRules.h"
#include "desktop/windows/JsonTree.h"
#include "desktop/windows/LfmFormFile.h"
#include "frame/HostError.h"

namespace deskside {

namespace fs = std::filesystem;
using formfile::inQuotes;
using json::Node;
using Kind = Node::Kind;

namespace {

/// The keys of the file's object and of an object of the form, each with its place.
constexpr std::string_view fileKeys[] = {"format", "kind", "title", "mode", "position", "dataModel", "object"};
constexpr std::string_view objectKeys[] = {"class", "foreign", "name", "properties", "children", "columns"};
constexpr std::size_t kObjectKey = 6, kNoKey = std::size_t(-1);
constexpr std::size_t kClassKey = 0, kForeignKey = 1, kNameKey = 2, kPropertiesKey = 3, kChildrenKey = 4, kColumnsKey = 5;
static_assert(fileKeys[kObjectKey] == "object" && objectKeys[kClassKey] == "class" && objectKeys[kForeignKey] == "foreign" &&
              objectKeys[kNameKey] == "name" && objectKeys[kPropertiesKey] == "properties" &&
              objectKeys[kChildrenKey] == "children" && objectKeys[kColumnsKey] == "columns");

/// The members of an object of the form by their key's place among objectKeys, found in one
/// pass: making an object asks for most of its keys, and a search for each read its members
/// again and again. A key given twice is found as Node::find finds it, the first time.
class ObjectMembers {
 public:
  explicit ObjectMembers(const Node& n) {
    for (const auto& m : n.members)
      for (std::size_t i = 0; i < std::size(objectKeys); ++i)
        if (m.key == objectKeys[i]) {
          if (!at_[i]) at_[i] = &m.value;
          break;
        }
  }
  const Node* operator[](std::size_t i) const { return at_[i]; }

 private:
  const Node* at_[std::size(objectKeys)] = {};
};

/// The names taken among one container's contents: views of the objects' own names, which stay
/// where they are (objects do not move) and change only where a late name replaces one, taken
/// out first. Open addressing, with no allocation per name: a big form's containers take
/// hundreds of thousands of them. Each slot keeps its name's hash, so that growing moves the
/// names without hashing them again and a name is compared only with those of the same hash.
class Names {
 public:
  /// False when the name is taken already.
  bool insert(std::string_view name) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::size_t h = std::hash<std::string_view>{}(name);
    Slot& slot = find(name, h);
    if (slot.name.data()) return false;
    slot = Slot{name, h};
    ++used_;
    return true;
  }
  /// Takes no name, keeping the room of a few for the next container.
  void clear() {
    if (slots_.size() > 64) slots_ = {};
    else slots_.assign(slots_.size(), Slot());
    used_ = 0;
  }
  void erase(std::string_view name) {
    std::vector<Slot> kept;
    for (const Slot& s : slots_)
      if (s.name.data() && s.name != name) kept.push_back(s);
    rebuild(kept, slots_.size());
  }

 private:
  struct Slot {
    std::string_view name;  ///< null for a free slot
    std::size_t hash = 0;
  };
  /// The slot of the name, or the free one where it goes.
  Slot& find(std::string_view name, std::size_t h) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i].name.data() && (slots_[i].hash != h || slots_[i].name != name)) i = (i + 1) & mask;
    return slots_[i];
  }
  void grow() {
    std::vector<Slot> kept;
    kept.reserve(used_);
    for (const Slot& s : slots_)
      if (s.name.data()) kept.push_back(s);
    rebuild(kept, std::max<std::size_t>(8, 2 * slots_.size()));
  }
  void rebuild(const std::vector<Slot>& names, std::size_t size) {
    slots_.assign(size, Slot());
    used_ = 0;
    const std::size_t mask = size - 1;
    for (const Slot& n : names) {
      std::size_t i = n.hash & mask;
      while (slots_[i].name.data()) i = (i + 1) & mask;
      slots_[i] = n;
      ++used_;
    }
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

/// A noise name's number ("#Field7" of a Field gives 7), or 0.
long noiseNumber(const Object& o) {
  const std::string_view name = o.name;
  const std::size_t digits = 1 + o.cls.size();  // where the number starts, after "#" and the class
  if (name.size() <= digits || name[0] != '#' || name.substr(1, o.cls.size()) != o.cls) return 0;
  long n = 0;
  for (std::size_t i = digits; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(o.name[i])) || n > 100000000) return 0;
    n = n * 10 + (o.name[i] - '0');
  }
  return n;
}

/// The whole number at p as its own text: at most fifteen digits, the first of them no 0 unless
/// it is the only one, a minus only before a number that is not 0. Where it ends, nullptr for
/// any other text; v is the number.
const char* ownWhole(const char* p, const char* end, std::int64_t& v) {
  const bool minus = p != end && *p == '-';
  if (minus) ++p;
  const char* const digits = p;
  const char* const most = end - p > 16 ? p + 16 : end;
  std::int64_t n = 0;
  for (unsigned d; p != most && (d = unsigned(*p) - '0') <= 9; ++p) n = n * 10 + d;
  const std::ptrdiff_t count = p - digits;
  if (count == 0 || count > 15 || (count > 1 && *digits == '0') || (minus && n == 0)) return nullptr;
  v = minus ? -n : n;
  return p;
}

/// The value a point's or whole number's text reads as, where the text is the one the value
/// itself is written as ("(240,0)", "10"); nullopt for any other text and any other type. The
/// host takes such a value exactly as it takes its text (PropertyInput), so a file's points
/// and sizes, most of what it sets, are read once instead of twice.
std::optional<Value> ownValue(PropType type, const std::string& text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::int64_t x = 0, y = 0;
  if (type == PropType::Point) {
    if (p == end || *p != '(') return std::nullopt;
    p = ownWhole(p + 1, end, x);
    if (!p || p == end || *p != ',') return std::nullopt;
    p = ownWhole(p + 1, end, y);
    if (!p || p + 1 != end || *p != ')') return std::nullopt;
    return Value{Point{long(x), long(y)}};
  }
  if (type != PropType::SmallInt && type != PropType::LongInt) return std::nullopt;
  if (ownWhole(p, end, x) != end) return std::nullopt;
  return Value{x};
}

/// Where an object of the file goes.
struct Slot {
  ObjId parent = 0;
  std::string_view parentCls;  ///< "" for the form object; the container's own class name, which stays
  int depth = 0;
  bool first = true;  ///< the container's first object
  ObjId brought = 0;  ///< what the container came with (a window's page, a table frame's record)
};

/// What the loader is in the middle of: the file's object, an object of the form, or an
/// object's contents.
struct Frame {
  enum class Type { file, object, contents };
  explicit Frame(Type t) : type(t) {}
  /// The frame as made anew, with the room its head and names had kept.
  void reset(Type t) {
    type = t;
    head.kind = Kind::null;
    head.line = 0;
    head.members.clear();
    keys = 0;
    slot = Slot{};
    id = 0;
    madeWith = 0;
    names.clear();
    brought = 0;
    first = true;
  }
  Type type;
  Node head;                      ///< the keys read so far but an object's contents
  unsigned keys = 0;              ///< the keys read so far, a bit each, for one given twice
  Slot slot;                      ///< an object's place
  ObjId id = 0;                   ///< the object, once made; the container, for contents
  std::size_t madeWith = 0;       ///< how many of head's members had come when it was made
  Names names;                    ///< the names taken among contents
  ObjId brought = 0;              ///< the first object a container came with, if any
  bool first = true;
};

/// The open frames, innermost last. A closed frame keeps its room for the next one opened at
/// its depth, so that the frame of each of a big form's objects allocates nothing; room for
/// the deepest nesting is made at the start, so a frame stays where it is while others open.
class Frames {
 public:
  explicit Frames(std::size_t deepest) { open_.reserve(deepest); }
  Frame& push(Frame::Type t) {
    if (size_ == open_.size()) open_.emplace_back(t);
    else open_[size_].reset(t);
    return open_[size_++];
  }
  void pop() { --size_; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  Frame& back() { return open_[size_ - 1]; }
  Frame& operator[](std::size_t i) { return open_[i]; }

 private:
  std::vector<Frame> open_;
  std::size_t size_ = 0;
};

/// The window's keys, checked.
struct Head {
  std::string kind;
  std::string title;
  const Node* mode = nullptr;
  std::optional<WindowPlace> place;
  std::vector<std::string> tables;
};

class Loader : public json::Handler {
 public:
  Loader(Desktop& d, fs::path f, const std::optional<std::string>& title)
      : desk_(d), file_(std::move(f)), titleOverride_(title), versionBit_(formfile::versionBit(d.options().version)) {}

  WinId load();

  void value(Node&& n) override;
  void open(Kind kind, long line) override;
  void key(std::string&& k, long line) override;
  void close() override;

 private:
  [[noreturn]] void fail(long line, const std::string& why) const { throw FormFileError(file_, line, why); }
  void readAll();
  void checkRead(const json::Source& source) const;

  // events
  void collect(Node&& n);
  void startCollecting();
  void deliver(Node&& n);
  void closeFile(Frame& f);
  void closeObject(Frame& f);
  void pushObject(const Slot& at);
  Slot slotIn(const Frame& contents) const;
  ObjId firstBrought(ObjId container) const;

  // the window
  Head readHead(const Node& root) const;
  bool headComplete(const Node& root) const;
  void openWindow(const Head& h);
  WindowPlace readPlace(const Node& p) const;
  std::vector<std::string> readDataModel(const Node& dm) const;

  // objects
  /// keysChecked: n's keys were checked one by one as they came.
  ObjId make(const Node& n, const ObjectMembers& keys, const Slot& at, Names& siblings, bool keysChecked = false);
  const ClassDef* foreignClass(const ObjectMembers& keys, const Node& clsNode);
  const ClassDef* hostClass(const std::string& cls);
  void makeWhole(const Node& n, const Slot& at, Names& siblings, bool keysChecked = false);
  ObjId reusable(const Node& n, const ObjectMembers& keys, const Slot& at) const;
  /// The name a "name" member gives (nm, unchecked; nullptr for none), "" for none.
  std::string nameIn(const Node* nm) const;
  void applyLate(Frame& f);
  void setColumns(Object& o, const Node& cols) const;
  void setProperties(ObjId id, const ClassDef& def, const Node& props);

  // schema
  /// The key's place among those of its frame's kind (fileKeys, objectKeys); refused when unknown
  /// or given twice.
  std::size_t checkKey(Frame& f, std::string_view k, long line) const;
  void checkKeys(const Node& n, std::initializer_list<std::string_view> allowed) const;
  const Node& need(const Node& n, std::string_view key, Kind kind) const;
  const Node* optional(const Node& n, std::string_view key, Kind kind) const;
  /// v, the member of that key found already (nullptr for none), checked as optional and need
  /// check it.
  const Node* checked(const Node* v, std::string_view key, Kind kind) const;
  const Node& needed(const Node& n, const Node* v, std::string_view key, Kind kind) const;

  Desktop& desk_;
  fs::path file_;
  std::optional<std::string> titleOverride_;
  int versionBit_;  ///< the running version's, which decides what properties a class has
  /// Objects nest two JSON levels each (the object, its list of contents) below the two of
  /// the file and the form object; one more for a properties object, one for good measure.
  static constexpr int kDeepest = 2 * kFormFileMaxDepth + 6;
  Frames frames_{kDeepest + 2};
  json::NodeBuilder collected_;
  bool collecting_ = false;
  std::string pendingKey_;
  long pendingKeyLine_ = 0;
  std::size_t pendingIndex_ = kNoKey;  ///< pendingKey_'s place among its frame's keys, until it is taken
  WinId window_ = 0;
  Window* w_ = nullptr;  ///< the window, once open
  bool objectRead_ = false;  ///< the file's object was made as it was read
  std::vector<PropId> taken_;  ///< the properties one object's file set so far
  /// The classes found so far: a form uses a few of the model's many, object after object.
  std::vector<const ClassDef*> classesMet_;
  /// The property keys met so far, as the file spells them, each resolved once: a form's
  /// objects use the same few, object after object. Kept for the first few dozen.
  struct KeyMet {
    std::string key;
    std::optional<PropId> id;
  };
  std::vector<KeyMet> keysMet_;
  /// For each class whose objects the file has set properties on, the properties the file's
  /// rules were found to let it keep (their definitions, by id; nullptr for one not found so yet).
  struct Keepable {
    const ClassDef* cls;
    std::vector<const PropDef*> props;
  };
  std::vector<Keepable> keepable_;
  std::optional<PropId> keyId(const std::string& key);
  std::vector<const PropDef*>& keepableOf(const ClassDef& def);
};

// ---------------------------------------------------------------- reading the file

WinId Loader::load() {
  try {
    readAll();
  } catch (...) {
    if (window_) desk_.closeWindow(window_);
    throw;
  }
  return window_;
}

void Loader::readAll() {
  // Not blocking: a FIFO put in the file's place since it was looked at must not hang the open.
  const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) fail(0, "cannot be read: " + std::string(std::strerror(errno)));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) fail(0, "cannot be read: " + std::string(std::strerror(errno)));
  if (!S_ISREG(st.st_mode)) fail(0, notRegularFile(st.st_mode) + "; give the path of a form file");
  const auto size = std::uintmax_t(st.st_size);
  if (size > kFormFileMaxBytes)
    fail(0, "the file is " + std::to_string(size) + " bytes; form files are limited to 64 MiB");
  json::Source source(fd, size);
  try {
    json::read(source, *this, kDeepest);
  } catch (const json::SyntaxError& e) {
    checkRead(source);
    std::string why = e.what();
    if (why.rfind("nesting deeper", 0) == 0) why = "objects nest deeper than " + std::to_string(kFormFileMaxDepth) + " levels";
    fail(e.line, why);
  }
  checkRead(source);
}

/// A file that could not be read to its end is refused for that, whatever the parser made of
/// the part it had.
void Loader::checkRead(const json::Source& source) const {
  if (source.readError()) fail(0, "cannot be read: " + std::string(std::strerror(source.readError())));
  if (source.endedEarly()) fail(0, "cannot be read to its end");
}

// ---------------------------------------------------------------- events

void Loader::startCollecting() { collecting_ = true; }

void Loader::collect(Node&& whole) {
  collecting_ = false;
  deliver(std::move(whole));
}

void Loader::value(Node&& n) {
  if (collecting_) {
    collected_.value(std::move(n));
    if (collected_.done()) collect(collected_.take());
    return;
  }
  deliver(std::move(n));
}

void Loader::open(Kind kind, long line) {
  if (!collecting_) {
    if (frames_.empty() && kind == Kind::object) {
      frames_.push(Frame::Type::file);
      frames_.back().head.kind = kind;
      frames_.back().head.line = line;
      return;
    }
    Frame* top = frames_.empty() ? nullptr : &frames_.back();
    if (top && top->type == Frame::Type::file && pendingIndex_ == kObjectKey && window_ && kind == Kind::object) {
      pushObject(Slot{0, "", 0, true, w_->formObj});
      frames_.back().head.line = line;
      return;
    }
    if (top && top->type == Frame::Type::object && pendingIndex_ == kChildrenKey && top->id && kind == Kind::array) {
      const ObjId id = top->id;
      const Slot slot = top->slot;
      Frame& contents = frames_.push(Frame::Type::contents);
      contents.id = id;
      contents.slot = slot;
      contents.brought = firstBrought(id);
      return;
    }
    if (top && top->type == Frame::Type::contents && kind == Kind::object) {
      pushObject(slotIn(*top));
      frames_.back().head.line = line;
      return;
    }
    // Anything else is read whole: a value of the window or an object, an object that must
    // wait for a key still to come, or something that is no object where one should be.
    startCollecting();
  }
  collected_.open(kind, line);
}

void Loader::key(std::string&& k, long line) {
  if (collecting_) {
    collected_.key(std::move(k), line);
    return;
  }
  Frame& f = frames_.back();
  pendingIndex_ = checkKey(f, k, line);
  pendingKey_ = std::move(k);
  pendingKeyLine_ = line;
  if (f.type == Frame::Type::file && pendingIndex_ == kObjectKey && headComplete(f.head)) openWindow(readHead(f.head));
  if (f.type == Frame::Type::object && pendingIndex_ == kChildrenKey && f.head.find("class")) {
    f.id = make(f.head, ObjectMembers(f.head), f.slot, frames_[frames_.size() - 2].names, true);
    f.madeWith = f.head.members.size();
  }
}

void Loader::close() {
  if (collecting_) {
    collected_.close();
    if (collected_.done()) collect(collected_.take());
    return;
  }
  Frame& f = frames_.back();
  if (f.type == Frame::Type::file) return closeFile(f);
  if (f.type == Frame::Type::object) return closeObject(f);
  frames_.pop();  // an object's contents: the object itself goes on
}

/// A value read whole, for the frame it belongs to.
void Loader::deliver(Node&& n) {
  if (frames_.empty()) fail(n.line, "a form file holds one JSON object, not " + std::string(n.kindName()));
  Frame& f = frames_.back();
  if (f.type == Frame::Type::contents) {
    makeWhole(n, slotIn(f), f.names);
    f.first = false;
    return;
  }
  f.head.members.emplace_back(std::move(pendingKey_), pendingKeyLine_, std::move(n));
  pendingIndex_ = kNoKey;
}

void Loader::pushObject(const Slot& at) {
  Frame& f = frames_.push(Frame::Type::object);
  f.head.kind = Kind::object;
  f.head.members.reserve(4);
  f.slot = at;
}

ObjId Loader::firstBrought(ObjId container) const {
  const std::vector<ObjId>& children = w_->objects.at(container).children;
  return children.empty() ? 0 : children.front();
}

Slot Loader::slotIn(const Frame& contents) const {
  const ObjId brought = contents.first ? contents.brought : 0;
  return Slot{contents.id, w_->objects.at(contents.id).cls, contents.slot.depth + 1, contents.first,
              brought};
}

void Loader::closeObject(Frame& f) {
  Names& siblings = frames_[frames_.size() - 2].names;
  if (!f.id) makeWhole(f.head, f.slot, siblings, true);
  else applyLate(f);
  // The next object's properties are read into the room this one's took.
  if (const Node* props = f.head.find("properties")) collected_.lend(std::move(const_cast<Node*>(props)->members));
  frames_.pop();
  Frame& below = frames_.back();
  if (below.type == Frame::Type::contents) below.first = false;
  else objectRead_ = true;
}

void Loader::closeFile(Frame& f) {
  const Head h = readHead(f.head);
  if (!window_) {
    const Node& object = need(f.head, "object", Kind::object);
    openWindow(h);
    makeWhole(object, Slot{0, "", 0, true, w_->formObj}, f.names);
  } else if (!objectRead_) {
    need(f.head, "object", Kind::object);  // it was read, and it is no object
  }
  Window& w = *w_;
  if (h.mode) w.mode = h.mode->text;
  if (h.place) w.place = *h.place;
  w.dataModel = h.tables;
  long highest = 0;
  for (auto& [oid, o] : w.objects) highest = std::max(highest, noiseNumber(o));
  // Objects added later take numbers after every noise name the file brought along.
  w.counter = std::max(w.counter, highest);
  frames_.pop();
}

// ---------------------------------------------------------------- the window

bool Loader::headComplete(const Node& root) const {
  return root.find("format") && root.find("kind") && root.find("title");
}

Head Loader::readHead(const Node& root) const {
  Head h;
  const Node& format = need(root, "format", Kind::integer);
  if (format.integer != kFormFileFormat)
    fail(format.line, "format " + std::to_string(format.integer) + " is not known; this desktop reads format " +
                          std::to_string(kFormFileFormat));
  const Node& kind = need(root, "kind", Kind::string);
  h.kind = kind.text;
  if (h.kind != "form" && h.kind != "report") fail(kind.line, "\"kind\" is \"form\" or \"report\", not " + inQuotes(h.kind));
  const Node& title = need(root, "title", Kind::string);
  if (title.text.empty()) fail(title.line, "the title is empty");
  h.title = titleOverride_.value_or(title.text);
  if ((h.mode = optional(root, "mode", Kind::string))) {
    const std::string& m = h.mode->text;
    const bool form = h.kind == "form";
    if (form ? !(m == "design" || m == "run") : !(m == "design" || m == "print" || m == "data"))
      fail(h.mode->line, "a " + h.kind + " is in " + (form ? "design or run" : "design, print or data") + " mode, not " +
                             inQuotes(m));
  }
  if (const Node* p = optional(root, "position", Kind::object)) h.place = readPlace(*p);
  if (const Node* dm = optional(root, "dataModel", Kind::array)) h.tables = readDataModel(*dm);
  return h;
}

void Loader::openWindow(const Head& h) {
  if (desk_.findWindow(h.title)) throw DesktopError("a window titled " + inQuotes(h.title) + " is open already");
  window_ = desk_.openDocument(h.kind, h.title, h.mode ? h.mode->text : "design");
  w_ = &desk_.window(window_);
}

WindowPlace Loader::readPlace(const Node& p) const {
  checkKeys(p, {"x", "y", "w", "h"});
  auto get = [&](const char* k) {
    const Node& v = need(p, k, Kind::integer);
    if (v.integer < -1000000 || v.integer > 1000000) fail(v.line, inQuotes(k) + " is out of range");
    return long(v.integer);
  };
  return {get("x"), get("y"), get("w"), get("h")};
}

/// The tables of the form's data model, as the form holds them (":WORK:ORDERS.DB").
std::vector<std::string> Loader::readDataModel(const Node& dm) const {
  std::vector<std::string> tables;
  for (const Node& t : dm.items) {
    if (t.kind != Kind::string) fail(t.line, "a table of the data model is a text, not " + std::string(t.kindName()));
    if (t.text.find_first_not_of(" \t") == std::string::npos) fail(t.line, "a table of the data model is blank");
    // The data model matches its tables whatever their case, so a second spelling is the same table.
    for (const std::string& before : tables)
      if (sameName(before, t.text)) fail(t.line, "the table " + inQuotes(t.text) + " is in the data model twice");
    tables.push_back(t.text);
  }
  return tables;
}

// ---------------------------------------------------------------- objects

/// The object a container came with, when the file's object takes its place: a window's
/// first page, a table frame's record.
ObjId Loader::reusable(const Node& n, const ObjectMembers& keys, const Slot& at) const {
  if (!at.brought) return 0;
  const Node* cls = n.kind == Kind::object ? keys[kClassKey] : nullptr;
  if (cls && cls->kind == Kind::string && cls->text == w_->objects.at(at.brought).cls) return at.brought;
  if (at.parentCls == "TableFrame") fail(n.line, "the first object of a TableFrame is its Record");
  return 0;
}

std::string Loader::nameIn(const Node* nm) const {
  if (!checked(nm, "name", Kind::string)) return "";
  if (nm->text.empty() || nm->text.find_first_not_of(" \t") == std::string::npos || nm->text.find('.') != std::string::npos)
    fail(nm->line, "the name " + inQuotes(nm->text) + " is blank or holds a \".\"");
  return nm->text;
}

/// Makes (or takes over) the object of n with what n holds but its contents.
ObjId Loader::make(const Node& n, const ObjectMembers& keys, const Slot& at, Names& siblings, bool keysChecked) {
  ObjId id = reusable(n, keys, at);
  if (n.kind != Kind::object) fail(n.line, "an object is written as a JSON object, not " + std::string(n.kindName()));
  if (at.depth > kFormFileMaxDepth) fail(n.line, "objects nest deeper than " + std::to_string(kFormFileMaxDepth) + " levels");
  if (!keysChecked) checkKeys(n, {"class", "foreign", "name", "properties", "children", "columns"});
  const Node& clsNode = needed(n, keys[kClassKey], "class", Kind::string);
  const std::string& cls = clsNode.text;
  const ClassDef* def = foreignClass(keys, clsNode);
  if (!def) def = hostClass(cls);
  if (!def) fail(clsNode.line, "there is no class " + inQuotes(cls));
  Window& w = *w_;
  if (at.depth == 0) {
    const std::string want = w.kind == WindowKind::report ? "Report" : "Form";
    if (cls != want)
      fail(clsNode.line, "the object of a " + std::string(kindName(w.kind)) + " is of class " + want + ", not " + cls);
  } else if (auto why = formfile::misplaced(cls, at.parentCls, at.first)) {
    fail(clsNode.line, *why);
  }
  const std::string name = nameIn(keys[kNameKey]);
  if (!id) id = desk_.newObject(w, *def, name, at.parent);
  Object& o = w.objects.at(id);
  if (!name.empty()) o.name = name;
  if (!siblings.insert(o.name)) fail(n.line, "two objects in the same container are named " + inQuotes(o.name));
  if (const Node* cols = checked(keys[kColumnsKey], "columns", Kind::array)) setColumns(o, *cols);
  if (const Node* props = checked(keys[kPropertiesKey], "properties", Kind::object)) setProperties(id, *def, *props);
  return id;
}

/// The class of an object marked "foreign" (a component of another form format, kept as its
/// own class), made when it is first met; nullptr for an object of a host class.
const ClassDef* Loader::foreignClass(const ObjectMembers& keys, const Node& clsNode) {
  const Node* foreign = checked(keys[kForeignKey], "foreign", Kind::boolean);
  if (!foreign || !foreign->boolean) return nullptr;
  bool name = !clsNode.text.empty() && !std::isdigit(static_cast<unsigned char>(clsNode.text[0]));
  for (char c : clsNode.text) name = name && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!name) fail(clsNode.line, "a foreign class is named with letters, digits and _, not " + inQuotes(clsNode.text));
  const ClassDef* own = desk_.model().cls(clsNode.text);
  if (own && !desk_.model().isForeign(*own)) fail(foreign->line, clsNode.text + " is a class of the host, not a foreign one");
  return &desk_.model().foreignClass(clsNode.text);
}

/// The model's class of that name, nullptr for none.
const ClassDef* Loader::hostClass(const std::string& cls) {
  for (const ClassDef* c : classesMet_)
    if (c->name == cls) return c;
  const ClassDef* def = desk_.model().cls(cls);
  if (def) classesMet_.push_back(def);
  return def;
}

/// Makes the object of n and then its contents, all of it read already.
void Loader::makeWhole(const Node& n, const Slot& at, Names& siblings, bool keysChecked) {
  const ObjectMembers keys(n);
  const ObjId id = make(n, keys, at, siblings, keysChecked);
  const Node* children = checked(keys[kChildrenKey], "children", Kind::array);
  if (!children) return;
  Frame contents(Frame::Type::contents);
  contents.id = id;
  contents.slot = at;
  contents.brought = firstBrought(id);
  for (const Node& c : children->items) {
    makeWhole(c, slotIn(contents), contents.names);
    contents.first = false;
  }
}

/// The keys of an object that came after its contents.
void Loader::applyLate(Frame& f) {
  Window& w = *w_;
  Object& o = w.objects.at(f.id);
  Node late;
  late.kind = Kind::object;
  late.line = f.head.line;
  late.members.assign(std::make_move_iterator(f.head.members.begin() + long(f.madeWith)),
                      std::make_move_iterator(f.head.members.end()));
  if (const std::string name = nameIn(late.find("name")); !name.empty()) {
    Names& siblings = frames_[frames_.size() - 2].names;
    siblings.erase(o.name);
    o.name = name;
    w.names.invalidate();
    if (!siblings.insert(o.name)) fail(f.head.line, "two objects in the same container are named " + inQuotes(name));
  }
  optional(late, "children", Kind::array);  // contents that are a list were read as they came
  if (const Node* cols = optional(late, "columns", Kind::array)) setColumns(o, *cols);
  if (const Node* props = optional(late, "properties", Kind::object)) setProperties(f.id, *o.classDef, *props);
}

void Loader::setColumns(Object& o, const Node& cols) const {
  if (o.cls != "TableFrame") fail(cols.line, "only a TableFrame has \"columns\"");
  if (cols.items.size() > 255) fail(cols.line, "a TableFrame has at most 255 columns");
  std::vector<long> widths;
  for (const Node& c : cols.items) {
    if (c.kind != Kind::integer || c.integer < 0 || c.integer > 1000000)
      fail(c.line, "a column width is a whole number of twips from 0 to 1000000");
    widths.push_back(long(c.integer));
  }
  o.columnWidths = std::move(widths);
}

void Loader::setProperties(ObjId id, const ClassDef& def, const Node& props) {
  static const PropId formatId = knownProperty("Format.NumberFormat");
  static const std::string format = "Format.NumberFormat";
  Object& o = w_->objects.at(id);
  if (o.values.size() == 0) o.values.reserve(props.members.size());
  std::vector<const PropDef*>& keepable = keepableOf(def);
  // Each name is resolved once, whatever its case, as the host resolves it: two keys that are
  // the same name have the same id, and every key before this one resolved, or it was refused.
  taken_.clear();
  for (const auto& m : props.members) {
    const std::optional<PropId> prop = keyId(m.key);
    if (prop && std::find(taken_.begin(), taken_.end(), *prop) != taken_.end())
      fail(m.line, "the property " + m.key + " is given twice");
    // A property the rules let this class keep once passes them every time.
    const PropDef* p = prop ? keepable[*prop] : nullptr;
    if (prop && !p && formfile::keptElsewhere(*prop)) fail(m.line, m.key + " is not kept among the properties");
    if (m.value.kind != Kind::string)
      fail(m.value.line, "the value of " + m.key + " is a text as the host shows it, not " + m.value.kindName());
    // The display format is kept for every object, outside the class tables.
    const bool isFormat = prop == formatId;
    if (!isFormat && !p) {
      p = prop ? def.find(*prop) : nullptr;
      if (!p || !(p->versions & versionBit_))
        fail(m.line, inQuotes(m.key) + " is not a property of " + def.name + " in version " + desk_.options().version);
      if (formfile::setByHost(*p)) fail(m.line, m.key + " of " + def.name + " is set by the host and cannot be kept in a file");
      if (formfile::inColumns(def, p->id)) fail(m.line, "a TableFrame's columns are kept in \"columns\"");
      keepable[*prop] = p;
    }
    taken_.push_back(*prop);
    try {
      if (const std::optional<Value> v = p ? ownValue(p->type, m.value.text) : std::nullopt)
        desk_.setPropertyValue(*w_, o, *prop, p->name, *v);
      else
        desk_.setProperty(*w_, o, *prop, isFormat ? format : p->name, m.value.text);
    } catch (const HostError& e) {
      // The refusal's own entry is taken off; whatever was on the stack before stays.
      desk_.errorPop();
      fail(m.value.line, "the host refuses " + inQuotes(m.value.text) + " for " + m.key + ": " + e.text());
    }
  }
}

std::optional<PropId> Loader::keyId(const std::string& key) {
  for (const KeyMet& k : keysMet_)
    if (k.key == key) return k.id;
  const std::optional<PropId> id = propertyId(key);
  if (keysMet_.size() < 32) keysMet_.push_back(KeyMet{key, id});
  return id;
}

std::vector<const PropDef*>& Loader::keepableOf(const ClassDef& def) {
  for (Keepable& k : keepable_)
    if (k.cls == &def) return k.props;
  keepable_.push_back(Keepable{&def, std::vector<const PropDef*>(propertyCount(), nullptr)});
  return keepable_.back().props;
}

// ---------------------------------------------------------------- the schema

std::size_t Loader::checkKey(Frame& f, std::string_view k, long line) const {
  const bool file = f.type == Frame::Type::file;
  const std::size_t count = file ? std::size(fileKeys) : std::size(objectKeys);
  std::size_t i = 0;
  while (i < count && k != (file ? fileKeys : objectKeys)[i]) ++i;
  if (i == count) fail(line, "unknown key " + inQuotes(k));
  if (f.keys & (1u << i)) fail(line, "the key " + inQuotes(k) + " is given twice");
  f.keys |= 1u << i;
  return i;
}

void Loader::checkKeys(const Node& n, std::initializer_list<std::string_view> allowed) const {
  for (auto& m : n.members) {
    bool ok = false;
    for (std::string_view a : allowed) ok = ok || m.key == a;
    if (!ok) fail(m.line, "unknown key " + inQuotes(m.key));
  }
  // Objects have a handful of keys: a scan costs less than a set per object.
  for (std::size_t i = 1; i < n.members.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (n.members[i].key == n.members[j].key)
        fail(n.members[i].line, "the key " + inQuotes(n.members[i].key) + " is given twice");
}

const Node& Loader::need(const Node& n, std::string_view key, Kind kind) const {
  return needed(n, n.find(key), key, kind);
}

const Node& Loader::needed(const Node& n, const Node* v, std::string_view key, Kind kind) const {
  if (!checked(v, key, kind)) fail(n.line, "the key " + inQuotes(key) + " is missing");
  return *v;
}

const Node* Loader::optional(const Node& n, std::string_view key, Kind kind) const {
  return checked(n.find(key), key, kind);
}

const Node* Loader::checked(const Node* v, std::string_view key, Kind kind) const {
  // JSON has one kind of number: a whole number written as 1.0 or 1e3, or one past what a
  // whole number holds, is read as a number, and "not a number" would say nothing of it.
  if (v && kind == Kind::integer && v->kind == Kind::number) {
    if (!(std::fabs(v->number) < 9.2e18)) fail(v->line, inQuotes(key) + " is out of range");
    fail(v->line, inQuotes(key) + " is a whole number, written without a fraction or exponent");
  }
  if (v && v->kind != kind) fail(v->line, inQuotes(key) + " is " + Node::kindName(kind) + ", not " + v->kindName());
  return v;
}

}  // namespace

WinId loadFormFile(Desktop& desk, const fs::path& file, const std::optional<std::string>& title) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) throw FormFileError(file, 0, "cannot be read: " + std::string(std::strerror(errno)));
  if (!S_ISREG(st.st_mode)) throw FormFileError(file, 0, notRegularFile(st.st_mode) + "; give the path of a form file");
  // Taken before the reading, so that a write while it reads counts as one after it.
  std::optional<FileStamp> stamp = stampOf(file);
  // The form as read is where its history starts: nothing to undo, nothing modified.
  HistoryRecorder::Mute quiet(desk.history());
  const WinId id = isLfmPath(file) ? loadLfmFile(desk, file, title) : Loader(desk, file, title).load();
  desk.window(id).history.clear();
  desk.window(id).readFrom = std::move(stamp);
  return id;
}

}  // namespace deskside
