#include "frame/Value.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace deskside {

std::string numberText(double d) {
  if (std::isnan(d)) return "NaN";
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    return std::to_string(static_cast<long long>(d));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string s = buf;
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
      return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
  };
  return std::visit(V{}, v);
}

}  // namespace deskside
