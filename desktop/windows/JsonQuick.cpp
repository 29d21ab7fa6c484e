// The quick way of reading JSON: over the whole text in memory, with no call per character.
//
// It must tell a handler exactly what the library's parser would (JsonTree.cpp): the same
// events in the same order, the same values, the same lines. It takes only documents it is sure
// of, and it must be sure before the handler hears a word, since the library's way starts from
// the beginning: so a first pass reads the document telling nothing, and only a document the
// first pass took is read again, telling. Anything it does not know for certain the library
// reads the same way (a refusal of any kind, nesting too deep, a number out of range) it leaves
// to the library, whose wording of a refusal is the one the user sees.
//
// The lines come cheap: in a document the library reads, a text holds no raw line break, so
// the only breaks are in the blanks between tokens, and every event's line is the line of its
// token, which is what the library's way notes (the last character read that is not a blank).
//
// Most of a form file is indentation and short plain texts, so both are passed over a block of
// bytes at a time. The second pass reads a document the first has taken, so it checks nothing the
// first checked: in a text it looks only for the closing quote and escapes.
//
// A big document is read on two threads at once (readOnTwoThreads): the first pass goes ahead
// on a thread of its own and makes known how far it has read without refusing, and the second
// pass, on the caller's thread, tells an event only once the first has taken all the text up to
// the end of its token. Every event told is then one the library tells too, in the same place
// in its order, since the library tells each event as it reads its token: so when the first
// pass refuses, the library reads the document from the start and the handler hears its events
// from the first one it has not heard yet. The handler is told nothing twice and nothing the
// library would not tell, and it hears everything on the caller's thread.
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "desktop/windows/JsonTree.h"

namespace deskside::json {

namespace {

using Kind = Node::Kind;

/// The first pass: takes the events and tells no one.
struct Quiet {
  static constexpr bool kTells = false, kLeads = false, kFollows = false;
  void value(Node&&) {}
  void open(Kind, long) {}
  void key(std::string&&, long) {}
  void close() {}
};

/// The second pass: tells the handler.
struct Telling {
  static constexpr bool kTells = true, kLeads = false, kFollows = false;
  Handler& handler;
  void value(Node&& n) { handler.value(std::move(n)); }
  void open(Kind kind, long line) { handler.open(kind, line); }
  void key(std::string&& k, long line) { handler.key(std::move(k), line); }
  void close() { handler.close(); }
};

/// How far the first pass, on a thread of its own, has read without refusing: what the second
/// pass, following it on the caller's thread, may tell. It sits on cache lines of its own: the
/// first pass reads it at every value, and a line shared with what the second pass writes at
/// every event (it lives on the same stack) would go back and forth between the two cores.
class alignas(64) Lead {
 public:
  /// The first pass has taken the text before p (at the end of a value and the blanks after it).
  /// False once the second pass has stopped, so that the first stops too.
  bool passed(const char* p) {
    if (p - shown_ >= step_) show(p);
    return !stopped_.load(std::memory_order_relaxed);
  }
  /// The first pass is over: it took the whole text up to end, or refused it.
  void finish(bool took, const char* end) {
    if (took) reached_.store(end, std::memory_order_release);
    over_.store(true, std::memory_order_release);
    wake();
  }
  /// Whether the first pass takes the text before q: waits until it has read that far or has
  /// refused before it. known is what it has been seen to take so far.
  bool reach(const char* q, const char*& known) {
    for (;;) {
      const unsigned seen = generation_.load(std::memory_order_acquire);
      known = reached_.load(std::memory_order_acquire);
      if (q <= known) return true;
      if (over_.load(std::memory_order_acquire)) {
        known = reached_.load(std::memory_order_acquire);
        return q <= known;
      }
      generation_.wait(seen, std::memory_order_acquire);
    }
  }
  void stop() { stopped_.store(true, std::memory_order_relaxed); }

  Lead(const char* begin, std::ptrdiff_t step) : reached_(begin), shown_(begin), step_(step) {}

