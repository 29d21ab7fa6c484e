// Every read and every write of a property, the host's way, in one place.
//
// A property is either stored (its value kept on the object, or its class's default, and
// converted by the converter of its type) or computed (a row of PropertyRows.h reads and
// writes it from the object's place, the window or the object's own fields). The host's
// getProperty, getPropertyAsString, setProperty and setPropertyValue, the form-file loader and
// the developer's `set` all come through read and write. write ends in put, the one place a
// stored value changes; the desktop's own writes that the host does not check (a tool window's
// layout, text typed into a field, a list's line taken as its field's value) call put as well.
//
// A name is resolved once to its id, and the class's property and row of that id are found by
// it: no name is compared on the way. Failures are values here (PropertyFault); the desktop's
// host operations turn them into the raised HostError the tools see.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/model/ChangeObserver.h"
#include "desktop/model/Model.h"
#include "desktop/model/PropertyFault.h"
#include "desktop/model/PropertyInput.h"
#include "desktop/windows/Window.h"

namespace deskside {

struct PropertyRow;

/// What a write asks of the desktop around the model.
struct PropertyEffects {
  /// A property of a tool window's object changed: the window is drawn again, and the count
  /// of display updates kept here grows by one (none is kept when null).
  long* displayUpdates = nullptr;
  /// A tool window's open field was assigned a value: the field hears of it (newValue).
  std::function<void(Window&, ObjId)> valueAssigned;
};

/// The outcome of a read: the raw value, or the fault that stopped it.
struct PropertyRead {
  // Made member by member: with the constructor the compiler would write, it clears the
  // whole read, the fault's room too, before every read.
  PropertyRead() {}
  Value value;
  /// The stored property read, whose converter gives the text; nullptr for a computed one,
  /// whose text is the value's.
  const PropDef* stored = nullptr;
  std::optional<PropertyFault> fault;
};

/// A read that found the value; a read that met the fault.
inline PropertyRead found(Value v, const PropDef* stored = nullptr) {
  PropertyRead r;
  r.value = std::move(v);
  r.stored = stored;
  return r;
}
/// A read that met a fault naming only the property and the object: made in its place, as a
/// fault made first and moved in would cost every failed try a move of its texts.
inline PropertyRead failed(PropertyFault::Kind kind, const std::string& property, const std::string& object) {
  PropertyRead r;
  r.fault.emplace();
  r.fault->kind = kind;
  r.fault->property = property;
  r.fault->object = object;
  return r;
}

class Properties {
 public:
  /// version is the running host's ("4.5" or "5.0"): it decides which properties exist.
  Properties(const Model& model, std::string_view version, PropertyEffects effects);

  /// The property's raw value as getProperty gives it; a name the object lacks, a write-only
  /// property, or one whose reads fail gives the fault.
  PropertyRead read(Window& w, Object& o, const std::string& name);
  PropertyRead read(Window& w, Object& o, PropId id, const std::string& name);
  PropertyRead read(Window& w, Object& o, const PropertyName& name);
  /// The text getPropertyAsString gives for what a read found.
  std::string text(PropertyRead&& r) const;

  /// The one checked write: sets the property from a text or value the host takes. nullopt
  /// when it was set; else the fault, and the object is as it was. A change is told to the
  /// observer. A table frame whose columns change has its record's fields laid out by them
  /// (TableColumns.h).
  std::optional<PropertyFault> write(Window& w, Object& o, const std::string& name, const PropertyInput& in);
  std::optional<PropertyFault> write(Window& w, Object& o, PropId id, const std::string& name,
                                     const PropertyInput& in);
  std::optional<PropertyFault> write(Window& w, Object& o, const PropertyName& name, const PropertyInput& in);
  /// A list's selection (`list.selection`) or a List's current line (`Value`) set as write
  /// would set it, when it is the plain case write would take without a fault; false, with
  /// nothing done, for every other write, which write is then to make (ListWrites.cpp).
  bool writeListQuickly(Window& w, Object& o, std::string_view name, const Value& v);
  /// The two of them one by one: the selection, and the current line.
  bool selectQuickly(Window& w, Object& o, std::int64_t n);
  bool lineQuickly(Window& w, Object& o, std::string_view text);
  /// Puts the value on the object as it is, without the host's checks or conversions: every
  /// change of a stored value, checked or not, is made here. The name is one the host knows.
  void put(Window& w, Object& o, PropId id, Value v);
  void put(Window& w, Object& o, std::string_view name, Value v) { put(w, o, knownProperty(name), std::move(v)); }
  /// Takes a value set on the object off it, so that its class default shows again, as a
  /// change told to the observer. False when the object has no value of that name set.
  bool unset(Window& w, Object& o, const std::string& name);
  /// Puts back a value the observer was told of (nullopt: not set), telling no one: undo and
  /// redo come here.
  void restore(Window& w, Object& o, PropId prop, std::optional<Value> v);

