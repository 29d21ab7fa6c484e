/*
 * Resolves a property name to an id, finds that id's slot for the object's class, and lets the
 * slot decide whether a row computes the property or the object's stored value serves it. A write
 * passes from write through writeTold and writeUntold to the row's own function, or to storeInput
 * and put; the layers add column layout, telling the observer, and the host's checks in turn. Each
 * path here that alters a value also advances writes_ and marks the object in w.shown.
 */
#include "desktop/model/Properties.h"

#include <algorithm>

#include "desktop/model/Converters.h"
#include "desktop/model/PropertyRows.h"
#include "desktop/model/TableColumns.h"

namespace deskside {

namespace {
using Fault = std::optional<PropertyFault>;
using Kind = PropertyFault::Kind;

Fault fault(Kind kind, const std::string& name, const Object& o) { return PropertyFault::of(kind, name, o.name); }
}  // namespace

// Any version other than "4.5" is taken as 5.0. version_ is tested with & against
// PropDef::versions, so a property without the running version's bit counts as absent.
Properties::Properties(const Model& model, std::string_view version, PropertyEffects effects)
    : model_(model), version_(version == "4.5" ? v45 : v50), effects_(std::move(effects)) {}

void Properties::assigned(Window& w, Object& o) const {
  if (w.isTool && o.open && effects_.valueAssigned) effects_.valueAssigned(w, o.id);
}

std::optional<Kind> Properties::unreadable(const Window& w, const PropDef* def) const {
  // The null test comes first because the tests after it read def. The first match names the
  // fault, so a write-only property whose reads also fail inside the host reports writeOnly.
  if (!def || !(def->versions & version_)) return Kind::notAProperty;
  if (def->access == Access::WriteOnly) return Kind::writeOnly;
  if (def->fault == ReadFault::internal) return Kind::internal;
  if (def->fault == ReadFault::noAccessInDesign && w.mode != "run") return Kind::noAccessInDesign;
  return std::nullopt;
}

Fault Properties::writable(const Object& o, const PropDef* def, const std::string& name) const {
  if (const auto kind = unwritable(def)) return fault(*kind, name, o);
  return std::nullopt;
}

PropertyRead Properties::read(Window& w, Object& o, const std::string& name) {
  const auto id = propertyId(name);
  if (!id) return failed(Kind::notAProperty, name, o.name);
  return read(w, o, *id, name);
}

PropertyRead Properties::read(Window& w, Object& o, const PropertyName& name) {
  const auto id = propertyId(name);
  if (!id) return failed(Kind::notAProperty, name.text(), o.name);
  return read(w, o, *id, name.text());
}

PropertyRead Properties::read(Window& w, Object& o, PropId id, const std::string& name) {
  const Slot& s = slot(o, id);
  // An unlisted row answers without the version and access checks, so s.def may be null in the
  // call it gets.
  if (!s.row || !s.row->unlisted)
    if (const auto kind = unreadable(w, s.def)) return failed(*kind, name, o.name);
  if (s.row && s.row->read) return s.row->read(RowCall{*this, w, o, s.def, name});
  // The class has the property (readable found it): the object's own value, else its default.
  const Value* v = o.values.find(id);
  return found(v ? *v : s.def->def, s.def);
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

Fault Properties::write(Window& w, Object& o, const PropertyName& name, const PropertyInput& in) {
  const auto id = propertyId(name);
  if (id) return write(w, o, *id, name.text(), in);
  return write(w, o, name.text(), in);  // the name as a text: a refused one names the fault
}

Fault Properties::write(Window& w, Object& o, PropId id, const std::string& name, const PropertyInput& in) {
  const Slot& s = slot(o, id);
  if (!s.laysColumns) return writeTold(w, o, s, id, name, in);
  // Copied first because the write may replace the widths. A failed write, or one that leaves them
  // equal, lays nothing out.
  const std::vector<long> before = o.columnWidths;
  Fault f = writeTold(w, o, s, id, name, in);
  if (!f && o.columnWidths != before) layColumns(*this, w, o, before);
  return f;
}

Fault Properties::writeTold(Window& w, Object& o, const Slot& s, PropId id, const std::string& name,
                            const PropertyInput& in) {
  ++writes_;
  // A computed property may change what the object holds (a field's list), so the mark is
  // made whether or not a stored value changes.
  w.shown.mark(o.id);
  if (!observer_ || s.unkept || !observer_->watches(w)) return writeUntold(w, o, s, name, in);
  // The old value has to be taken before the write. The new one is read back and not taken from
  // in, since conversion or a row may keep something else. Equal values tell the observer nothing,
  // nor does an old value that could not be read.
  Kept before = kept(w, o, s, id, name);
  Fault f = writeUntold(w, o, s, name, in);
  if (f || !before.known) return f;
  Kept after = kept(w, o, s, id, name);
  if (after.value != before.value)
    observer_->propertyChanged(w, o, before.prop, std::move(before.value), std::move(after.value));
  return f;
}

Fault Properties::writeUntold(Window& w, Object& o, const Slot& s, const std::string& name, const PropertyInput& in) {
  // The order settles what a failed write leaves behind: a refused or unwritable property returns
  // before updated(w), while a text the converter rejects has already counted a display update. A
  // property both refused and read-only reports refused.
  if (refused(w, o, name)) return fault(Kind::refused, name, o);
  if (!s.row || !s.row->unlisted) {
    // The fault is made only for a write that fails: most writes pass.
    if (const auto kind = unwritable(s.def)) return fault(*kind, name, o);
    // The window is drawn again whether or not the value is taken.
    updated(w);
  }
  if (s.row && s.row->write) return s.row->write(RowCall{*this, w, o, s.def, name}, in);
  return storeInput(w, o, *s.def, name, in);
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
  // The input is converted in full before put, so a rejected one leaves the old value in place and
  // carries the converter's reason in why.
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
  // This makes an entry even when a refusal is being lifted, so an empty set is erased at the end;
  // that keeps the empty test in refused() a quick way out.
  auto& set = refused_[{w, o}];
  if (on) set.insert(name);
  else std::erase_if(set, [&](const std::string& p) { return sameName(p, name); });
  if (set.empty()) refused_.erase({w, o});
}

// ---------------------------------------------------------------- what each class's properties need

namespace {

struct SlotIds {
  PropId format = knownProperty("Format.NumberFormat"), currentColumn = knownProperty("CurrentColumn"),
         value = knownProperty("Value"), text = knownProperty("Text"), nCols = knownProperty("NCols"),
         width = knownProperty("ColumnWidth"), select = knownProperty("Select"),
         lines[3] = {knownProperty("list.count"), knownProperty("list.selection"), knownProperty("list.value")};
};
const SlotIds& slotIds() {
  static const SlotIds i;
  return i;
}

}  // namespace

// Works from the class and id alone, so one slot serves all objects of a class. For example,
// "Value" is stored under Text on a Text and under Value on other classes, except a List, where it
// has no storedUnder and is unkept.
Properties::Slot Properties::resolve(const std::string& cls, const ClassDef* def, PropId id) {
  const SlotIds& k = slotIds();
  const bool table = cls == "TableFrame", list = cls == "List";
  Slot s;
  s.def = def ? def->find(id) : nullptr;
  s.row = findRow(id, cls);
  // The rows that do nothing but store a value.
  if (id == k.format) s.storedUnder = k.format;
  if (id == k.currentColumn && table) s.storedUnder = k.currentColumn;
  if (id == k.value && !list) s.storedUnder = cls == "Text" ? k.text : k.value;
  s.columnCount = table && id == k.nCols;
  s.laysColumns = table && (id == k.nCols || id == k.width);
  // The selection is the developer's view of the form, and a list's lines are what it shows
  // while it runs: neither is a change to the form.
  s.unkept = id == k.select || std::find(std::begin(k.lines), std::end(k.lines), id) != std::end(k.lines) ||
             (id == k.value && list);
  return s;
}

const Properties::Slot& Properties::slotMade(const Object& o, PropId id) {
  static const Slot none;
  const std::vector<Slot>& byId = slotsOf(o);
  return id < byId.size() ? byId[id] : none;
}

const std::vector<Properties::Slot>& Properties::slotsOf(const Object& o) {
  // An object made without its class (none is, today) has its slots by its class's name.
  if (o.classDef && o.classDef->number >= slots_.size()) slots_.resize(o.classDef->number + 1);
  std::vector<Slot>& byId = o.classDef ? slots_[o.classDef->number] : unclassed_[o.cls];
  if (byId.empty()) {
    byId.resize(propertyCount());
    for (PropId i = 0; i < byId.size(); ++i) byId[i] = resolve(o.cls, o.classDef, i);
  }
  return byId;
}

// ---------------------------------------------------------------- what the observer is told

namespace {

/// A table frame's column widths as one text, so that fewer columns and back keeps them.
std::string columnsText(const Object& o) {
  std::string s;
  for (long c : o.columnWidths) s += (s.empty() ? "" : " ") + std::to_string(c);
  return s;
}

}  // namespace

// Picks the form restore can put back: the widths' text for a column count, the read value for a
// computing row, otherwise the stored value under its storage id. A value not set gives nullopt,
// not the class default, so undo can clear it again.
Properties::Kept Properties::kept(Window& w, Object& o, const Slot& s, PropId id, const std::string& name) {
  if (s.columnCount) return {id, Value{columnsText(o)}, true};
  if (s.row && s.row->write && !s.storedUnder) {
    PropertyRead r = read(w, o, id, name);
    return {id, std::move(r.value), !r.fault};
  }
  const PropId key = s.storedUnder ? *s.storedUnder : id;
  const Value* v = o.values.find(key);
  return {key, v ? std::optional<Value>(*v) : std::nullopt, true};
}

bool Properties::unset(Window& w, Object& o, const std::string& name) {
  const auto id = propertyId(name);
  const Value* v = id ? o.values.find(*id) : nullptr;
  if (!v) return false;
  // Copied before the erase, because v points into the object's own values.
  std::optional<Value> before = *v;
  o.values.erase(*id);
  ++writes_;
  w.shown.mark(o.id);
  updated(w);
  if (observer_ && observer_->watches(w)) observer_->propertyChanged(w, o, *id, std::move(before), std::nullopt);
  return true;
}

void Properties::restore(Window& w, Object& o, PropId id, std::optional<Value> v) {
  ++writes_;
  w.shown.mark(o.id);
  const Slot& s = slot(o, id);
  if (s.columnCount) {
    o.columnWidths.clear();
    const std::string t = v ? valueText(*v) : "";
    for (std::size_t at = 0; at < t.size();) {
      // For the last width find gives npos, which min turns into the text's length. With "10 20"
      // the first pass takes 0 to 2, the second 3 to 5, and at becomes 6, which ends the loop.
      const std::size_t end = std::min(t.find(' ', at), t.size());
      o.columnWidths.push_back(std::stol(t.substr(at, end - at)));
      at = end + 1;
    }
  } else if (s.row && s.row->write && !s.storedUnder) {
    const std::string t = v ? valueText(*v) : "";
    // Goes through writeUntold because the row knows how to set the property, and writeTold would
    // report the undo as a new change.
    writeUntold(w, o, s, propertyName(id), PropertyInput(t));
  } else if (v) {
    put(w, o, id, std::move(*v));
  } else {
    o.values.erase(id);
  }
  updated(w);
}

}  // namespace deskside