 private:
  void show(const char* p) {
    shown_ = p;
    reached_.store(p, std::memory_order_release);
    wake();
  }
  void wake() {
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
  }
  std::atomic<const char*> reached_;
  std::atomic<bool> over_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<unsigned> generation_{0};
  const char* shown_;  ///< the first pass's own: where it last made its progress known
  std::ptrdiff_t step_;
};

/// The first pass ahead of the second, on a thread of its own.
struct Leading : Quiet {
  static constexpr bool kLeads = true;
  Lead& lead;
  bool passed(const char* p) { return lead.passed(p); }
};

/// The second pass behind the first: it tells an event once the first has taken its token, and
/// counts what it told.
struct Following {
  static constexpr bool kTells = true, kLeads = false, kFollows = true;
  Handler& handler;
  Lead& lead;
  std::size_t& told;
  const char* known;  ///< what the first pass was last seen to have taken
  bool reach(const char* q) { return q <= known || lead.reach(q, known); }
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

// A block of bytes at a time: where in it the first byte of interest is, kBlock when none is.
// With SSE2 (every x86-64) a block is sixteen bytes compared at once.
#if defined(__SSE2__)
constexpr std::ptrdiff_t kBlock = 16;

__m128i block(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
std::ptrdiff_t first(__m128i marks) {
  return std::countr_zero(unsigned(_mm_movemask_epi8(marks)) | (1u << kBlock));
}
__m128i bytesOf(__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); }

std::ptrdiff_t firstNotSpace(const char* p) {
  return std::countr_zero(~unsigned(_mm_movemask_epi8(bytesOf(block(p), ' '))));
}
/// In a text the first pass reads, a plain run ends at a quote, a backslash, a control
/// character or the start of a longer UTF-8 sequence: the last two are the bytes below 0x20
/// taken as signed.
std::ptrdiff_t firstNotPlain(const char* p) {
  const __m128i x = block(p);
  return first(_mm_or_si128(_mm_or_si128(bytesOf(x, '"'), bytesOf(x, '\\')), _mm_cmplt_epi8(x, _mm_set1_epi8(0x20))));
}
/// In a text the second pass reads, a run ends at a quote or a backslash.
std::ptrdiff_t firstQuoteOrEscape(const char* p) {
  const __m128i x = block(p);
  return first(_mm_or_si128(bytesOf(x, '"'), bytesOf(x, '\\')));
}
#else
// Elsewhere byte by byte.
constexpr std::ptrdiff_t kBlock = 0;
std::ptrdiff_t firstNotSpace(const char*) { return 0; }
std::ptrdiff_t firstNotPlain(const char*) { return 0; }
std::ptrdiff_t firstQuoteOrEscape(const char*) { return 0; }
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
        if (long(nest_.size()) >= maxDepth_ || !may(p_ + 1)) return false;
        out_.open(list ? Kind::array : Kind::object, line_);
        ++p_;
        blanks();
        if (p_ != end_ && *p_ == (list ? ']' : '}')) {
          ++p_;
          if (!may(p_)) return false;
          out_.close();
        } else {
          nest_.push_back(list);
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
    if constexpr (kBlock > 0) {
      for (; end_ - p_ >= kBlock; p_ += kBlock) {
        if (const std::ptrdiff_t i = firstNotSpace(p_); i < kBlock) {
          p_ += i;
          return;
        }
      }
    }
    while (p_ != end_ && *p_ == ' ') ++p_;
  }

  /// After a whole value: the lists and objects it closes, and whether another value follows.
  Next afterValue() {
    for (;;) {
      blanks();
      if constexpr (Out::kLeads) {
        if (!out_.passed(p_)) return Next::refused;
      }
      if (nest_.empty()) return p_ == end_ ? Next::done : Next::refused;
      if (p_ == end_) return Next::refused;
      if (*p_ == ',') {
        ++p_;
        blanks();
        return nest_.back() || member() ? Next::another : Next::refused;
      }
      if (*p_ != (nest_.back() ? ']' : '}')) return Next::refused;
      ++p_;
      if (!may(p_)) return Next::refused;
      nest_.pop_back();
      out_.close();
    }
  }

  /// A key and its colon, and the blanks up to the value.
  bool member() {
    if (p_ == end_ || *p_ != '"') return false;
    std::string k;
    if (!text(k) || !may(p_)) return false;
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
        if constexpr (!Out::kTells) {
          std::string none;
          return text(none);
        }
        Node n = made(Kind::string);
        if (!text(n.text) || !may(p_)) return false;
        out_.value(std::move(n));
        return true;
      }
      case 't': return word("true", Kind::boolean, true);
      case 'f': return word("false", Kind::boolean, false);
      case 'n': return word("null", Kind::null, false);
      default: return number();
    }
  }