  /// Who hears of every change; nullptr for no one.
  void observe(ChangeObserver* observer) { observer_ = observer; }

  /// Makes the host refuse (or take again) every write of the property on the object.
  void refuse(WinId w, ObjId o, const std::string& name, bool on);
  /// Whether the host refuses every write of the property on the object.
  bool refused(const Window& w, const Object& o, const std::string& name) const;

  /// Counts a display update when the window is a tool's. Inline: a list filled a line at a
  /// time counts three at every line.
  void updated(Window& w) const {
    if (w.isTool && effects_.displayUpdates) ++*effects_.displayUpdates;
  }
  /// Tells a tool's open field that its value was assigned.
  void assigned(Window& w, Object& o) const;
  const Model& model() const { return model_; }
  /// Makes the slots of the object's class now: from then on a read of an object of the class
  /// changes nothing here, so that readers on several threads may share it.
  void resolveClassOf(const Object& o) { slotsOf(o); }
  /// Writes asked for so far, taken or not: a view that finds this unchanged knows no
  /// object's values have changed.
  long writes() const { return writes_; }

 private:
  /// What every read and write of one property on the objects of one class needs, worked out
  /// once for the class: no name, of the property or of the class, is compared on the way.
  struct Slot {
    const PropDef* def = nullptr;      ///< the class's property; nullptr when it has none
    const PropertyRow* row = nullptr;  ///< the row that computes it; nullptr for a stored one
    /// A computed property that does nothing but store a value keeps it under this name: it
    /// is kept and put back as that stored value, so that "not set" stays "not set".
    std::optional<PropId> storedUnder;
    bool laysColumns = false;  ///< a table frame's column count or width: its record is laid out
    bool columnCount = false;  ///< a table frame's column count: kept as the widths' text
    bool unkept = false;       ///< the selection or a list's lines: no change to the form
  };
  static Slot resolve(const std::string& cls, const ClassDef* def, PropId id);
  /// Inline: every read and write asks for one, and its class's slots are almost always made.
  const Slot& slot(const Object& o, PropId id) {
    if (o.classDef && o.classDef->number < slots_.size()) {
      const std::vector<Slot>& byId = slots_[o.classDef->number];
      if (id < byId.size()) return byId[id];
    }
    return slotMade(o, id);
  }
  /// slot, the class's slots made first when they are not.
  const Slot& slotMade(const Object& o, PropId id);
  /// The slots of the object's class by id, made on first use.
  const std::vector<Slot>& slotsOf(const Object& o);

  /// Why no read of the property can succeed on the object; nullopt when one can.
  std::optional<PropertyFault::Kind> unreadable(const Window& w, const PropDef* def) const;
  std::optional<PropertyFault> writable(const Object& o, const PropDef* def, const std::string& name) const;
  /// Why no write of the property can succeed on the object; nullopt when one can.
  std::optional<PropertyFault::Kind> unwritable(const PropDef* def) const {
    if (!def || !(def->versions & version_)) return PropertyFault::Kind::notAProperty;
    if (def->access == Access::ReadOnly) return PropertyFault::Kind::readOnly;
    return std::nullopt;
  }
  /// write, the change told to the observer, without laying a table frame's columns out.
  std::optional<PropertyFault> writeTold(Window& w, Object& o, const Slot& s, PropId id, const std::string& name,
                                         const PropertyInput& in);
  /// write without telling the observer.
  std::optional<PropertyFault> writeUntold(Window& w, Object& o, const Slot& s, const std::string& name,
                                           const PropertyInput& in);
  /// A property's own value as the observer is told it, under the name it is put back by.
  struct Kept {
    PropId prop;
    std::optional<Value> value;
    bool known = true;  ///< false when the value cannot be read back, so cannot be put back
  };
  Kept kept(Window& w, Object& o, const Slot& s, PropId id, const std::string& name);
  std::optional<PropertyFault> storeInput(Window& w, Object& o, const PropDef& def, const std::string& name,
                                          const PropertyInput& in);

  const Model& model_;
  int version_;
  PropertyEffects effects_;
  ChangeObserver* observer_ = nullptr;
  /// By name as the developer gave it: a name the host does not know can be refused too.
  std::map<std::pair<WinId, ObjId>, std::set<std::string>> refused_;
  long writes_ = 0;
  /// By class number (ClassDef::number), then by property id; a class's made on first use
  /// and never changed, so that a slot stays where it is while more classes come.
  std::vector<std::vector<Slot>> slots_;
  std::map<std::string, std::vector<Slot>> unclassed_;
};

}  // namespace deskside
