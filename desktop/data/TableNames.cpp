/*
 * Takes names apart, checks and compares them as plain text; only findNoCase looks at the disk.
 * Comparing, upper-casing and globbing all fold case through one helper, so they agree on which
 * letters are equal. No state is kept between calls.
 */
#include "desktop/data/TableNames.h"

#include <algorithm>
#include <system_error>

namespace deskside::data {

namespace {
// Folds ASCII letters only, whatever the locale; the bytes of an accented UTF-8 letter stay as
// they are, so é and É differ.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::optional<AliasedName> splitAlias(const std::string& name) {
  if (name.empty() || name[0] != ':') return AliasedName{"", name};
  auto close = name.find(':', 1);
  if (close == std::string::npos || close == 1) return std::nullopt;
  // For ":PROP:A.DB" close is 5: four characters from 1 give PROP, and the rest starts at 6. The
  // rest is empty for ":PROP:".
  return AliasedName{name.substr(1, close - 1), name.substr(close + 1)};
}

std::string bareAlias(const std::string& alias) {
  std::string a = alias;
  if (!a.empty() && a.front() == ':') a.erase(0, 1);
  if (!a.empty() && a.back() == ':') a.pop_back();
  return a;
}

bool isSafeFileName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  if (name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
}

std::string withTableExtension(const std::string& name) {
  return name.find('.') == std::string::npos ? name + ".DB" : name;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  // Sizes come first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

bool globMatchNoCase(std::string_view pattern, std::string_view name) {
  // The usual two-pointer match: on a mismatch, let the last star swallow one more character.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // With "*.DB" against "A.B.DB", the B after the first dot fails against D, so matching
      // resumes at the pattern's dot with n at 2.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  if (std::filesystem::exists(dir / name, ec)) return dir / name;
  std::optional<std::filesystem::path> found;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    // Of several spellings, take the smallest so that the choice does not hang on the
    // directory's order.
    if (equalsNoCase(entry, name) && (!found || entry < found->filename().string())) found = it->path();
  }
  return found;
}

}  // namespace deskside::data
