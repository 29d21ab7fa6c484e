// The quick way of reading JSON: over the whole text in memory, with no call per character.
//
// It must tell a handler exactly what the library's parser would (JsonTree.cpp): the same
// events in the same order, the same values, the same lines. It reads the document once,
// checking each token before it tells its event, and stops at the first thing it does not know
// for certain the library reads the same way (a refusal of any kind, nesting too deep, a number
// out of range). Each event it told by then is one the library tells too, in the same place in
// its order, since the library tells each event as soon as it has read its token and the text
// before it is the same: so the library reads the document from the start, and the handler
// hears its events from the first one the quick reader did not tell. The library's wording of
// a refusal is the one the user sees, and a document the quick reader leaves costs a second
// reading only up to where it stopped.
//
// The lines come cheap: in a document the library reads, a text holds no raw line break, so
// the only breaks are in the blanks between tokens, and every event's line is the line of its
// token, which is what the library's way notes (the last character read that is not a blank).
//
// Most of a form file is indentation and short plain texts, so both are passed over a block of
// bytes at a time.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include "desktop/windows/ByteBlocks.h"
#include "desktop/windows/JsonTree.h"

namespace deskside::json {

namespace {

using Kind = Node::Kind;

/// Tells the handler each event, and counts them.
struct Telling {
  Handler& handler;
  std::size_t& told;
  void value(Node&& n) {
    ++told;
    handler.value(std::move(n));
  }
  void open(Kind kind, long line) {
    ++told;
    handler.open(kind, line);
  }
  void key(std::string&& k, long line) {
    ++told;
    handler.key(std::move(k), line);
  }
  void close() {
    ++told;
    handler.close();
  }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where in a block the first byte of interest is (kBlock when none is); only called where
// blocks are.
#if defined(__SSE2__)
std::size_t firstNotSpace(const char* p) {
  return std::size_t(std::countr_zero(~unsigned(_mm_movemask_epi8(blocks::bytesOf(blocks::load(p), ' ')))));
}
/// In a text, a plain run ends at a quote, a backslash, a control character or the start of
/// a longer UTF-8 sequence: the last two are the bytes below 0x20 taken as signed.
std::size_t firstNotPlain(const char* p) {
  using namespace blocks;
  const __m128i x = load(p);
  return first(_mm_or_si128(_mm_or_si128(bytesOf(x, '"'), bytesOf(x, '\\')), _mm_cmplt_epi8(x, _mm_set1_epi8(0x20))));
}
#else
std::size_t firstNotSpace(const char*) { return 0; }
std::size_t firstNotPlain(const char*) { return 0; }
#endif

template <class Out>
class Quick {
 public:
  Quick(std::string_view text, Out out, int maxDepth)
      : p_(text.data()), end_(text.data() + text.size()), out_(out), maxDepth_(maxDepth) {}

  /// Whether the text is one document this reader takes; each of its events told to out.
  bool document() {
    blanks();
    for (;;) {
      if (p_ == end_) return false;
      if (*p_ == '{' || *p_ == '[') {
        const bool list = *p_ == '[';
        if (long(closers_.size()) >= maxDepth_) return false;
        out_.open(list ? Kind::array : Kind::object, line_);
        ++p_;
        blanks();
        if (p_ != end_ && *p_ == (list ? ']' : '}')) {
          ++p_;
          out_.close();
        } else {
          closers_.push_back(list ? ']' : '}');
          if (!list && !member()) return false;
          continue;
        }
      } else if (!scalar()) {
        return false;
      }
      const Next next = afterValue();
      if (next != Next::another) return next == Next::done;
    }
  }

 private:
  enum class Next { another, done, refused };

  void blanks() {
    while (p_ != end_) {
      if (*p_ == ' ') spaces();
      else if (*p_ == '\n') ++line_, ++p_;
      else if (*p_ == '\t' || *p_ == '\r') ++p_;
      else break;
    }
  }

  /// A run of spaces: an indentation, mostly.
  void spaces() {
    p_ = blocks::skip(p_, end_, firstNotSpace);
    while (p_ != end_ && *p_ == ' ') ++p_;
  }

  /// After a whole value: the lists and objects it closes, and whether another value follows.
  Next afterValue() {
    for (;;) {
      blanks();
      if (closers_.empty()) return p_ == end_ ? Next::done : Next::refused;
      if (p_ == end_) return Next::refused;
      if (*p_ == ',') {
        ++p_;
        blanks();
        return closers_.back() == ']' || member() ? Next::another : Next::refused;
      }
      if (*p_ != closers_.back()) return Next::refused;
      ++p_;
      closers_.pop_back();
      out_.close();
    }
  }

  /// A key and its colon, and the blanks up to the value.
  bool member() {
    if (p_ == end_ || *p_ != '"') return false;
    std::string k;
    if (!text(k)) return false;
    out_.key(std::move(k), line_);
    blanks();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    blanks();
    return true;
  }

  bool scalar() {
    switch (*p_) {
      case '"': {
        Node n = made(Kind::string);
        if (!text(n.text)) return false;
        out_.value(std::move(n));
        return true;
      }
      case 't': return word("true", Kind::boolean, true);
      case 'f': return word("false", Kind::boolean, false);
      case 'n': return word("null", Kind::null, false);
      default: return number();
    }
  }

