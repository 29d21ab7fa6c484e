/*
 * Moves one cursor, the pair pos_ and line_, over a text held by reference, so text and file name
 * must outlive the scanner. number, string and binary start at the cursor without skipping blanks
 * first, leave it just past the value, and store the span and starting line in the Value they
 * return. mark and reset let a method look ahead and go back. A fault leaves through fail, which
 * throws, so no half-read value is returned.
 */
#include "formats/lfm/Scanner.h"

#include <charconv>
#include <optional>

#include "formats/lfm/LfmError.h"
#include "formats/lfm/Utf8.h"

namespace deskside::lfm {

namespace {

// Plain ASCII ranges rather than isalpha: no locale plays a part, and a negative char is harmless.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Expects a digit isHex accepts. Setting bit 0x20 folds capitals, so F and f both give 15.
int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Codes of one character are limited to Unicode's range; more digits than this are surely wrong.
constexpr std::size_t kMaxCodeDigits = 8;

}  // namespace

void Scanner::fail(long line, const std::string& why) const { throw LfmError(file_, line, why); }

// Needs a character at pos_. Stepping through here is what keeps line_ right, as it counts each
// line feed passed; a CR LF pair counts once.
void Scanner::advance() {
  if (s_[pos_] == '\n') ++line_;
  ++pos_;
}

bool Scanner::take(char c) {
  if (atEnd() || s_[pos_] != c) return false;
  advance();
  return true;
}

void Scanner::skipBlank() {
  while (!atEnd()) {
    if (isBlank(s_[pos_])) {
      advance();
    } else if (s_[pos_] == '/' && peek(1) == '/') {
      while (!atEnd() && s_[pos_] != '\n') advance();
    } else {
      return;
    }
  }
}

void Scanner::skipByteOrderMark() {
  // Sets the cursor outright, which is right only at the start of the text; the mark holds no line
  // feed, so line_ stands.
  if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
}

bool Scanner::atIdentifier() const { return !atEnd() && isLetter(s_[pos_]); }

bool Scanner::atNumber() const {
  const char c = peek();
  // A minus counts only with a digit or $ right behind it.
  return isDigit(c) || c == '$' || (c == '-' && (isDigit(peek(1)) || peek(1) == '$'));
}

std::string Scanner::identifier() {
  const std::size_t start = pos_;
  while (!atEnd() && (isLetter(s_[pos_]) || isDigit(s_[pos_]))) advance();
  return s_.substr(start, pos_ - start);
}

std::string Scanner::dottedName() {
  std::string name = identifier();
  // A dot is taken only with a letter or _ after it, so a.1 yields a and leaves the cursor on the
  // dot.
  while (peek() == '.' && isLetter(peek(1))) {
    advance();
    name += "." + identifier();
  }
  return name;
}

std::string Scanner::describeNext() const {
  if (atEnd()) return "the end of the file";
  const unsigned char c = static_cast<unsigned char>(s_[pos_]);
  if (isLetter(char(c))) {
    std::size_t end = pos_;
    while (end < s_.size() && (isLetter(s_[end]) || isDigit(s_[end]))) ++end;
    return "\"" + s_.substr(pos_, end - pos_) + "\"";
  }
  if (c < 0x20 || c == 0x7F) {
    static const char* hex = "0123456789ABCDEF";
    return std::string("the control character 0x") + hex[c >> 4] + hex[c & 15];
  }
  // A character beyond ASCII is shown whole, all of its UTF-8 bytes.
  std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
  // substr stops at the end of the text, so a character cut short there does no harm.
  return "\"" + s_.substr(pos_, n) + "\"";
}

std::string Scanner::unexpectedNext() const {
  std::string next = describeNext();
  if (next.rfind("the ", 0) == 0) next.erase(0, 4);
  return "unexpected " + next;
}

std::string Scanner::digitsOf(bool hex) {
  const std::size_t start = pos_;
  while (!atEnd() && (hex ? isHex(s_[pos_]) : isDigit(s_[pos_]))) advance();
  return s_.substr(start, pos_ - start);
}

// Walks over the characters to find where the number ends and whether it is real, then converts
// that stretch in one go. Only a fraction or an exponent makes it a number; otherwise it is an
// integer.
Value Scanner::number() {
  const Mark start = mark();
  const bool negative = take('-');
  Value v;
  if (take('$')) {
    const std::string digits = digitsOf(true);
    if (digits.empty()) fail("a $ is followed by no hex digits");
    // Sixteen hex digits fill 64 bits, so the loop below cannot overflow. The bits are then taken
    // as signed: $FFFFFFFFFFFFFFFF is -1.
    if (digits.size() > 16) fail("the number $" + digits + " is too large");
    std::uint64_t u = 0;
    for (char c : digits) u = u * 16 + std::uint64_t(hexValue(c));
    v = Value::ofInteger(negative ? -std::int64_t(u) : std::int64_t(u));
  } else {
    // Called for moving the cursor; the digits are read again from the text below.
    digitsOf(false);
    bool real = false;
    if (peek() == '.' && isDigit(peek(1))) {
      advance();
      digitsOf(false);
      real = true;
    }
    // An e belongs to the number only when digits follow, perhaps after a sign. In 1e the e is
    // left over and the check at the end refuses it.
    if ((peek() == 'e' || peek() == 'E') &&
        (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
      advance();
      if (peek() == '+' || peek() == '-') advance();
      digitsOf(false);
      real = true;
    }
    // The stretch starts at the mark, so it includes the minus sign and from_chars applies it.
    const char* first = s_.data() + start.pos;
    const char* last = s_.data() + pos_;
    if (real) {
      double d = 0;
      auto r = std::from_chars(first, last, d);
      if (r.ec != std::errc()) fail("the number " + std::string(first, last) + " is out of range");
      v = Value::ofNumber(d);
    } else {
      std::int64_t i = 0;
      auto r = std::from_chars(first, last, i);
      if (r.ec != std::errc()) fail("the number " + std::string(first, last) + " is too large");
      v = Value::ofInteger(i);
    }
  }
  // Refuses 12abc as a whole instead of reading 12 and leaving abc to be taken for a name.
  if (isLetter(peek()) || isDigit(peek()))
    fail("the number " + s_.substr(start.pos, pos_ - start.pos) + " runs into " + describeNext());
  v.line = start.line;
  v.span = {start.pos, pos_};
  return v;
}

Value Scanner::string() {
  const Mark start = mark();
  std::string text;
  for (;;) {
    stringRun(text);
    // Looking for a + may pass blanks, line ends and comments. Without one the cursor goes back
    // here, so the span ends with the string itself and not with what was skipped.
    const Mark after = mark();
    skipBlank();
    if (!take('+')) {
      reset(after);
      break;
    }
    skipBlank();
    // stringRun accepts finding nothing, so a + without a piece after it has to be caught here.
    if (peek() != '\'' && peek() != '#') fail("a + is followed by " + describeNext() + ", not by a string");
  }
  if (!validUtf8(text)) fail(start.line, "a string is not valid UTF-8");
  Value v = Value::ofString(std::move(text));
  v.line = start.line;
  v.span = {start.pos, pos_};
  return v;
}

/// Adjacent quoted pieces and character codes. A code of the first half of a UTF-16 pair must be
/// followed at once by the code of its second half.
void Scanner::stringRun(std::string& out) {
  // Holds a first half waiting for its second. #55357#56832 is D83D and DE00: 0x10000 + (0x3D <<
  // 10) + 0x200 = 0x1F600, one character. A quote, a + or the end of the run in between is a
  // fault.
  std::optional<std::uint32_t> high;
  while (peek() == '\'' || peek() == '#') {
    if (peek() == '\'') {
      if (high) fail("the character code #" + std::to_string(*high) + " is the first half of a UTF-16 pair without its second");
      quotedPiece(out);
      continue;
    }
    const std::uint32_t code = characterCode();
    if (high) {
      if (code < 0xDC00 || code > 0xDFFF)
        fail("the character code #" + std::to_string(*high) + " is the first half of a UTF-16 pair without its second");
      appendUtf8(out, 0x10000 + ((*high - 0xD800) << 10) + (code - 0xDC00));
      high.reset();
    } else if (code >= 0xD800 && code <= 0xDBFF) {
      high = code;
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      fail("the character code #" + std::to_string(code) + " is the second half of a UTF-16 pair without its first");
    } else {
      appendUtf8(out, code);
    }
  }
  if (high) fail("the character code #" + std::to_string(*high) + " is the first half of a UTF-16 pair without its second");
}

void Scanner::quotedPiece(std::string& out) {
  const long line = line_;
  advance();
  for (;;) {
    if (atEnd() || s_[pos_] == '\n' || s_[pos_] == '\r') fail(line, "a string is not closed before the end of its line");
    if (s_[pos_] == '\'') {
      advance();
      // A quote right after a quote stands for one quote and the piece goes on: 'a''b' is a'b. A
      // single one ends the piece, with the cursor already past it.
      if (peek() != '\'') return;
      out += '\'';
      advance();
      continue;
    }
    out += s_[pos_];
    advance();
  }
}

std::uint32_t Scanner::characterCode() {
  advance();
  const bool hex = take('$');
  const std::string digits = digitsOf(hex);
  if (digits.empty())
    fail(std::string("a #") + (hex ? "$" : "") + " is followed by " + describeNext() + ", not by a character code");
  std::uint64_t code = 0;
  // Tested at each digit, so the value is refused long before it could overflow. The digit count
  // is limited as well: nine digits fail even when leading zeros keep the value small.
  for (char c : digits) {
    code = code * (hex ? 16 : 10) + std::uint64_t(hexValue(c));
    if (code > 0x10FFFF || digits.size() > kMaxCodeDigits)
      fail(std::string("the character code #") + (hex ? "$" : "") + digits + " is beyond Unicode");
  }
  return std::uint32_t(code);
}

Value Scanner::binary() {
  const long line = line_;
  const std::size_t begin = pos_;
  advance();
  std::string bytes;
  // The first digit of a byte waits here, -1 meaning none does. Blanks and comments may stand even
  // between the two digits, so 4 1 is the byte 0x41.
  int half = -1;
  for (;;) {
    skipBlank();
    // Reported at the line of the opening brace, since the cursor is at the end of the file by
    // now.
    if (atEnd()) fail(line, "binary data is not closed: the file ends before its }");
    if (take('}')) break;
    if (!isHex(s_[pos_])) fail("binary data holds " + describeNext() + ", which is no hex digit");
    const int d = hexValue(s_[pos_]);
    advance();
    if (half < 0) {
      half = d;
    } else {
      bytes += char(half * 16 + d);
      half = -1;
    }
  }
  if (half >= 0) fail(line, "binary data holds an odd number of hex digits");
  Value v = Value::ofBinary(std::move(bytes));
  v.line = line;
  v.span = {begin, pos_};
  return v;
}

}  // namespace deskside::lfm
