// Why a read or write of a property failed, as a value: the host's code, and the parts of the
// text the host shows. The text is put together only when someone asks for it; a tool that
// tries a property an object lacks and traps the failure never pays for words it drops.
#pragma once
#include <optional>
#include <string>

namespace deskside {

struct PropertyFault {
  enum class Kind {
    notAProperty,      ///< the class (or the running version) has no such property
    noList,            ///< a list.* name on an object without a list
    writeOnly,         ///< a read of a write-only property
    internal,          ///< every read of the property fails inside the host
    noAccessInDesign,  ///< a read of a property that exists only while the form runs
    readOnly,          ///< a write of a read-only property
    setByHost,         ///< a write of a reference to another object
    refused,           ///< a write the developer made the host refuse
    invalidValue,      ///< a text that is no value of the property's type
    noLineSelected,    ///< list.value of a list with no line selected
    cannotSelectLine,  ///< list.selection beyond the lines
    noCurrentColumn,   ///< a table frame's column width with no current column
  };

  Kind kind;
  std::string property;  ///< the property's name as the caller spelt it
  std::string object;    ///< the object's (or its list's) own name
  std::string value;     ///< the text refused (invalidValue)
  std::string why;       ///< what was expected instead (invalidValue)
  long line = 0;         ///< the line asked for (cannotSelectLine)

  /// Becomes f, as a move would make it, member by member: most faults name only the property
  /// and the object, and the move of a short text is a copy, which the texts both leave empty
  /// need not pay. (The error stack takes every trapped fault so.)
  void take(PropertyFault&& f) {
    kind = f.kind;
    line = f.line;
    property = std::move(f.property);
    object = std::move(f.object);
    if (!value.empty() || !f.value.empty()) value = std::move(f.value);
    if (!why.empty() || !f.why.empty()) why = std::move(f.why);
  }

  /// The host's error code (err::pe...).
  int code() const;
  /// The text the host shows for it.
  std::string text() const;

  /// A fault of a kind that names only the property and the object, made in its place in
  /// the optional: a fault made and then moved in would have the compiler clear its room
  /// first, on every failed try.
  static std::optional<PropertyFault> of(Kind kind, const std::string& property, const std::string& object) {
    std::optional<PropertyFault> f(std::in_place);
    f->kind = kind;
    f->property = property;
    f->object = object;
    return f;
  }
};

}  // namespace deskside
