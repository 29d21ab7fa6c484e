#include "desktop/windows/JsonWriter.h"

#include <bit>
#include <charconv>

#include "desktop/windows/ByteBlocks.h"

namespace deskside::json {

namespace {
/// Text is handed on in pieces of about this size.
constexpr std::size_t kPiece = 64 * 1024;

// Most texts of a form are short and plain: they are looked through sixteen bytes at a time
// where SSE2 is (every x86-64), for the first byte that is not ASCII, or the first that must
// be escaped; each gives 16 when the block holds none.
#if defined(__SSE2__)
std::size_t firstNotAscii(const char* p) { return blocks::first(blocks::load(p)); }
/// A quote, a backslash or a control character (a byte at most 0x1f, unsigned).
std::size_t firstToEscape(const char* p) {
  using namespace blocks;
  const __m128i x = load(p);
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(0x1f)), x);
  return first(_mm_or_si128(_mm_or_si128(bytesOf(x, '"'), bytesOf(x, '\\')), control));
}
#else
std::size_t firstNotAscii(const char*) { return 0; }
std::size_t firstToEscape(const char*) { return 0; }
#endif

/// The length of the run of bytes from s[i] that find leaves alone, block by block.
template <class Find>
std::size_t plain(std::string_view s, std::size_t i, Find&& find) {
  const char* from = s.data() + i;
  return std::size_t(blocks::skip(from, s.data() + s.size(), find) - from);
}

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
    i += plain(s, i, firstNotAscii);
    if (i == s.size()) break;
    const std::size_t n = sequenceAt(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

Writer::Writer(std::function<void(std::string_view)> flush) : flush_(std::move(flush)) { out_.reserve(kPiece + 4096); }

Writer::Writer(const Writer& at, Branch, std::function<void(std::string_view)> flush)
    : flush_(std::move(flush)), levels_(at.levels_) {}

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
  std::size_t run = 0;  // the start of the run of bytes that need no escape
  for (std::size_t i = 0; i < s.size(); ++i) {
    i += plain(s, i, firstToEscape);
    if (i == s.size()) break;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out_.append(s.data() + run, i - run);
    run = i + 1;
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
  out_.append(s.data() + run, s.size() - run);
  out_ += '"';
}

void Writer::handOnWhenFull() {
  // A branch has no one to hand on to: it keeps all it writes.
  if (out_.size() < kPiece || !flush_) return;
  flush_(out_);
  out_.clear();
}

void Writer::handOn() {
  if (out_.empty() || !flush_) return;
  flush_(out_);
  out_.clear();
}

void Writer::finish() {
  out_ += '\n';
  flush_(out_);
  out_.clear();
}

}  // namespace deskside::json