  Node made(Kind kind) const {
    Node n;
    n.kind = kind;
    n.line = line_;
    return n;
  }

  bool word(std::string_view w, Kind kind, bool truth) {
    if (std::size_t(end_ - p_) < w.size() || std::memcmp(p_, w.data(), w.size()) != 0) return false;
    p_ += w.size();
    Node n = made(kind);
    n.boolean = truth;
    out_.value(std::move(n));
    return true;
  }

  bool digits() {
    const char* from = p_;
    while (p_ != end_ && isDigit(*p_)) ++p_;
    return p_ != from;
  }

  /// A number as the library gives it: a whole number that fits 64 bits, signed or, above the
  /// signed ones, unsigned, which becomes a double; anything else read as a double.
  bool number() {
    const char* from = p_;
    if (*p_ == '-') ++p_;
    if (p_ != end_ && *p_ == '0') ++p_;
    else if (p_ == end_ || !isDigit(*p_) || !digits()) return false;
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (!digits()) return false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
    }
    Node n = made(Kind::integer);
    if (whole && wholeNumber(from, n)) {
      out_.value(std::move(n));
      return true;
    }
    const auto [end, ec] = std::from_chars(from, p_, n.number);
    // Out of range is left to the library: it refuses an infinity and takes what rounds to 0.
    if (ec != std::errc() || end != p_ || !std::isfinite(n.number)) return false;
    n.kind = Kind::number;
    n.integer = 0;
    out_.value(std::move(n));
    return true;
  }

  /// Whether the digits from..p_ fit 64 bits; n made of them if so.
  bool wholeNumber(const char* from, Node& n) const {
    if (*from == '-') {
      std::int64_t v = 0;
      if (std::from_chars(from, p_, v).ec != std::errc()) return false;
      n.integer = v;
      n.number = double(v);
      return true;
    }
    std::uint64_t v = 0;
    if (std::from_chars(from, p_, v).ec != std::errc()) return false;
    if (v > std::uint64_t(INT64_MAX)) n.kind = Kind::number;
    else n.integer = std::int64_t(v);
    n.number = double(v);
    return true;
  }

  /// A quoted text from its opening quote, into `into`, checked.
  bool text(std::string& into) {
    ++p_;
    const char* run = p_;
    for (;;) {
      plainRun();
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"' || c == '\\') {
        into.append(run, p_);
        if (c == '"') {
          ++p_;
          return true;
        }
        if (!escape(into)) return false;
        run = p_;
      } else if (c < 0x20 || !utf8()) {
        return false;
      }
    }
  }

  /// Up to the next byte of a text that is not plain.
  void plainRun() {
    p_ = blocks::skip(p_, end_, firstNotPlain);
    for (; p_ != end_; ++p_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return;
    }
  }

  /// One well-formed UTF-8 sequence of two to four bytes, as the library takes them.
  bool utf8() {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char c = at(0);
    std::size_t more = 3;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c < 0xF0 || c > 0xF4) return false;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
    if (std::size_t(end_ - p_) <= more || at(1) < low || at(1) > high) return false;
    for (std::size_t i = 2; i <= more; ++i)
      if (at(i) < 0x80 || at(i) > 0xBF) return false;
    p_ += more + 1;
    return true;
  }

  bool escape(std::string& into) {
    if (end_ - p_ < 2) return false;
    const char c = p_[1];
    p_ += 2;
    static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
    if (c == 'u') return unicode(into);
    const auto i = kFrom.find(c);
    if (i == std::string_view::npos) return false;
    into.push_back(kTo[i]);
    return true;
  }

  /// \uXXXX after its \u: a character of the first plane, or the first half of a pair of
  /// them that stands for one beyond it.
  bool unicode(std::string& into) {
    long code = hex4();
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      const long second = hex4();
      if (second < 0xDC00 || second > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
    } else if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) {
      return false;
    }
    appendUtf8(into, code);
    return true;
  }

  static void appendUtf8(std::string& into, long code) {
    const auto byte = [&](long b) { into.push_back(static_cast<char>(b)); };
    if (code < 0x80) return byte(code);
    if (code < 0x800) {
      byte(0xC0 | (code >> 6));
    } else {
      if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
      } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
      }
      byte(0x80 | ((code >> 6) & 0x3F));
    }
    byte(0x80 | (code & 0x3F));
  }

  /// Four hexadecimal digits, or -1.
  long hex4() {
    if (end_ - p_ < 4) return -1;
    long code = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
      const char c = *p_;
      const int d = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return -1;
      code = code * 16 + d;
    }
    return code;
  }

  const char* p_;
  const char* end_;
  Out out_;
  int maxDepth_;
  long line_ = 1;
  /// For each open value, the bracket that closes it: a byte each, not a bit, since the bits
  /// of a vector<bool> cost several steps to reach at every value.
  std::string closers_;
};

}  // namespace

bool readQuickly(Source& source, Handler& handler, int maxDepth, std::size_t& told) {
  told = 0;
  const std::string_view text = source.holdWhole();
  return !text.empty() && Quick<Telling>(text, Telling{handler, told}, maxDepth).document();
}

}  // namespace deskside::json
