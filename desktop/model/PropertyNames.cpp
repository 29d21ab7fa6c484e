#include "desktop/model/PropertyNames.h"

#include <cstring>
#include <stdexcept>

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

std::size_t NameTable::hash(std::string_view name) {
  // Eight characters at a time, each with its 0x20 bit set: that folds A-Z onto a-z, and that
  // it also folds a few punctuation marks onto others only costs a rare second probe, as the
  // names are then compared whatever their case.
  constexpr std::uint64_t caseBits = 0x2020202020202020ull;
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ name.size();
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, name.data() + i, 8);
    h = (h ^ (chunk | caseBits)) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, name.data() + i, name.size() - i);
  h = (h ^ (tail | caseBits)) * 0xc4ceb9fe1a85ec53ull;
  return std::size_t(h ^ (h >> 29));
}

std::optional<PropId> NameTable::find(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash(name) & mask;; i = (i + 1) & mask) {
    const std::int32_t id = slots_[i];
    if (id < 0) return std::nullopt;
    const std::string& known = names_[std::size_t(id)];
    // Most callers spell a name as the dictionary does: compared byte for byte first.
    if (known.size() == name.size() && (std::memcmp(known.data(), name.data(), name.size()) == 0 || sameName(known, name)))
      return PropId(id);
  }
}

namespace {
const NameTable& table() {
  static const NameTable t(propertyDictionaryNames());
  return t;
}
}  // namespace

std::optional<PropId> propertyId(std::string_view name) { return table().find(name); }

const std::string& propertyName(PropId id) { return table().name(id); }

std::size_t propertyCount() { return table().size(); }

PropId knownProperty(std::string_view name) {
  const auto id = propertyId(name);
  if (!id) throw std::logic_error("the desktop uses an unknown property name " + std::string(name));
  return *id;
}

}  // namespace deskside
