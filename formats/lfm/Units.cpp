/*
 * Converts lengths by way of the inch: ppi pixels, 1440 twips and 72 points are all one inch.
 * Values stay in floating point until a single rounding at the end, halves going away from zero,
 * and the notes show the value before and after it.
 */
#include "formats/lfm/Units.h"

#include <cmath>
#include <cstdio>

namespace deskside::lfm {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kPointsPerInch = 72;
// Pixels per inch outside these are taken for a slip of the pen, and the usual 96 is used.
constexpr std::int64_t kLeastPpi = 24, kMostPpi = 2400;

std::string roundingNote(const std::string& from, double exact, std::int64_t whole, const char* unit) {
  char buf[96];
  // Whole results print without decimals; others show two and the rounded number.
  if (exact == double(whole)) std::snprintf(buf, sizeof buf, " = %lld %s", static_cast<long long>(whole), unit);
  else std::snprintf(buf, sizeof buf, " = %.2f %s, rounded to %lld", exact, unit, static_cast<long long>(whole));
  return from + buf;
}

}  // namespace

// At 96 ppi a pixel is 15 twips, so 10 px give 150.
long Scale::twips(std::int64_t px) const { return std::lround(double(px) * kTwipsPerInch / ppi); }

std::int64_t Scale::pixels(long tw) const { return std::llround(double(tw) * ppi / kTwipsPerInch); }

std::string Scale::pixelNote(long tw) const {
  return roundingNote(std::to_string(tw) + " twips at " + std::to_string(ppi) + " ppi", double(tw) * ppi / kTwipsPerInch,
                      pixels(tw), "px");
}

// -13 at 96 ppi: 13 * 72 / 96 = 9.75, so 10 points.
std::int64_t Scale::points(std::int64_t h) const { return std::llround(std::fabs(double(h)) * kPointsPerInch / ppi); }

// The sign is put on after rounding: 10 points at 96 ppi are 13.33, giving 13 or -13.
std::int64_t Scale::height(std::int64_t pt, bool negative) const {
  const std::int64_t px = std::llround(double(pt) * ppi / kPointsPerInch);
  return negative ? -px : px;
}

std::string Scale::heightNote(std::int64_t pt) const {
  return roundingNote(std::to_string(pt) + " pt at " + std::to_string(ppi) + " ppi", double(pt) * ppi / kPointsPerInch,
                      height(pt, false), "px");
}

Scale scaleOf(const Document& doc) {
  // An unusable DesignTimePPI falls through to PixelsPerInch before the default applies.
  for (const char* prop : {"DesignTimePPI", "PixelsPerInch"}) {
    const Property* p = doc.root.find(prop);
    if (p && p->value.kind == ValueKind::integer && p->value.integer >= kLeastPpi && p->value.integer <= kMostPpi)
      return Scale{int(p->value.integer)};
  }
  return Scale{};
}

}  // namespace deskside::lfm
