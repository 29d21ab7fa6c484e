// What is told of every change to a form's objects: a property written, an object added or
// about to go, the data model changed. The window's undo history and its modified flag listen
// here; the property-write path and the desktop's object operations tell it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "desktop/model/PropertyNames.h"
#include "frame/Value.h"

namespace deskside {

struct Object;
struct Window;

class ChangeObserver {
 public:
  virtual ~ChangeObserver() = default;
  /// Whether changes to the window are told at all: a caller may skip capturing values for a
  /// window nobody keeps a history of.
  virtual bool watches(const Window& w) const = 0;
  /// A property changed. before and after are the object's own values (nullopt: not set on
  /// it, the class default shows); a computed property's are what its read gave. An observer
  /// that keeps what it is told keeps the id; the name is propertyName(prop), which the other
  /// overload is given.
  virtual void propertyChanged(Window& w, Object& o, PropId prop, std::optional<Value> before,
                               std::optional<Value> after) {
    propertyChanged(w, o, propertyName(prop), std::move(before), std::move(after));
  }
  virtual void propertyChanged(Window&, Object&, const std::string& /*prop*/, std::optional<Value> /*before*/,
                               std::optional<Value> /*after*/) {}
  /// An object was added, with whatever it holds from the start (a table frame's record).
  virtual void objectAdded(Window& w, Object& o) = 0;
  /// An object and its contents are about to be deleted: they are still there.
  virtual void objectDeleting(Window& w, Object& o) = 0;
  /// The data model was changed; before is what it held until now.
  virtual void dataModelChanged(Window& w, const std::vector<std::string>& before) = 0;
};

}  // namespace deskside
