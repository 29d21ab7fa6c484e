#include "desktop/model/Properties.h"

#include <algorithm>

#include "desktop/model/Converters.h"
#include "desktop/model/PropertyRows.h"
#include "desktop/model/TableColumns.h"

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
  const auto id = propertyId(name);
  if (!id) return {{}, nullptr, fault(Kind::notAProperty, name, o)};
  return read(w, o, *id, name);
}

PropertyRead Properties::read(Window& w, Object& o, PropId id, const std::string& name) {
  const PropertyRow* row = findRow(id, o.cls);
  const PropDef* def = o.classDef ? o.classDef->find(id) : nullptr;
  if (!row || !row->unlisted)
    if (Fault f = readable(w, o, def, name)) return {{}, nullptr, std::move(f)};
  if (row && row->read) return row->read(RowCall{*this, w, o, def, name});
  const Value* v = o.storedOrDefault(id);
  return {v ? *v : def->def, def, std::nullopt};
}

std::string Properties::text(PropertyRead&& r) const {
  if (!r.stored) return valueText(std::move(r.value));
  return converterFor(r.stored->type).toText(r.value, *r.stored, model_);
}

Fault Properties::write(Window& w, Object& o, const std::string& name, const PropertyInput& in) {
  const auto id = propertyId(name);
  if (id) return write(w, o, *id, name, in);
  return fault(refused(w, o, name) ? Kind::refused : Kind::notAProperty, name, o);
}

Fault Properties::write(Window& w, Object& o, PropId id, const std::string& name, const PropertyInput& in) {
  static const PropId width = knownProperty("ColumnWidth"), count = knownProperty("NCols");
  if ((id != width && id != count) || o.cls != "TableFrame") return writeTold(w, o, id, name, in);
  const std::vector<long> before = o.columnWidths;
  Fault f = writeTold(w, o, id, name, in);
  if (!f && o.columnWidths != before) layColumns(*this, w, o, before);
  return f;
}

Fault Properties::writeTold(Window& w, Object& o, PropId id, const std::string& name, const PropertyInput& in) {
  ++writes_;
  // A computed property may change what the object holds (a field's list), so the mark is
  // made whether or not a stored value changes.
  w.shown.mark(o.id);
  // The selection is the developer's view of the form, and a list's lines are what it shows
  // while it runs: neither is a change to the form.
  static const PropId select = knownProperty("Select"), value = knownProperty("Value"),
                      lines[] = {knownProperty("list.count"), knownProperty("list.selection"), knownProperty("list.value")};
  const bool unkept = id == select || std::find(std::begin(lines), std::end(lines), id) != std::end(lines) ||
                      (id == value && o.cls == "List");
  if (!observer_ || !observer_->watches(w) || unkept) return writeUntold(w, o, id, name, in);
  Kept before = kept(w, o, id, name);
  Fault f = writeUntold(w, o, id, name, in);
  if (f || !before.known) return f;
  Kept after = kept(w, o, id, name);
  if (after.value != before.value)
    observer_->propertyChanged(w, o, before.prop, std::move(before.value), std::move(after.value));
  return f;
}

Fault Properties::writeUntold(Window& w, Object& o, PropId id, const std::string& name, const PropertyInput& in) {
  if (refused(w, o, name)) return fault(Kind::refused, name, o);
  const PropertyRow* row = findRow(id, o.cls);
  const PropDef* def = o.classDef ? o.classDef->find(id) : nullptr;
  if (!row || !row->unlisted) {
    if (Fault f = writable(o, def, name)) return f;
    // The window is drawn again whether or not the value is taken.
    updated(w);
  }
  if (row && row->write) return row->write(RowCall{*this, w, o, def, name}, in);
  return storeInput(w, o, *def, name, in);
}

void Properties::put(Window& w, Object& o, PropId id, Value v) {
  ++writes_;
  w.shown.mark(o.id);
  o.store(id, std::move(v));
}

