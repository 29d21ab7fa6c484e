/*
 * Finds and sets a host object's properties by exact, case-sensitive name: set replaces the first
 * match's text, or appends a new property.
 */
#include "formats/lfm/HostForm.h"

namespace deskside::lfm {

const HostProp* HostObject::find(std::string_view prop) const {
  for (const HostProp& p : props)
    if (p.name == prop) return &p;
  return nullptr;
}

void HostObject::set(std::string_view prop, std::string text) {
  for (HostProp& p : props)
    if (p.name == prop) {
      p.text = std::move(text);
      return;
    }
  props.push_back({std::string(prop), std::move(text), false});
}

}  // namespace deskside::lfm
