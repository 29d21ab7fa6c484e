#include "formats/lfm/Changes.h"

#include "formats/lfm/Render.h"

namespace deskside::lfm {

std::string labelOf(const Object& o) { return o.name.empty() ? o.cls : o.name; }

void ChangeLog::put(PropertyList& list, const Object& owner, std::string_view prop, Value v, std::string note,
                    std::string label) {
  const Property* old = list.find(prop);
  if (old && old->value.same(v)) return;
  Change c;
  c.object = labelOf(owner);
  c.line = old ? old->line : owner.line;
  c.property = label.empty() ? std::string(old ? old->name : prop) : label;
  c.before = old ? renderValue(old->value, "", " ") : "";
  c.after = renderValue(v, "", " ");
  c.note = std::move(note);
  changes_.push_back(std::move(c));
  list.set(prop, std::move(v));
}

void ChangeLog::remove(Object& o, std::string_view prop) {
  const Property* old = o.find(prop);
  if (!old) return;
  changes_.push_back({labelOf(o), old->line, old->name, renderValue(old->value, "", " "), "", ""});
  o.remove(prop);
}

void ChangeLog::note(const Object& owner, std::string what, std::string before, std::string after) {
  changes_.push_back({labelOf(owner), owner.line, std::move(what), std::move(before), std::move(after), ""});
}

}  // namespace deskside::lfm