Fault Properties::storeInput(Window& w, Object& o, const PropDef& def, const std::string& name,
                             const PropertyInput& in) {
  const Converter& c = converterFor(def.type);
  if (!c.fromText) return fault(Kind::setByHost, name, o);
  std::string why;
  auto v = c.fromText(in, def, model_, why);
  if (!v) return PropertyFault{Kind::invalidValue, name, o.name, in.text(), std::move(why), 0};
  put(w, o, def.id, std::move(*v));
  return std::nullopt;
}

bool Properties::refused(const Window& w, const Object& o, const std::string& name) const {
  if (refused_.empty()) return false;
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
  if (set.empty()) refused_.erase({w, o});
}

// ---------------------------------------------------------------- what the observer is told

namespace {

struct KeptIds {
  PropId format = knownProperty("Format.NumberFormat"), currentColumn = knownProperty("CurrentColumn"),
         value = knownProperty("Value"), text = knownProperty("Text"), nCols = knownProperty("NCols");
};
const KeptIds& keptIds() {
  static const KeptIds i;
  return i;
}

/// The value a computed property keeps on the object under a name of its own, for the rows
/// that do nothing but store a value: these are kept and put back as stored values, so that
/// "not set" stays "not set".
std::optional<PropId> storedUnder(PropId id, const Object& o) {
  const KeptIds& k = keptIds();
  if (id == k.format) return k.format;
  if (id == k.currentColumn && o.cls == "TableFrame") return k.currentColumn;
  if (id == k.value && o.cls != "List") return o.cls == "Text" ? k.text : k.value;
  return std::nullopt;
}

bool isColumnCount(PropId id, const Object& o) { return o.cls == "TableFrame" && id == keptIds().nCols; }

/// A table frame's column widths as one text, so that fewer columns and back keeps them.
std::string columnsText(const Object& o) {
  std::string s;
  for (long c : o.columnWidths) s += (s.empty() ? "" : " ") + std::to_string(c);
  return s;
}

}  // namespace

Properties::Kept Properties::kept(Window& w, Object& o, PropId id, const std::string& name) {
  if (isColumnCount(id, o)) return {keptIds().nCols, Value{columnsText(o)}, true};
  const PropertyRow* row = findRow(id, o.cls);
  const auto under = storedUnder(id, o);
  if (row && row->write && !under) {
    PropertyRead r = read(w, o, id, name);
    return {id, std::move(r.value), !r.fault};
  }
  const PropId key = under ? *under : id;
  const Value* v = o.values.find(key);
  return {key, v ? std::optional<Value>(*v) : std::nullopt, true};
}

bool Properties::unset(Window& w, Object& o, const std::string& name) {
  const auto id = propertyId(name);
  const Value* v = id ? o.values.find(*id) : nullptr;
  if (!v) return false;
  std::optional<Value> before = *v;
  o.values.erase(*id);
  ++writes_;
  w.shown.mark(o.id);
  updated(w);
  if (observer_ && observer_->watches(w)) observer_->propertyChanged(w, o, *id, std::move(before), std::nullopt);
  return true;
}

void Properties::restore(Window& w, Object& o, PropId id, const std::optional<Value>& v) {
  ++writes_;
  w.shown.mark(o.id);
  if (isColumnCount(id, o)) {
    o.columnWidths.clear();
    const std::string t = v ? valueText(*v) : "";
    for (std::size_t at = 0; at < t.size();) {
      const std::size_t end = std::min(t.find(' ', at), t.size());
      o.columnWidths.push_back(std::stol(t.substr(at, end - at)));
      at = end + 1;
    }
  } else if (const PropertyRow* row = findRow(id, o.cls); row && row->write && !storedUnder(id, o)) {
    const std::string t = v ? valueText(*v) : "";
    writeUntold(w, o, id, propertyName(id), PropertyInput(t));
  } else if (v) {
    put(w, o, id, *v);
  } else {
    o.values.erase(id);
  }
  updated(w);
}

}  // namespace deskside
