/*
 * Checks and produces UTF-8 by hand; the scanner appends character codes with the one and tests
 * the joined string with the other.
 */
#include "formats/lfm/Utf8.h"

namespace deskside::lfm {

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra;
    std::uint32_t code, least;
    // The lead byte fixes how many bytes follow and the least value that needs that length. C0 80
    // decodes to 0, below 0x80, and is refused as overlong.
    if ((c & 0xE0) == 0xC0) extra = 1, code = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) extra = 2, code = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) extra = 3, code = c & 0x07, least = 0x10000;
    else return false;
    // Keeps the loop below from reading past the end when a sequence is cut short.
    if (s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      code = (code << 6) | (n & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Six bits go into each following byte: U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

}  // namespace deskside::lfm
