/*
 * Turns a scenario line into words, and words back into scenario text. splitWords scans the line
 * once, with endWord closing a word at each unquoted blank; asWord quotes whatever that scan would
 * split, drop or alter, so its output reads back as the same single word.
 */
#include "app/scenario/ScenarioWords.h"

namespace deskside::scenario {

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;   // a word has begun (an empty "" is a word too)
  bool plain = true;     // the word so far is written without quotes or escapes
  bool inQuotes = false;
  long quoteColumn = 0;
  auto endWord = [&]() -> bool {
    if (!inWord) return true;
    // Any quote or escape clears plain, so "#" in quotes stays a word. Past a real comment nothing
    // is scanned, so even an unclosed quote there raises no error.
    if (plain && word == "#") return false;  // a comment: the rest of the line is not read
    words.push_back(word);
    word.clear();
    inWord = false;
    plain = true;
    return true;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const long col = long(i) + 1;
    if (c == '\\') {
      if (i + 1 >= line.size()) throw SyntaxError(col, "a \\ ends the line; write \\\\ for a backslash");
      const char e = line[++i];
      if (e == '"') word += '"';
      else if (e == '\\') word += '\\';
      else if (e == 'n') word += '\n';
      else throw SyntaxError(col, std::string("unknown escape \\") + e + "; the escapes are \\\" \\\\ and \\n");
      inWord = true;
      plain = false;
      continue;
    }
    if (c == '"') {
      if (!inQuotes) quoteColumn = col;
      inQuotes = !inQuotes;
      inWord = true;
      plain = false;
      continue;
    }
    if (!inQuotes && (c == ' ' || c == '\t' || c == '\r')) {
      if (!endWord()) return words;
      continue;
    }
    word += c;
    inWord = true;
  }
  if (inQuotes) throw SyntaxError(quoteColumn, "the quote opened here is not closed");
  // The result can be ignored: a # that ends the line was not pushed.
  endWord();
  return words;
}

std::string asWord(const std::string& text) {
  // Written bare, an empty text would vanish and # would start a comment.
  bool bare = !text.empty() && text != "#";
  for (char c : text)
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\\') bare = false;
  if (bare) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

std::string asWords(const std::vector<std::string>& words) {
  std::string out;
  for (auto& w : words) {
    // asWord never returns an empty text, so out is empty only before the first word: an empty
    // word, then a, gives "" a.
    if (!out.empty()) out += ' ';
    out += asWord(w);
  }
  return out;
}

}  // namespace deskside::scenario
