#include "desktop/windows/JsonWriter.h"

#include <charconv>

namespace deskside::json {

namespace {
/// Text is handed on in pieces of about this size.
constexpr std::size_t kPiece = 64 * 1024;

/// The length of the UTF-8 sequence at s[i], or 0 when none starts there (Unicode's table of
/// well-formed byte sequences).
std::size_t sequenceAt(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  if (s.size() - i < n || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}
}  // namespace

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = sequenceAt(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

Writer::Writer(std::function<void(std::string_view)> flush) : flush_(std::move(flush)) { out_.reserve(kPiece + 4096); }

void Writer::nextLine(Level& l) {
  out_ += l.count++ ? ",\n" : "\n";
  out_.append(2 * levels_.size(), ' ');
}

void Writer::beforeValue() {
  // A member's value follows its key on the key's line; an element of a list starts a line.
  if (!levels_.empty() && !levels_.back().object) nextLine(levels_.back());
}

void Writer::open(char bracket) {
  beforeValue();
  out_ += bracket;
  levels_.push_back({bracket == '{', 0});
}

void Writer::close() {
  const Level l = levels_.back();
  levels_.pop_back();
  if (l.count) {
    out_ += '\n';
    out_.append(2 * levels_.size(), ' ');
  }
  out_ += l.object ? '}' : ']';
  handOnWhenFull();
}

void Writer::key(std::string_view k) {
  nextLine(levels_.back());
  quoted(k);
  out_ += ": ";
}

void Writer::text(std::string_view s) {
  if (!validUtf8(s)) throw InvalidText();
  beforeValue();
  quoted(s);
  handOnWhenFull();
}

void Writer::integer(std::int64_t n) {
  beforeValue();
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out_.append(buf, end);
}

void Writer::boolean(bool b) {
  beforeValue();
  out_ += b ? "true" : "false";
}

void Writer::quoted(std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  out_ += '"';
  std::size_t plain = 0;  // the start of the run of bytes that need no escape
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out_.append(s.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        out_ += "\\u00";
        out_ += hex[c >> 4];
        out_ += hex[c & 0xF];
    }
  }
  out_.append(s.data() + plain, s.size() - plain);
  out_ += '"';
}

void Writer::handOnWhenFull() {
  if (out_.size() < kPiece) return;
  flush_(out_);
  out_.clear();
}

void Writer::finish() {
  out_ += '\n';
  flush_(out_);
  out_.clear();
}

}  // namespace deskside::json
