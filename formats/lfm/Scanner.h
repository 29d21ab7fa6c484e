// The characters of an .lfm text: blanks and comments, names, numbers, strings and binary data.
// The reader (Reader.cpp) builds blocks, properties and compound values from these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/lfm/Document.h"

namespace deskside::lfm {

class Scanner {
 public:
  Scanner(const std::string& text, const std::string& file) : s_(text), file_(file) {}

  /// Throws LfmError for the file at that line.
  [[noreturn]] void fail(long line, const std::string& why) const;
  [[noreturn]] void fail(const std::string& why) const { fail(line_, why); }

  struct Mark {
    std::size_t pos;
    long line;
  };
  Mark mark() const { return {pos_, line_}; }
  void reset(Mark m) { pos_ = m.pos, line_ = m.line; }
  std::size_t pos() const { return pos_; }
  long line() const { return line_; }
  bool atEnd() const { return pos_ >= s_.size(); }
  char peek(std::size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
  /// Steps over c when it is next.
  bool take(char c);

  /// Steps over blanks, line ends and `//` comments.
  void skipBlank();
  /// The byte order mark a file may start with.
  void skipByteOrderMark();
  bool atIdentifier() const;
  bool atNumber() const;
  /// An identifier (letters, digits, _; not starting with a digit).
  std::string identifier();
  /// Identifiers joined by dots (`Font.Style`, `Form1.DataSource1`).
  std::string dottedName();
  /// What comes next, for a message: "\"word\"", "\"=\"", "the end of the file".
  std::string describeNext() const;
  /// "unexpected " and what comes next, without its article: "unexpected control character 0x01".
  std::string unexpectedNext() const;

  Value number();
  /// Quoted pieces and character codes, joined by `+` across lines.
  Value string();
  /// `{` hex digits `}`.
  Value binary();

 private:
  void advance();
  void stringRun(std::string& out);
  void quotedPiece(std::string& out);
  std::uint32_t characterCode();
  std::string digitsOf(bool hex);

  const std::string& s_;
  const std::string& file_;
  std::size_t pos_ = 0;
  long line_ = 1;
};

}  // namespace deskside::lfm
