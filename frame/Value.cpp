#include "frame/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace deskside {

std::string numberText(double d) {
  if (std::isnan(d)) return "NaN";
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    return std::to_string(static_cast<long long>(d));
  }
  // to_chars with a precision writes what printf's %.15g writes, without the C library's
  // locale and formatting machinery: a rescaling run writes a number for every size.
  char buf[64];
  std::string s(buf, std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15).ptr);
  if (s.find('e') == std::string::npos && s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

std::string valueText(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return numberText(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Point& p) const {
      // Made in place: a point is read more than any other value, and this is one allocation
      // at most (none for most points).
      char buf[48];
      char* at = buf;
      *at++ = '(';
      at = std::to_chars(at, buf + sizeof buf, p.x).ptr;
      *at++ = ',';
      at = std::to_chars(at, buf + sizeof buf, p.y).ptr;
      *at++ = ')';
      return std::string(buf, at);
    }
  };
  return std::visit(V{}, v);
}

std::string valueText(Value&& v) {
  if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
  return valueText(static_cast<const Value&>(v));
}

}  // namespace deskside
