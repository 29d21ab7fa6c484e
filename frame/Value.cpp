#include "frame/Value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace deskside {

namespace {

/// The text of a number between 0.0001 and a billion whose binary fraction ends within eight
/// places (a size times 0.78125 or 0.625: 1171.875 is 300000 / 256): such a number is exactly a
/// decimal of at most eight places, so when it has at most fifteen significant digits it is
/// what %.15g writes, trailing zeros gone, and its digits are an integer's. False for any other
/// number.
bool shortFraction(double d, std::string& out) {
  constexpr int kPlaces = 8;
  constexpr std::uint64_t kFive = 390625;  // 5^8: n / 2^8 is n * 5^8 / 10^8
  constexpr std::uint64_t kTen = 100000000;
  const double a = std::fabs(d);
  if (!(a >= 1e-4 && a < 1e9)) return false;
  const double scaled = a * double(1 << kPlaces);  // exact: a power of two
  // Below 2^38, so the conversion to an integer and back is exact for a whole number.
  if (scaled != double(static_cast<std::uint64_t>(scaled))) return false;
  const std::uint64_t digits = static_cast<std::uint64_t>(scaled) * kFive;  // below 2^63
  const std::uint64_t whole = digits / kTen;
  std::uint64_t fraction = digits % kTen;
  // A whole number has no fraction to write (the caller writes those before asking).
  if (fraction == 0) return false;
  int places = kPlaces;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --places;
  }
  int wholeDigits = 0;
  for (std::uint64_t w = whole; w > 0; w /= 10) ++wholeDigits;
  int fractionDigits = 0;  // without the zeros that lead a number below one
  for (std::uint64_t f = fraction; f > 0; f /= 10) ++fractionDigits;
  if ((whole > 0 ? wholeDigits + places : fractionDigits) > 15) return false;
  char buf[32];
  char* p = buf;
  if (d < 0) *p++ = '-';
  p = std::to_chars(p, buf + sizeof buf, whole).ptr;
  *p++ = '.';
  for (int z = places - fractionDigits; z > 0; --z) *p++ = '0';
  p = std::to_chars(p, buf + sizeof buf, fraction).ptr;
  out.assign(buf, p);
  return true;
}

}  // namespace

std::string numberText(double d) {
  if (std::isnan(d)) return "NaN";
  // Within 1e15 a double converts to a 64-bit integer and back exactly when it is whole.
  if (std::fabs(d) < 1e15 && d == double(static_cast<long long>(d))) {
    return std::to_string(static_cast<long long>(d));
  }
  if (std::string s; shortFraction(d, s)) return s;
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
