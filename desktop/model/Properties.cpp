#include "desktop/model/Properties.h"

#include "desktop/model/Converters.h"
#include "desktop/model/PropertyRows.h"

namespace deskside {

namespace {
using Fault = std::optional<PropertyFault>;
using Kind = PropertyFault::Kind;

Fault fault(Kind kind, const std::string& name, const Object& o) { return PropertyFault{kind, name, o.name, {}, {}, 0}; }
}  // namespace

Properties::Properties(const Model& model, std::string_view version, PropertyEffects effects)
    : model_(model), version_(version == "4.5" ? v45 : v50), effects_(std::move(effects)) {}

void Properties::updated(Window& w) const {
  if (w.isTool && effects_.displayUpdated) effects_.displayUpdated();
}

void Properties::assigned(Window& w, Object& o) const {
  if (w.isTool && o.open && effects_.valueAssigned) effects_.valueAssigned(w, o.id);
}

Fault Properties::readable(const Window& w, const Object& o, const PropDef* def, const std::string& name) const {
  if (!def || !(def->versions & version_)) return fault(Kind::notAProperty, name, o);
  if (def->access == Access::WriteOnly) return fault(Kind::writeOnly, name, o);
  if (def->fault == ReadFault::internal) return fault(Kind::internal, name, o);
  if (def->fault == ReadFault::noAccessInDesign && w.mode != "run") return fault(Kind::noAccessInDesign, name, o);
  return std::nullopt;
}

Fault Properties::writable(const Object& o, const PropDef* def, const std::string& name) const {
  if (!def || !(def->versions & version_)) return fault(Kind::notAProperty, name, o);
  if (def->access == Access::ReadOnly) return fault(Kind::readOnly, name, o);
  return std::nullopt;
}

PropertyRead Properties::read(Window& w, Object& o, const std::string& name) {
  const PropertyRow* row = findRow(name, o.cls);
  const PropDef* def = o.classDef ? o.classDef->find(name) : nullptr;
  if (!row || !row->unlisted)
    if (Fault f = readable(w, o, def, name)) return {{}, {}, std::move(f)};
  if (row && row->read) return row->read(RowCall{*this, w, o, def, name});
  return stored(o, *def);
}

PropertyRead Properties::stored(const Object& o, const PropDef& def) const {
  const Value* v = o.storedOrDefault(def.name);
  Value value = v ? *v : def.def;
  std::string text = converterFor(def.type).toText(value, def, model_);
  return {std::move(value), std::move(text), std::nullopt};
}

Fault Properties::write(Window& w, Object& o, const std::string& name, const std::string& text) {
  // The selection is the developer's view of the form, no change to it.
  if (!observer_ || !observer_->watches(w) || sameName(name, "Select")) return writeUntold(w, o, name, text);
  Kept before = kept(w, o, name);
  Fault f = writeUntold(w, o, name, text);
  if (f || !before.known) return f;
  Kept after = kept(w, o, name);
  if (after.value != before.value)
    observer_->propertyChanged(w, o, before.prop, std::move(before.value), std::move(after.value));
  return f;
}

Fault Properties::writeUntold(Window& w, Object& o, const std::string& name, const std::string& text) {
  if (refused(w, o, name)) return fault(Kind::refused, name, o);
  const PropertyRow* row = findRow(name, o.cls);
  const PropDef* def = o.classDef ? o.classDef->find(name) : nullptr;
  if (!row || !row->unlisted) {
    if (Fault f = writable(o, def, name)) return f;
    // The window is drawn again whether or not the text is taken.
    updated(w);
  }
  if (row && row->write) return row->write(RowCall{*this, w, o, def, name}, text);
  return storeText(w, o, *def, name, text);
}

void Properties::put(Window&, Object& o, const std::string& name, Value v) { o.store(name, std::move(v)); }

Fault Properties::storeText(Window& w, Object& o, const PropDef& def, const std::string& name, const std::string& text) {
  const Converter& c = converterFor(def.type);
  if (!c.fromText) return fault(Kind::setByHost, name, o);
  std::string why;
  auto v = c.fromText(text, def, model_, why);
  if (!v) return PropertyFault{Kind::invalidValue, name, o.name, text, std::move(why), 0};
  put(w, o, def.name, std::move(*v));
  return std::nullopt;
}

bool Properties::refused(const Window& w, const Object& o, const std::string& name) const {
  const auto it = refused_.find({w.id, o.id});
  if (it == refused_.end()) return false;
  for (const std::string& p : it->second)
    if (sameName(p, name)) return true;
  return false;
}

void Properties::refuse(WinId w, ObjId o, const std::string& name, bool on) {
  auto& set = refused_[{w, o}];
  if (on) set.insert(name);
  else std::erase_if(set, [&](const std::string& p) { return sameName(p, name); });
}

}  // namespace deskside

