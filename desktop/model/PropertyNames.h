// Property names resolved once to a small number, whatever their case, as the host takes them.
//
// Every name the host knows (the dictionary's, and the few it answers outside the class
// tables) has an id, the same in every desktop of the process. A read or write by name costs
// one lookup here; from then on classes, rows and stored values are found by the id.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/PropertyName.h"

namespace deskside {

using PropId = std::uint16_t;

/// A set of names, each numbered in the order it was added, looked up whatever the case.
class NameTable {
 public:
  /// No name may be longer than this: a name is held as three words, so that a lookup reads
  /// one slot of the table and nothing else.
  static constexpr std::size_t kLongest = 24;
  explicit NameTable(const std::vector<std::string>& names);
  std::optional<PropId> find(std::string_view name) const;
  const std::string& name(PropId id) const { return names_[id]; }
  std::size_t size() const { return names_.size(); }

  /// A name's bytes in three words, A-Z made a-z: two names of one length are the same but
  /// for case exactly when their words are.
  struct Words {
    std::uint64_t head = 0, mid = 0, tail = 0;
    bool operator==(const Words&) const = default;
  };

 private:
  struct Slot {
    Words words;
    std::uint32_t size = 0;
    std::int32_t id = -1;  ///< -1 for a free slot
  };
  static std::size_t hash(const Words& w, std::size_t size);
  std::vector<std::string> names_;
  std::vector<Slot> slots_;  ///< open addressing
};

/// The id of a property name the host knows, in any case; nullopt for any other name.
std::optional<PropId> propertyId(std::string_view name);
/// The same of a name a tool keeps: looked up the first time, its key taken afterwards.
inline std::optional<PropId> propertyId(const PropertyName& name) {
  std::int32_t k = name.key();
  if (k == PropertyName::kUnresolved) {
    const auto id = propertyId(name.text());
    k = id ? std::int32_t(*id) : PropertyName::kUnknown;
    name.setKey(k);
  }
  if (k < 0) return std::nullopt;
  return PropId(k);
}
/// The name of an id as the dictionary spells it.
const std::string& propertyName(PropId id);
/// How many names have ids (ids run from 0 below this).
std::size_t propertyCount();
/// The id of a name the desktop itself uses; the name must be one the host knows.
PropId knownProperty(std::string_view name);

}  // namespace deskside
