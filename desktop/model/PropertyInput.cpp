#include "desktop/model/PropertyInput.h"

#include <cmath>

#include "desktop/model/ValueTexts.h"
#include "frame/Text.h"

namespace deskside {

PropertyInput::PropertyInput(const Value& value) {
  if (const auto* s = std::get_if<std::string>(&value)) text_ = s;
  else value_ = &value;
}

const std::string& PropertyInput::text() const {
  if (text_) return *text_;
  if (!made_) made_ = valueText(*value_);
  return *made_;
}

bool PropertyInput::blank() const { return isBlank(text()); }

namespace {

/// Whether a fraction's text (15 significant digits, no exponent between 1e-3 and 1e9) gives
/// back exactly the same number: a double whose last bit is 2^-k is a whole number of 10^-k,
/// so it is its own text when that whole number has at most 15 digits. A rescaling run's
/// products are such numbers (781.25, 11.71875: a factor like 0.78125 is 25/32).
bool ownText(double d) {
  const double a = std::fabs(d);
  if (!(a >= 1e-3 && a < 1e9)) return false;
  // The fraction's bits: a times 2^k is a whole number for the least such k.
  int k = 0;
  double scaled = a;
  while (scaled != double(std::int64_t(scaled))) {  // below 2^45 here: the cast truncates
    if (++k > 15) return false;
    scaled *= 2;  // exact, as every doubling is
  }
  // a as a whole number of 10^-k is scaled times 5^k.
  static constexpr double kFives[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625, 48828125,
                                      244140625, 1220703125, 6103515625, 30517578125};
  return scaled * kFives[k] < 1e15;  // both below 2^53, and so is the product when it passes
}

}  // namespace

std::optional<double> PropertyInput::number() const {
  if (value_) {
    if (const auto* i = std::get_if<std::int64_t>(value_)) return double(*i);
    // A fraction's text keeps 15 digits: only a whole number, or a fraction that text keeps
    // exactly, is the same read directly (and a negative zero's text is "0").
    if (const auto* d = std::get_if<double>(value_); d && *d == std::floor(*d) && std::fabs(*d) < 1e15)
      return *d == 0 ? 0.0 : *d;
    if (const auto* d = std::get_if<double>(value_); d && ownText(*d)) return *d;
    if (std::holds_alternative<bool>(*value_) || std::holds_alternative<Point>(*value_)) return std::nullopt;
  }
  return parseNumber(text());
}

std::optional<long> PropertyInput::whole() const {
  const auto d = number();
  if (!d || *d != std::floor(*d) || !fitsLong(*d)) return std::nullopt;
  return long(*d);
}

std::optional<bool> PropertyInput::logical() const {
  if (value_) {
    if (const auto* b = std::get_if<bool>(value_)) return *b;
    return std::nullopt;  // no number, point or blank reads as True or False
  }
  return parseLogical(*text_);
}

std::optional<Point> PropertyInput::point() const {
  if (value_) {
    if (const auto* p = std::get_if<Point>(value_)) {
      if (!fitsLong(double(p->x)) || !fitsLong(double(p->y))) return std::nullopt;
      return *p;
    }
    return std::nullopt;  // "(x,y)" is the only text of a point
  }
  return parsePoint(*text_);
}

}  // namespace deskside