namespace deskside {

namespace {
/// The value a computed property keeps on the object under a name of its own, for the rows
/// that do nothing but store a value: these are kept and put back as stored values, so that
/// "not set" stays "not set".
std::optional<std::string> storedUnder(const std::string& name, const Object& o) {
  if (sameName(name, "Format.NumberFormat")) return "Format.NumberFormat";
  if (sameName(name, "CurrentColumn") && o.cls == "TableFrame") return "CurrentColumn";
  if (sameName(name, "Value") && o.cls != "List") return o.cls == "Text" ? "Text" : "Value";
  return std::nullopt;
}

bool isColumnCount(const std::string& name, const Object& o) { return o.cls == "TableFrame" && sameName(name, "NCols"); }

/// A table frame's column widths as one text, so that fewer columns and back keeps them.
std::string columnsText(const Object& o) {
  std::string s;
  for (long c : o.columnWidths) s += (s.empty() ? "" : " ") + std::to_string(c);
  return s;
}
}  // namespace

Properties::Kept Properties::kept(Window& w, Object& o, const std::string& name) {
  const PropertyRow* row = findRow(name, o.cls);
  const auto under = storedUnder(name, o);
  if ((row && row->write && !under) || isColumnCount(name, o)) {
    if (isColumnCount(name, o)) return {"NCols", Value{columnsText(o)}, true};
    PropertyRead r = read(w, o, name);
    return {row->name, std::move(r.value), !r.fault};
  }
  const PropDef* def = o.classDef ? o.classDef->find(name) : nullptr;
  const std::string key = under ? *under : def ? def->name : name;
  const auto it = o.props.find(key);
  return {key, it == o.props.end() ? std::nullopt : std::optional<Value>(it->second), true};
}

bool Properties::unset(Window& w, Object& o, const std::string& name) {
  const auto it = o.props.find(name);
  if (it == o.props.end()) return false;
  std::optional<Value> before = std::move(it->second);
  const std::string prop = it->first;
  o.props.erase(it);
  updated(w);
  if (observer_ && observer_->watches(w)) observer_->propertyChanged(w, o, prop, std::move(before), std::nullopt);
  return true;
}

void Properties::restore(Window& w, Object& o, const std::string& prop, const std::optional<Value>& v) {
  if (isColumnCount(prop, o)) {
    o.columnWidths.clear();
    const std::string t = v ? valueText(*v) : "";
    for (std::size_t at = 0; at < t.size();) {
      const std::size_t end = std::min(t.find(' ', at), t.size());
      o.columnWidths.push_back(std::stol(t.substr(at, end - at)));
      at = end + 1;
    }
  } else if (const PropertyRow* row = findRow(prop, o.cls); row && row->write && !storedUnder(prop, o)) {
    writeUntold(w, o, prop, v ? valueText(*v) : "");
  } else if (v) {
    put(w, o, prop, *v);
  } else {
    o.props.erase(prop);
  }
  updated(w);
}

}  // namespace deskside
