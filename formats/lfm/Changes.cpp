#include "formats/lfm/Changes.h"

#include "formats/lfm/Render.h"

namespace deskside::lfm {

namespace {
/// A block read from the file goes by its id: two blocks written without a name, of the same
/// class, have the same label, and their changes are two. A block a change adds has no id,
/// and always a name of its own.
std::string keyOf(const Object& owner, const std::string& property) {
  std::string key = owner.id ? "#" + std::to_string(owner.id) : labelOf(owner);
  key += '\0';
  key += property;
  return key;
}
}  // namespace

std::string labelOf(const Object& o) { return o.name.empty() ? o.cls : o.name; }

void ChangeLog::put(PropertyList& list, const Object& owner, std::string_view prop, Value v, std::string note,
                    std::string label) {
  const Property* old = list.find(prop);
  if (old && old->value.same(v)) return;
  if (!noting_) return list.set(prop, std::move(v));
  const std::string object = labelOf(owner);
  const std::string property = label.empty() ? std::string(old ? old->name : prop) : label;
  const std::string after = renderValue(v, "", " ");
  const std::string before = old ? renderValue(old->value, "", " ") : "";
  const long line = old && old->line ? old->line : owner.line;
  list.set(prop, std::move(v));
  // A property changed twice in one writing (a font taken over, then changed) is one change.
  const std::string key = keyOf(owner, property);
  if (auto same = byKey_.find(key); same != byKey_.end() && !same->second.empty()) {
    const size_t first = same->second.front();
    Change& c = changes_[first];
    if (c.before == after) {
      dropped_[first] = true;
      same->second.erase(same->second.begin());
      return;
    }
    c.after = after;
    c.note = std::move(note);
    return;
  }
  add(key, {object, line, property, before, after, std::move(note)});
}

void ChangeLog::add(const std::string& key, Change c) {
  byKey_[key].push_back(changes_.size());
  changes_.push_back(std::move(c));
  dropped_.push_back(false);
}

std::vector<Change> ChangeLog::changes() const {
  std::vector<Change> live;
  live.reserve(changes_.size());
  for (size_t i = 0; i < changes_.size(); ++i)
    if (!dropped_[i]) live.push_back(changes_[i]);
  return live;
}

void ChangeLog::remove(Object& o, std::string_view prop) {
  const Property* old = o.find(prop);
  if (!old) return;
  if (noting_) add(keyOf(o, old->name), {labelOf(o), old->line, old->name, renderValue(old->value, "", " "), "", ""});
  o.remove(prop);
}

void ChangeLog::note(const Object& owner, std::string what, std::string before, std::string after) {
  if (noting_) add(keyOf(owner, what), {labelOf(owner), owner.line, what, std::move(before), std::move(after), ""});
}

}  // namespace deskside::lfm
