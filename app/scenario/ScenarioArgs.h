// The words of one scenario command after its name, with the conversions every command needs.
// Private to the scenario runner's files.
#pragma once
#include <charconv>
#include <climits>
#include <string>
#include <vector>

#include "app/scenario/ScenarioRunner.h"

namespace deskside::app {

/// The largest of the host's long integers.
inline constexpr long kHostLongMax = 2147483647;

struct ScenarioRunner::Args {
  const std::vector<std::string>& words;
  std::string usage;

  std::size_t size() const { return words.size(); }
  const std::string& operator[](std::size_t i) const { return words.at(i); }
  std::vector<std::string> from(std::size_t i) const {
    return i < words.size() ? std::vector<std::string>(words.begin() + long(i), words.end()) : std::vector<std::string>{};
  }
  [[noreturn]] void bad(const std::string& why) const { throw DesktopError(why + " (usage: " + usage + ")"); }
  long number(std::size_t i, long min = LONG_MIN, long max = LONG_MAX) const {
    const std::string& s = words.at(i);
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range && p == s.data() + s.size())
      bad(s + " is out of range: " + (s[0] == '-' ? "below " + std::to_string(min) : "above " + std::to_string(max)));
    if (ec != std::errc() || p != s.data() + s.size()) bad("\"" + s + "\" is no whole number");
    if (v < min) bad(s + " is below " + std::to_string(min));
    if (v > max) bad(s + " is above " + std::to_string(max));
    return v;
  }
  /// A place, size or distance in twips: the host keeps them as its long integers.
  long twips(std::size_t i, long min = -kHostLongMax) const { return number(i, min, kHostLongMax); }
  /// Milliseconds to wait, up to the host's long integers (close to 25 days).
  long milliseconds(std::size_t i) const { return number(i, 0, kHostLongMax); }
  /// One of two words; true for the first.
  bool either(std::size_t i, const char* yes, const char* no) const {
    const std::string& s = words.at(i);
    if (s == yes) return true;
    if (s == no) return false;
    bad(std::string("\"") + s + "\" is neither " + yes + " nor " + no);
  }
};

/// Throws DesktopError (with the usage) when the words after an answer command's name are no
/// answer of its kind ("answer", "popup", "pickone", "colors", "font", "control").
void checkAnswer(const ScenarioRunner::Args& a, const std::string& kind);

}  // namespace deskside::app
