// Pixels at the file's pixels per inch against the host's twips (1440 to the inch), and font
// heights in pixels against points.
#pragma once
#include <cstdint>
#include <string>

#include "formats/lfm/Document.h"

namespace deskside::lfm {

struct Scale {
  int ppi = 96;

  long twips(std::int64_t pixels) const;
  /// The nearest whole pixel.
  std::int64_t pixels(long twips) const;
  /// "1130 twips at 96 ppi = 75.33 px, rounded to 75" (or "= 75 px" when it is whole).
  std::string pixelNote(long twips) const;
  /// Points of a font height in pixels (either sign: negative heights leave out the leading).
  std::int64_t points(std::int64_t height) const;
  /// The height in pixels of a font of that many points, with the sign a height was written with.
  std::int64_t height(std::int64_t points, bool negative) const;
  std::string heightNote(std::int64_t points) const;
};

/// The pixels per inch a file was designed at: DesignTimePPI, else PixelsPerInch, else 96.
Scale scaleOf(const Document& doc);

}  // namespace deskside::lfm
