// The words of a scenario line, and scenario text written back as words.
//
// Words are separated by blanks; double quotes group blanks into a word and may begin anywhere
// in it (Font.Typeface="MS Sans Serif" is one word); \" \\ and \n are the escapes, in quotes
// or out. A # standing alone as a word outside quotes starts a comment to the end of the line;
// #Field3 is a word like any other.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace deskside::scenario {

/// A line that cannot be split into words; column counts from 1.
struct SyntaxError : std::runtime_error {
  SyntaxError(long col, const std::string& what) : std::runtime_error(what), column(col) {}
  long column;
};

/// Splits one line (without its line break) into words. Throws SyntaxError for an unclosed
/// quote or an escape other than \" \\ \n.
std::vector<std::string> splitWords(const std::string& line);

/// A word as it would be written in a scenario: as it is when that reads back the same,
/// else in double quotes with escapes. Used to show texts in FAIL lines.
std::string asWord(const std::string& text);

/// Words joined by blanks, each as asWord writes it.
std::string asWords(const std::vector<std::string>& words);

}  // namespace deskside::scenario
