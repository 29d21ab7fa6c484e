// The texts the host takes for a property's value, read into values. Each gives nullopt for a
// text that stands for no value of its kind, so that the caller decides what the refusal says.
#pragma once
#include <optional>
#include <string>

#include "frame/Value.h"

namespace deskside {

/// A number in plain decimal notation, blanks around it allowed (the host's number texts).
std::optional<double> parseNumber(const std::string& text);
/// Whether a number fits the host's long integers, which are 32 bits: a number beyond them fits
/// no property and must be refused before it is converted (the conversion would be undefined).
bool fitsLong(double d);
/// The whole number nearest to a number that fits (fitsLong), halves away from zero, as
/// std::lround gives it, without a call into the maths library: a point has two of them.
inline long nearestLong(double d) {
  const long whole = long(d);                 // toward zero
  const double fraction = d - double(whole);  // exact: it only takes the bits above the point off
  return whole + (fraction >= 0.5) - (fraction <= -0.5);
}
/// A whole number that fits a long integer ("12", "3.0"; not "2.5").
std::optional<long> parseWhole(const std::string& text);
/// "True" or "False", whatever their case.
std::optional<bool> parseLogical(const std::string& text);
/// A point "(x,y)" of numbers that fit long integers; fractions of a twip are rounded to the
/// nearest whole twip, so that repeated rescaling drifts less than with truncation.
std::optional<Point> parsePoint(const std::string& text);

}  // namespace deskside
