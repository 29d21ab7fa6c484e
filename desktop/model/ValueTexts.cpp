/*
 * Turns property text into numbers, logicals and points, giving nullopt when the text does not
 * fit.
 */
#include "desktop/model/ValueTexts.h"

#include <cmath>
#include <string_view>

#include "desktop/model/Model.h"
#include "frame/Text.h"

namespace deskside {

std::optional<double> parseNumber(const std::string& text) {
  double d;
  if (!toNumber(text, d)) return std::nullopt;
  return d;
}

// Symmetric, so -2147483648 is refused, and so is NaN. Check before casting to long.
bool fitsLong(double d) { return std::fabs(d) <= 2147483647.0; }

std::optional<long> parseWhole(const std::string& text) {
  const auto d = parseNumber(text);
  if (!d || *d != std::floor(*d) || !fitsLong(*d)) return std::nullopt;
  return long(*d);
}

std::optional<bool> parseLogical(const std::string& text) {
  if (sameName(text, "True")) return true;
  if (sameName(text, "False")) return false;
  return std::nullopt;
}

std::optional<Point> parsePoint(const std::string& text) {
  // The shortest point, "(1,2)", has five characters.
  if (text.size() < 5 || text.front() != '(' || text.back() != ')') return std::nullopt;
  const auto comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  // Read where they stand: a form being loaded gives two points for most of its objects.
  const std::string_view all(text);
  double x, y;
  // In "(12,34)" the comma is at 3, so the parts are substr(1, 2) and substr(4, 2).
  if (!toNumber(all.substr(1, comma - 1), x) || !toNumber(all.substr(comma + 1, text.size() - comma - 2), y) ||
      !fitsLong(x) || !fitsLong(y))
    return std::nullopt;
  return Point{nearestLong(x), nearestLong(y)};
}

}  // namespace deskside
