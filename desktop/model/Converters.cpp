/*
 * Checks property input against a type's rules and turns stored values back into text.
 * converterFor picks the pair of functions for a type; its fromText either returns a value of the
 * kind that type is stored as, or goes through refuse, which fills why and returns nullopt. On
 * success why is left untouched, so it means something only after a refusal.
 */
#include "desktop/model/Converters.h"

#include <cmath>

#include "desktop/model/ValueTexts.h"

namespace deskside {

namespace {

using Result = std::optional<Value>;

Result refuse(std::string& why, std::string expected) {
  why = std::move(expected);
  return std::nullopt;
}

std::string plainText(const Value& v, const PropDef&, const Model&) { return valueText(v); }

Result logical(const PropertyInput& in, const PropDef&, const Model&, std::string& why) {
  if (auto b = in.logical()) return Value{*b};
  return refuse(why, "True or False is expected");
}

// Fractions are rounded, and both integer types are stored as 64-bit values.
Result integer(const PropertyInput& in, const PropDef& def, const Model&, std::string& why) {
  const auto d = in.number();
  if (!d) return refuse(why, "a number is expected");
  if (!fitsLong(*d)) return refuse(why, "the number does not fit");
  const long r = nearestLong(*d);
  // Tested after rounding: 32768 is refused for a SmallInt but accepted for a LongInt.
  if (def.type == PropType::SmallInt && (r < -32768 || r > 32767)) return refuse(why, "the number does not fit");
  return Value{std::int64_t(r)};
}

Result number(const PropertyInput& in, const PropDef&, const Model&, std::string& why) {
  if (auto d = in.number()) return Value{*d};
  return refuse(why, "a number is expected");
}

Result plain(const PropertyInput& in, const PropDef&, const Model&, std::string&) { return Value{in.text()}; }

Result point(const PropertyInput& in, const PropDef&, const Model&, std::string& why) {
  if (auto p = in.point()) return Value{*p};
  return refuse(why, "a point \"(x,y)\" is expected");
}

/// A constant by its name in the property's group, or by its number: any number for colours
/// and font attributes (they mix), else only the number of a constant of the group.
Result constant(const PropertyInput& in, const PropDef& def, const Model& m, std::string& why) {
  if (auto v = m.constantValue(def.group, in.text())) return Value{*v};
  // A fraction is refused here, not rounded: 1.5 names no constant.
  if (auto d = in.number(); d && *d == std::floor(*d) && fitsLong(*d)) {
    const auto v = std::int64_t(*d);
    if (def.group == "Colors" || def.group == "FontAttributes" || m.constantName(def.group, v)) return Value{v};
  }
  return refuse(why, "a constant of " + def.group + " is expected");
}

// A number without a name is shown in digits, so a font style of 6 reads "6", which constant()
// accepts again. A value that holds no integer is treated as 0.
std::string constantText(const Value& v, const PropDef& def, const Model& m) {
  const auto* raw = std::get_if<std::int64_t>(&v);
  const std::int64_t n = raw ? *raw : 0;
  auto name = m.constantName(def.group, n);
  return name ? *name : std::to_string(n);
}

}  // namespace

// The converters are made once and live until the program ends, so the reference may be kept.
// Check fromText before calling it: it is null for references.
const Converter& converterFor(PropType type) {
  static const Converter logicals{logical, plainText}, integers{integer, plainText}, numbers{number, plainText},
      texts{plain, plainText}, points{point, plainText}, constants{constant, constantText},
      references{nullptr, plainText};
  switch (type) {
    case PropType::Logical: return logicals;
    case PropType::SmallInt:
    case PropType::LongInt: return integers;
    case PropType::Number: return numbers;
    case PropType::Text: return texts;
    case PropType::Point: return points;
    case PropType::Constant: return constants;
    case PropType::ObjRef: return references;
  }
  return texts;
}

}  // namespace deskside
