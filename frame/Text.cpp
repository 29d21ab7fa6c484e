#include "frame/Text.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <string_view>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace deskside {

long search(std::string_view s, std::string_view needle) {
  auto p = s.find(needle);
  return p == std::string_view::npos ? 0 : static_cast<long>(p) + 1;
}

namespace {

// One element of a compiled pattern.
struct Tok {
  enum Kind { any_run, any_one, literal } kind;
  char c = 0;
};

std::vector<Tok> compile(const std::string& p) {
  std::vector<Tok> out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '\\' && i + 1 < p.size()) {
      out.push_back({Tok::literal, p[++i]});
    } else if (p[i] == '.' && i + 1 < p.size() && p[i + 1] == '.') {
      out.push_back({Tok::any_run});
      ++i;
    } else if (p[i] == '.') {
      out.push_back({Tok::any_one});
    } else {
      out.push_back({Tok::literal, p[i]});
    }
  }
  return out;
}

}  // namespace

bool advMatch(const std::string& s, const std::string& pattern) {
  // Iterative wildcard matching with one backtrack point per run: linear in practice, and no
  // recursion, so a long title cannot blow the stack.
  auto toks = compile(pattern);
  std::size_t si = 0, ti = 0, starTok = std::string::npos, starS = 0;
  while (si < s.size()) {
    if (ti < toks.size() && toks[ti].kind == Tok::any_run) {
      starTok = ti++;
      starS = si;
    } else if (ti < toks.size() &&
               (toks[ti].kind == Tok::any_one || (toks[ti].kind == Tok::literal && toks[ti].c == s[si]))) {
      ++ti;
      ++si;
    } else if (starTok != std::string::npos) {
      ti = starTok + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (ti < toks.size() && toks[ti].kind == Tok::any_run) ++ti;
  return ti == toks.size();
}

void breakApart(const std::string& s, Array<String>& out, const std::string& separators) {
  out.empty();
  std::string cur;
  for (char c : s) {
    if (separators.find(c) != std::string::npos) {
      if (!cur.empty()) out.addLast(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.addLast(cur);
}

std::string substr(const std::string& s, long start, long n) {
  if (start < 1) start = 1;
  auto b = static_cast<std::size_t>(start - 1);
  if (b >= s.size()) return "";
  return n < 0 ? s.substr(b) : s.substr(b, static_cast<std::size_t>(n));
}

bool isBlank(const std::string& s) {
  for (char c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

std::string upper(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

namespace {

/// The length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if (c == 0xE0 && b(i + 1) < 0xA0) return 0;
  if (c == 0xED && b(i + 1) >= 0xA0) return 0;
  if (c == 0xF0 && b(i + 1) < 0x90) return 0;
  if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
  return n;
}

/// Hands s to put in runs: its printable runs as they are, each other byte as \xNN.
template <class Put>
void printableRuns(std::string_view s, Put put) {
  static const char* hex = "0123456789ABCDEF";
  std::size_t from = 0, i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    if (const std::size_t n = c >= 0x80 ? utf8Length(s, i) : 0) {
      i += n;
      continue;
    }
    put(s.substr(from, i - from));
    const char escaped[4] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
    put(std::string_view(escaped, 4));
    from = ++i;
  }
  put(s.substr(from));
}

}  // namespace

std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  printableRuns(s, [&](std::string_view run) { out.append(run); });
  return out;
}

void putPrintable(std::ostream& out, std::string_view s) {
  printableRuns(s, [&](std::string_view run) { out << run; });
}

void putPrintableLine(std::ostream& out, std::string_view s) {
  putPrintable(out, s);
  out << '\n';
}

namespace {
/// A plain decimal of at most fifteen digits ("1440", "-781.25"), nothing around it: its
/// digits make an integer below 2^53 and its point a power of ten up to 1e15, both exact
/// doubles, so their quotient is rounded once, correctly, and is the double from_chars gives.
bool shortDecimal(std::string_view s, double& out) {
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* at = s.data();
  const char* const end = at + s.size();
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  // Past fifteen digits the integer may wrap; such a text is refused by the count below.
  std::uint64_t digits = 0;
  const char* const whole = at;
  while (at != end && unsigned(*at - '0') < 10) digits = digits * 10 + unsigned(*at++ - '0');
  std::size_t count = std::size_t(at - whole), decimals = 0;
  if (at != end && *at == '.') {
    const char* const fraction = ++at;
    while (at != end && unsigned(*at - '0') < 10) digits = digits * 10 + unsigned(*at++ - '0');
    decimals = std::size_t(at - fraction);
    count += decimals;
  }
  if (at != end || count == 0 || count > 15) return false;
  const double d = double(digits) / kTens[decimals];
  out = negative ? -d : d;
  return true;
}
}  // namespace

bool toNumber(std::string_view s, double& out) {
  // Most texts read here are places, sizes and their products ("1440", "-781.25").
  if (shortDecimal(s, out)) return true;
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  if (b == e) return false;
  const std::string_view plain(s.data() + b, e - b);
  // A short plain decimal ("-781.25") can neither overflow nor underflow, and from_chars rounds
  // it as strtod does, without a copy or the C library's locale.
  if (plain.size() <= 20 && plain.find_first_not_of("-.0123456789") == std::string_view::npos &&
      plain.find('-', 1) == std::string_view::npos) {
    double d;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), d);
    if (ec != std::errc() || end != plain.data() + plain.size()) return false;
    out = d;
    return true;
  }
  std::string t(plain);
  // Only plain decimal notation: no hex, no "inf"/"nan", which strtod would take.
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(d)) return false;
  out = d;
  return true;
}

namespace {
std::optional<SmallInt> smallIntOf(std::string_view s) {
  // Most texts read here are whole numbers of a few digits ("1440", "-300", a size or a
  // thickness): read as they stand, they need no way through a double and its rounding.
  if (const std::size_t digits = s.size() - (!s.empty() && s[0] == '-'); digits >= 1 && digits <= 5) {
    long n = 0;
    bool plain = true;
    for (const char c : s.substr(s.size() - digits)) {
      plain = plain && unsigned(c - '0') < 10;
      n = n * 10 + (c - '0');
    }
    if (plain) {
      if (s[0] == '-') n = -n;
      if (n < -32768 || n > 32767) return std::nullopt;
      return static_cast<SmallInt>(n);
    }
  }
  double d;
  if (!toNumber(s, d) || d < -32768.0 || d > 32767.0) return std::nullopt;
  return static_cast<SmallInt>(std::lround(d));
}

std::string notSmallInt(std::string_view s) { return "\"" + std::string(s) + "\" is not a small integer"; }
}  // namespace

SmallInt toSmallInt(std::string_view s) {
  const auto v = smallIntOf(s);
  if (!v) raiseHostError(err::peInvalidParameter, notSmallInt(s));
  return *v;
}

std::optional<SmallInt> trySmallInt(std::string_view s) {
  const auto v = smallIntOf(s);
  if (!v) pushHostError(err::peInvalidParameter, notSmallInt(s));
  return v;
}

}  // namespace deskside
