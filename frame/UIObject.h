// UIObject: a handle to an object of a host form (a field, a text, a page, the form object).
//
// A handle is a cheap value; it never owns the object. Using a handle whose object has gone
// (closed window, deleted object) raises a trappable HostError.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/Ids.h"
#include "frame/PropertyName.h"
#include "frame/Value.h"

namespace deskside {

class Form;

class UIObject {
 public:
  UIObject() = default;
  UIObject(WinId w, ObjId o) : win_(w), obj_(o) {}

  /// Attaches to the form object of a window. Result-reporting: false and an error entry
  /// when the form has gone; raises under errorTrapOnWarnings(Yes).
  bool attach(const Form& f);
  bool attach(const UIObject& other);
  /// Attaches to an object of a form by name; same rules.
  bool attach(const Form& f, const std::string& name);
  void unAssign() { win_ = obj_ = 0; }
  bool isAssigned() const { return obj_ != 0; }

  /// Raises: write-only, can't access, invalid for the object (also a property the running
  /// host version lacks).
  Value getProperty(const std::string& name) const;
  std::string getPropertyAsString(const std::string& name) const;
  /// The host converts the text to the property's type; a text it cannot take raises.
  void setProperty(const std::string& name, const std::string& text) const;
  /// Property assignment by name (`obj.Name = value`).
  void set(const std::string& name, const Value& v) const;
  /// The three above as a trapped attempt: a failure leaves its entry on the error stack, as
  /// the raising form trapped and left would, and gives nullopt or false; nothing is thrown,
  /// so a run that tries a property on every object of a large form pays no unwinding.
  std::optional<std::string> tryPropertyAsString(const std::string& name) const;
  bool trySetProperty(const std::string& name, const std::string& text) const;
  bool trySet(const std::string& name, const Value& v) const;
  /// The seven above by a name kept where the tool names it (PropertyName.h): the same
  /// operations, the name looked up once.
  Value getProperty(const PropertyName& name) const;
  std::string getPropertyAsString(const PropertyName& name) const;
  void setProperty(const PropertyName& name, const std::string& text) const;
  void set(const PropertyName& name, const Value& v) const;
  std::optional<std::string> tryPropertyAsString(const PropertyName& name) const;
  bool trySetProperty(const PropertyName& name, const std::string& text) const;
  bool trySet(const PropertyName& name, const Value& v) const;

  /// The Name, Class and FullName properties, as getPropertyAsString reads them.
  std::string name() const;
  std::string className() const;
  std::string fullName() const;

  /// The object's container (the form object for a page).
  UIObject container() const;
  /// `self.first`: the first object inside this one (a list field's list).
  UIObject first() const;

  /// Queues a custom action to run after the current event and its default handling.
  void postAction(int action) const;
  /// Moves the focus here; the focused field's canDepart runs first and may refuse.
  bool moveTo() const;
  /// A host action on this object (dataEndEdit, MoveDown, ...).
  void action(int action) const;
  /// `active.edit()`: puts the object into edit mode; raises when it cannot.
  void edit() const;
  void setGenFilter(const std::vector<std::string>& criteria) const;
  void home() const;
  void setTimer(long ms) const;
  void killTimer() const;

  // The list object of a list field: list.count, list.selection, list.value.
  long count() const;
  void setCount(long n) const;
  long selection() const;
  /// Raises when the list cannot take the index (beyond count + 1, or below 0).
  void setSelection(long i) const;
  std::string value() const;
  /// A List's line written over takes the text into the buffer it has.
  void setValue(const std::string& v) const;

  bool isAlive() const;
  WinId window() const { return win_; }
  ObjId id() const { return obj_; }
  bool operator==(const UIObject&) const = default;

 private:
  /// Inline, the error made out of line: every host call of a handle checks.
  void check() const {
    if (obj_ == 0) unassigned();
  }
  [[noreturn]] static void unassigned();
  WinId win_ = 0;
  ObjId obj_ = 0;
};

}  // namespace deskside
