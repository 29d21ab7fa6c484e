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

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

/// Property values by name, names compared whatever their case.
using PropValues = std::map<std::string, Value, CaseLess>;

struct ClassDef {
  std::string name;
  std::vector<PropDef> props;
  /// The value an object of the class has until one is set, for each property that has one.
  /// Objects keep only the values set on them and read the rest here (Object::storedOrDefault).
  PropValues defaults;
  /// Case-insensitive lookup, as the host's property names are.
  const PropDef* find(const std::string& prop) const;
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

struct Object {
  ObjId id = 0;
  std::string cls;
  const ClassDef* classDef = nullptr;  ///< the class named by cls, for its defaults
  std::string name;
  ObjId parent = 0;  ///< 0 for the form object
  std::vector<ObjId> children;
  /// The values set on the object. A form of 100,000 objects sets a few properties on each of
  /// them; a property not here has its class's default, so every reader goes through
  /// storedOrDefault rather than looking here.
  PropValues props;
  // Fields and lists.
  FieldKind kind = FieldKind::plain;
  std::vector<std::string> items;  ///< a List object's lines
  long selection = 0;              ///< a List object's highlight, 0 for none
  std::vector<std::string> options;  ///< radio buttons' labels / check box label
  std::vector<long> columnWidths;    ///< a TableFrame's columns
  bool open = false;                 ///< its open event has run

  /// The property's value: the one set on the object, else its class's default; nullptr when
  /// it has neither (a name the class lacks, or Format.NumberFormat never set).
  const Value* storedOrDefault(const std::string& prop) const;

 private:
  // Only the one write path (Properties::put) changes a stored value.
  friend class Properties;
  void store(const std::string& prop, Value v);
};

}  // namespace deskside
