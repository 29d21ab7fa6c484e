#include "formats/lfm/Changes.h"

#include "formats/lfm/Render.h"

namespace deskside::lfm {

std::string labelOf(const Object& o) { return o.name.empty() ? o.cls : o.name; }

void ChangeLog::put(PropertyList& list, const Object& owner, std::string_view prop, Value v, std::string note,
                    std::string label) {
  const Property* old = list.find(prop);
  if (old && old->value.same(v)) return;
  const std::string object = labelOf(owner);
  const std::string property = label.empty() ? std::string(old ? old->name : prop) : label;
  const std::string after = renderValue(v, "", " ");
  const std::string before = old ? renderValue(old->value, "", " ") : "";
  const long line = old && old->line ? old->line : owner.line;
  list.set(prop, std::move(v));
  // A property changed twice in one writing (a font taken over, then changed) is one change.
  for (auto c = changes_.begin(); c != changes_.end(); ++c)
    if (c->object == object && c->property == property) {
      if (c->before == after) {
        changes_.erase(c);
        return;
      }
      c->after = after;
      c->note = std::move(note);
      return;
    }
  Change c;
  c.object = object;
  c.line = line;
  c.property = property;
  c.before = before;
  c.after = after;
  c.note = std::move(note);
  changes_.push_back(std::move(c));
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
