// Raw property values as the host's getProperty gives them (the host's AnyType).
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace deskside {

struct Point {
  long x = 0;
  long y = 0;
  bool operator==(const Point&) const = default;
};

/// monostate is a blank value; integers carry logicals' kin (small, long) alike.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, Point>;

/// The value as text, the way a host script's `String(v)` would write it: logicals as
/// "True"/"False", points as "(x,y)", numbers with a leading zero and no trailing zeros.
std::string valueText(const Value& v);
/// The same, taking a text's characters rather than copying them.
std::string valueText(Value&& v);

/// A number's text as the host writes it: whole numbers without a point, others with up to
/// 15 significant digits and no trailing zeros ("0.78125", "781.25").
std::string numberText(double d);

}  // namespace deskside
