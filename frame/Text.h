// The host's text helpers.
#pragma once
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "frame/HostArray.h"

namespace deskside {

/// Position (from 1) of the first occurrence of needle in s, 0 when absent. Case counts:
/// characters are compared by their codes, so "query :" does not occur in "Query : Orders".
long search(std::string_view s, std::string_view needle);
/// Pattern match over the whole text. The pattern language:
///   `..`  any run of characters, possibly empty;
///   `.`   any one character (a `.` not followed by another `.`);
///   `\c`  the character c itself (`\.` a full stop);
///   every other character matches itself, case counts.
/// Patterns are read left to right, so `...` is a run followed by one character. The whole
/// text must match: "..::.." holds for any text with "::" in it, "ab" only for "ab". Never
/// fails; a `\` at the end of the pattern stands for itself.
bool advMatch(const std::string& s, const std::string& pattern);
/// Splits s at any of the separator characters into out; empty pieces are dropped.
void breakApart(const std::string& s, Array<String>& out, const std::string& separators = " ");
/// Characters from position start (from 1), n of them (all the rest when n < 0).
std::string substr(const std::string& s, long start, long n = -1);
/// True when s is empty or only blanks.
bool isBlank(const std::string& s);
/// Whether two texts of at most 32 characters are the same, compared here a word at a time
/// with no call: the texts a sheet compares at every line (a field's name, a value like
/// "(300,400)") are a few words long, and the library's compare is a call that costs more
/// than the comparing at these sizes. A longer text is never taken for the same: sameText
/// compares those.
inline bool sameShortText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size() || n > 32) return false;
  const auto word = [](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  if (n >= 8) {
    // Most names and values fit in two words, which may overlap.
    if (n <= 16) return word(a.data()) == word(b.data()) && word(a.data() + n - 8) == word(b.data() + n - 8);
    // Words from the start, then one that ends at the last character (it may overlap).
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (word(a.data() + i) != word(b.data() + i)) return false;
    return word(a.data() + n - 8) == word(b.data() + n - 8);
  }
  if (n >= 4) {
    // Most values are shorter than a word ("True", "255"): two half words that overlap.
    const auto half = [](const char* p) {
      std::uint32_t w;
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    return half(a.data()) == half(b.data()) && half(a.data() + n - 4) == half(b.data() + n - 4);
  }
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}
/// Whether two texts are the same, characters by their codes; up to 32 characters as
/// sameShortText compares them.
inline bool sameText(std::string_view a, std::string_view b) {
  if (a.size() > 32) return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
  return sameShortText(a, b);
}
std::string upper(const std::string& s);
/// The text as it may go to a terminal: control characters and bytes that are no part of
/// well-formed UTF-8 written as \xNN, everything else as it is.
std::string printable(std::string_view s);
/// printable(s) written to out, with no text made for it: for long output of many lines.
void putPrintable(std::ostream& out, std::string_view s);
/// putPrintable and a line break: one line of a form's texts, as a batch command prints it.
void putPrintableLine(std::ostream& out, std::string_view s);
/// Text to a number the host's way; nullopt when it is no number.
bool toNumber(std::string_view s, double& out);
/// Text of a whole number, in 16-bit signed range; raises peInvalidParameter otherwise.
SmallInt toSmallInt(std::string_view s);
/// toSmallInt by result: nullopt when s is no small integer, the same error pushed onto the
/// error stack but not raised (a position past the range is common on a big form, and a raise
/// costs thousands of times the conversion).
std::optional<SmallInt> trySmallInt(std::string_view s);

}  // namespace deskside
