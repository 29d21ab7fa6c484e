// The embedded desktop's object model: classes and their properties as data, named constants
// in groups, and the objects the developer and the tools work with (desktop/windows/Window.h
// holds the windows they are on).
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/model/LazyVector.h"
#include "desktop/model/PropertyNames.h"
#include "frame/Host.h"
#include "frame/ToolWindow.h"
#include "frame/Value.h"

namespace deskside {

enum class PropType { Logical, SmallInt, LongInt, Number, Text, Point, Constant, ObjRef };
enum class Access { ReadWrite, ReadOnly, WriteOnly };

/// Host versions a property exists in.
enum Versions : int { v45 = 1, v50 = 2, vBoth = 3 };

/// How every read of a property fails, whatever the object holds.
enum class ReadFault {
  none,
  internal,          ///< the host fails inside when asked
  noAccessInDesign,  ///< only a running form can give it
};

struct PropDef {
  std::string name;
  PropId id = 0;  ///< the name's id (PropertyNames.h)
  PropType type = PropType::Text;
  Access access = Access::ReadWrite;
  int versions = vBoth;
  std::string group;  ///< constant group of a Constant property
  Value def;          ///< the value a new object starts with
  ReadFault fault = ReadFault::none;
};

/// Lower-case copy, for case-insensitive names.
std::string lower(const std::string& s);
/// Whether two names are the same but for case.
bool sameName(std::string_view a, std::string_view b);

/// Every property name that has an id: the dictionary's, then the names the host answers for
/// every object outside the class tables.
std::vector<std::string> propertyDictionaryNames();

struct ClassDef {
  std::string name;
  std::vector<PropDef> props;
  /// The class's place among its model's: the host's classes in their table's order, then
  /// the foreign ones as they were made. What is worked out once per class is kept by it.
  std::uint16_t number = 0;
  /// The place in props of each property id, -1 where the class has none: a property is
  /// found without comparing names.
  std::vector<std::int16_t> byId;

  /// Case-insensitive lookup, as the host's property names are.
  const PropDef* find(std::string_view prop) const;
  const PropDef* find(PropId id) const { return id < byId.size() && byId[id] >= 0 ? &props[std::size_t(byId[id])] : nullptr; }
  /// The value an object of the class has until one is set; nullptr for a property the class
  /// lacks. Objects keep only the values that differ from it (Object::storedOrDefault).
  const Value* defaultOf(PropId id) const {
    const PropDef* p = find(id);
    return p ? &p->def : nullptr;
  }
  /// Fills byId from props.
  void index();
};

struct Constant {
  std::string group;
  std::string name;
  std::int64_t value;
};

/// A property as the dictionary describes it, before a class lists it.
struct DictEntry {
  PropType type;
  std::string group;
  std::string def;  ///< the default's text
};

class Model {
 public:
  Model();
  const ClassDef* cls(const std::string& name) const;
  const std::vector<ClassDef>& classes() const { return classes_; }
  const std::vector<Constant>& constants() const { return constants_; }
  std::optional<std::int64_t> constantValue(const std::string& group, const std::string& name) const;
  std::optional<std::string> constantName(const std::string& group, std::int64_t value) const;
  /// Every constant by name, whatever its group (scenario texts such as "Red").
  std::optional<std::int64_t> anyConstant(const std::string& name) const;
  /// The class of a component from another form format that the host lacks (a Lazarus
  /// TCheckBox), made on first use: it has the place, size, pins and visibility every placed
  /// object has, so that the geometry tools act on its objects. cls finds it once it is made.
  const ClassDef& foreignClass(const std::string& name);
  bool isForeign(const ClassDef& c) const;

 private:
  /// A property's default from its dictionary text.
  Value defaultValue(const PropDef& p, const std::string& text) const;
  void readClasses(const std::map<std::string, DictEntry>& dict);
  std::vector<ClassDef> classes_;
  /// Foreign classes, in a deque so that the objects pointing at them stay valid as more come.
  std::deque<ClassDef> foreign_;
  std::vector<Constant> constants_;
};

/// The values set on one object, side by side in the order they were first set. An object
/// holds a few of them, so a walk beats any index.
class StoredValues {
 public:
  using Entry = std::pair<PropId, Value>;
  const Value* find(PropId id) const {
    for (const Entry& e : values_)
      if (e.first == id) return &e.second;
    return nullptr;
  }
  std::vector<Entry>::const_iterator begin() const { return values_.begin(); }
  std::vector<Entry>::const_iterator end() const { return values_.end(); }
  std::size_t size() const { return values_.size(); }
  /// Room for n values in all, where the caller knows how many are coming (a form file's
  /// object, its properties read already): no room to spare on each of a big form's objects.
  void reserve(std::size_t n) { values_.reserve(n); }

 private:
  // Only the one write path changes them (Object::store, and Properties for undo).
  friend struct Object;
  friend class Properties;
  /// Keeps the value under the id; false when it held that value already.
  bool set(PropId id, Value&& v);
  /// Forgets the property's value; false when none was set.
  bool erase(PropId id);

  std::vector<Entry> values_;
};

/// The class name of an Object made with none (newObject always gives it its class).
inline const std::string kNoClassName;

// A form of 100,000 objects is 100,000 of these: every member is memory the kernel must clear,
// so what few objects hold is kept out of line and what every object holds is not copied.
struct Object {
  ObjId id = 0;
  /// Its class's own name, not a copy: classes outlive the objects of them.
  const std::string& cls = kNoClassName;
  const ClassDef* classDef = nullptr;  ///< the class named by cls, for its defaults
  std::string name;
  ObjId parent = 0;  ///< 0 for the form object
  std::vector<ObjId> children;
  /// The values set on the object that differ from its class's default. A form of 100,000
  /// objects sets a few properties on each of them; a property not here has its class's
  /// default, so every reader goes through storedOrDefault rather than looking here.
  StoredValues values;
  // Fields and lists.
  FieldKind kind = FieldKind::plain;
  bool open = false;                 ///< its open event has run
  long selection = 0;                ///< a List object's highlight, 0 for none
  LazyVector<std::string> items;     ///< a List object's lines
  LazyVector<std::string> options;   ///< radio buttons' labels / check box label
  LazyVector<long> columnWidths;     ///< a TableFrame's columns

  /// The property's value: the one set on the object, else its class's default; nullptr when
  /// it has neither (a name the class lacks, or Format.NumberFormat never set).
  const Value* storedOrDefault(PropId prop) const {
    if (const Value* v = values.find(prop)) return v;
    return classDef ? classDef->defaultOf(prop) : nullptr;
  }
  const Value* storedOrDefault(std::string_view prop) const;
  /// Whether the object holds a value of its own for the property, not its class's default.
  bool isSet(std::string_view prop) const;

 private:
  // Only the one write path (Properties::put) changes a stored value.
  friend class Properties;
  /// Keeps the value, or forgets the one kept when it is the class's default; whether the
  /// object's value changed.
  bool store(PropId prop, Value&& v);
};

}  // namespace deskside