  /// Whether the event of a token that ends before `to` may be told: always, but for the
  /// second pass on two threads, where the first must have taken the text up to there.
  bool may(const char* to) {
    if constexpr (Out::kFollows) return out_.reach(to);
    return true;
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
    if (!may(p_)) return false;
    if constexpr (Out::kTells) {
      Node n = made(kind);
      n.boolean = truth;
      out_.value(std::move(n));
    }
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
    if (!may(p_)) return false;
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

  /// A quoted text from its opening quote, into `into` when the pass tells. The first pass
  /// checks it and keeps nothing; the second, reading what the first took, only finds its end
  /// and its escapes.
  bool text(std::string& into) {
    ++p_;
    const char* run = p_;
    for (;;) {
      plainRun();
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"' || c == '\\') {
        if constexpr (Out::kTells) into.append(run, p_);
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

  /// Up to the next byte of a text that is not plain to this pass.
  void plainRun() {
    if constexpr (kBlock > 0) {
      for (; end_ - p_ >= kBlock; p_ += kBlock) {
        if (const std::ptrdiff_t i = Out::kTells ? firstQuoteOrEscape(p_) : firstNotPlain(p_); i < kBlock) {
          p_ += i;
          return;
        }
      }
    }
    for (; p_ != end_; ++p_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"' || c == '\\' || (!Out::kTells && (c < 0x20 || c >= 0x80))) return;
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
    if constexpr (Out::kTells) into.push_back(kTo[i]);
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
    if constexpr (Out::kTells) appendUtf8(into, code);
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
  std::vector<bool> nest_;  ///< for each open value, whether it is a list
};

/// The two passes one after the other.
bool readQuicklyWhole(std::string_view text, Handler& handler, int maxDepth) {
  if (text.empty() || !Quick<Quiet>(text, Quiet{}, maxDepth).document()) return false;
  Quick<Telling>(text, Telling{handler}, maxDepth).document();
  return true;
}

}  // namespace

bool readQuickly(Source& source, Handler& handler, int maxDepth) {
  return readQuicklyWhole(source.holdWhole(), handler, maxDepth);
}

namespace {

/// The library's events from the first one the handler has not heard yet.
class Skipping : public Handler {
 public:
  Skipping(Handler& h, std::size_t heard) : handler_(h), left_(heard) {}
  void value(Node&& n) override {
    if (!skipped()) handler_.value(std::move(n));
  }
  void open(Kind kind, long line) override {
    if (!skipped()) handler_.open(kind, line);
  }
  void key(std::string&& k, long line) override {
    if (!skipped()) handler_.key(std::move(k), line);
  }
  void close() override {
    if (!skipped()) handler_.close();
  }

 private:
  bool skipped() {
    if (left_ == 0) return false;
    --left_;
    return true;
  }
  Handler& handler_;
  std::size_t left_;
};

/// The quick reader's two passes at once; whether it took the document, and the events it told.
bool quicklyOnTwoThreads(std::string_view text, Handler& handler, int maxDepth, std::ptrdiff_t step,
                         std::size_t& told) {
  Lead lead(text.data(), step);
  std::thread first;
  try {
    first = std::thread([&lead, text, maxDepth] {
      bool took = false;
      try {
        took = Quick<Leading>(text, Leading{{}, lead}, maxDepth).document();
      } catch (...) {  // out of memory: the second pass stops where the first did
      }
      lead.finish(took, text.data() + text.size());
    });
  } catch (const std::system_error&) {  // no thread to be had: one pass after the other
    return readQuicklyWhole(text, handler, maxDepth);
  }
  // However the second pass ends, the first is stopped and waited for before this returns.
  struct Join {
    Lead& lead;
    std::thread& thread;
    ~Join() {
      lead.stop();
      thread.join();
    }
  } join{lead, first};
  return Quick<Following>(text, Following{handler, lead, told, text.data()}, maxDepth).document();
}

}  // namespace

void readOnTwoThreads(Source& source, Handler& handler, int maxDepth, std::ptrdiff_t step) {
  const std::string_view text = source.holdWhole();
  std::size_t told = 0;
  if (!text.empty() && quicklyOnTwoThreads(text, handler, maxDepth, step, told)) return;
  Skipping rest(handler, told);
  readByLibrary(source, rest, maxDepth);
}

}  // namespace deskside::json
