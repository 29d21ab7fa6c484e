#include "desktop/model/PropertyNames.h"

#include <cstring>
#include <stdexcept>

#include "desktop/model/Model.h"

namespace deskside {

namespace {

inline std::uint64_t load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

/// A name of fewer than 8 bytes as one word, without a copy of variable length: two
/// overlapping halves from four bytes on, else the first, middle and last byte. Each byte
/// keeps its place in the word, so the word is the same whatever the bytes' case once every
/// byte has its 0x20 bit set; and two names of one length are the same bytes exactly when
/// their words are.
inline std::uint64_t shortWord(const char* p, std::size_t n) {
  if (n >= 4) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    return lo | std::uint64_t(hi) << 32;
  }
  if (n == 0) return 0;
  return std::uint64_t(std::uint8_t(p[0])) | std::uint64_t(std::uint8_t(p[n / 2])) << 8 |
         std::uint64_t(std::uint8_t(p[n - 1])) << 16;
}

/// The word with each of its bytes A-Z made a-z, and every other byte as it was: eight bytes
/// at once, as sameName folds them one by one.
inline std::uint64_t lowered(std::uint64_t x) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  // Each byte's low seven bits plus a bias sets the byte's high bit from 'A' on, and from just
  // past 'Z' on; no sum carries into the next byte.
  const std::uint64_t low7 = x & (0x7f * ones);
  const std::uint64_t fromA = low7 + (0x80 - 'A') * ones;
  const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * ones;
  const std::uint64_t upper = (fromA ^ pastZ) & ~x & (0x80 * ones);
  return x | (upper >> 2);
}

/// The first, second and last eight bytes of a name of up to kLongest bytes (they overlap
/// where it is shorter; below eight bytes it is its one short word), lowered: two names of
/// one length are the same but for case exactly when their words are the same.
inline NameTable::Words wordsOf(std::string_view s) {
  const char* p = s.data();
  const std::size_t n = s.size();
  if (n < 8) return {lowered(shortWord(p, n)), 0, 0};
  return {lowered(load8(p)), n > 16 ? lowered(load8(p + 8)) : 0, lowered(load8(p + n - 8))};
}

}  // namespace

NameTable::NameTable(const std::vector<std::string>& names) {
  std::size_t n = 16;
  while (n < names.size() * 2) n *= 2;  // at most half full: probes stay short
  slots_.assign(n, Slot{});
  for (const std::string& name : names) {
    if (name.size() > kLongest) throw std::logic_error("the property name " + name + " is too long for the table");
    if (find(name)) throw std::logic_error("the property name " + name + " is given twice");
    const Words w = wordsOf(name);
    std::size_t i = hash(w, name.size()) & (n - 1);
    while (slots_[i].id >= 0) i = (i + 1) & (n - 1);
    slots_[i] = Slot{w, std::uint32_t(name.size()), std::int32_t(names_.size())};
    names_.push_back(name);
  }
}

inline std::size_t NameTable::hash(const Words& w, std::size_t size) {
  // The first and last eight characters, lowered. Names that differ only in their middle
  // share a probe; few names are that long.
  std::uint64_t h = (w.head ^ 0x9e3779b97f4a7c15ull) * 0xff51afd7ed558ccdull;
  h = (h ^ (h >> 32) ^ w.tail ^ size) * 0xc4ceb9fe1a85ec53ull;
  return std::size_t(h ^ (h >> 29));
}

std::optional<PropId> NameTable::find(std::string_view name) const {
  if (name.size() > kLongest) return std::nullopt;  // longer than any name the table holds
  const Words w = wordsOf(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash(w, name.size()) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.id < 0) return std::nullopt;
    // The words cover every byte of the name, lowered: whatever the caller's spelling, the
    // name itself is not read again.
    if (s.size == name.size() && s.words == w) return PropId(s.id);
  }
}

namespace {
const NameTable& table() {
  static const NameTable t(propertyDictionaryNames());
  return t;
}
}  // namespace

std::optional<PropId> propertyId(std::string_view name) {
  static const NameTable& t = table();
  return t.find(name);
}

const std::string& propertyName(PropId id) { return table().name(id); }

std::size_t propertyCount() { return table().size(); }

PropId knownProperty(std::string_view name) {
  const auto id = propertyId(name);
  if (!id) throw std::logic_error("the desktop uses an unknown property name " + std::string(name));
  return *id;
}

}  // namespace deskside
