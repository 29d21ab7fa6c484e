// The computed properties: one row each, naming how the host reads and writes a property whose
// value is not simply stored on the object (its name, its place among the others, the
// selection, the focus, a table frame's columns, a list's lines).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "desktop/model/Properties.h"

namespace deskside {

/// What a row works on: the object, its window, and the property as the class lists it.
struct RowCall {
  Properties& props;
  Window& w;
  Object& o;
  const PropDef* def;       ///< nullptr for a name outside the class tables
  const std::string& name;  ///< as the caller spelt it
};

struct PropertyRow {
  const char* name;
  std::string_view cls;  ///< the one class the row is for; empty for every class
  /// Answered for every object, whatever its class table lists: no version or access checks,
  /// and the row counts the display update itself.
  bool unlisted;
  /// The raw value, whose text is the value's, or the fault; nullptr: the stored value.
  PropertyRead (*read)(const RowCall&);
  /// nullptr: stored through the converter of the property's type.
  std::optional<PropertyFault> (*write)(const RowCall&, const PropertyInput& in);
};

/// The row of a property for an object of the class; nullptr when the property is stored.
const PropertyRow* findRow(PropId id, const std::string& cls);

}  // namespace deskside
