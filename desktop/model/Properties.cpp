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
