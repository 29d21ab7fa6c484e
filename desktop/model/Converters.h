// One converter per property type: how a text the host is given becomes a stored value, and
// how a stored value is shown as text. Every stored property's write and read goes through
// the converter of its type; the computed properties (PropertyRows.h) have their own.
#pragma once
#include <optional>
#include <string>

#include "desktop/model/Model.h"
#include "desktop/model/PropertyInput.h"

namespace deskside {

struct Converter {
  /// The value a text stands for, or nullopt with why set to what was expected instead.
  using FromText = std::optional<Value> (*)(const PropertyInput& in, const PropDef& def, const Model& model,
                                            std::string& why);
  /// The text getPropertyAsString gives for a stored value.
  using ToText = std::string (*)(const Value& v, const PropDef& def, const Model& model);

  FromText fromText;  ///< nullptr for a type only the host sets (references to other objects)
  ToText toText;
};

const Converter& converterFor(PropType type);

}  // namespace deskside
