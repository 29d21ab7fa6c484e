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

std::optional<double> PropertyInput::number() const {
  if (value_) {
    if (const auto* i = std::get_if<std::int64_t>(value_)) return double(*i);
    // A fraction's text keeps 15 digits: only a whole number is the same read directly (and
    // a negative zero's text is "0").
    if (const auto* d = std::get_if<double>(value_); d && *d == std::floor(*d) && std::fabs(*d) < 1e15)
      return *d == 0 ? 0.0 : *d;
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
