#include "desktop/model/PropertyNames.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "desktop/model/Model.h"

namespace deskside {

NameTable::NameTable(const std::vector<std::string>& names) {
  std::size_t n = 16;
  while (n < names.size() * 4) n *= 2;  // at most a quarter full: probes stay short
  slots_.assign(n, -1);
  for (const std::string& name : names) {
    if (find(name)) throw std::logic_error("the property name " + name + " is given twice");
    std::size_t i = hash(name) & (n - 1);
    while (slots_[i] >= 0) i = (i + 1) & (n - 1);
    slots_[i] = std::int32_t(names_.size());
    names_.push_back(name);
  }
}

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

/// A name's first and last eight bytes (they overlap below 16 bytes; a shorter name is its
/// one short word): every byte of a name of up to 16 bytes is in one of them.
inline std::pair<std::uint64_t, std::uint64_t> ends(std::string_view s) {
  if (s.size() < 8) return {shortWord(s.data(), s.size()), 0};
  return {load8(s.data()), load8(s.data() + s.size() - 8)};
}

/// Whether the names (of one length) are the same bytes.
inline bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size()) == 0;
  return ends(a) == ends(b);
}

}  // namespace

inline std::size_t NameTable::hash(std::string_view name) {
  // The first and last eight characters, each with its 0x20 bit set: that folds A-Z onto
  // a-z, and that it also folds a few punctuation marks onto others only costs a rare second
  // probe, as the names are then compared whatever their case. Longer names that differ only
  // in their middle share a slot's probe too; the dictionary has few names past 16 bytes.
  constexpr std::uint64_t caseBits = 0x2020202020202020ull;
  const auto [first, last] = ends(name);
  std::uint64_t h = ((first | caseBits) ^ 0x9e3779b97f4a7c15ull) * 0xff51afd7ed558ccdull;
  h = (h ^ (h >> 32) ^ (last | caseBits) ^ name.size()) * 0xc4ceb9fe1a85ec53ull;
  return std::size_t(h ^ (h >> 29));
}

std::optional<PropId> NameTable::find(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash(name) & mask;; i = (i + 1) & mask) {
    const std::int32_t id = slots_[i];
    if (id < 0) return std::nullopt;
    const std::string& known = names_[std::size_t(id)];
    // Most callers spell a name as the dictionary does: compared byte for byte first.
    if (known.size() == name.size() && (sameBytes(known, name) || sameName(known, name))) return PropId(id);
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
