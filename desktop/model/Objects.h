// An object's place among the others of its window, as the host names and finds it.
#pragma once
#include <string>

#include "desktop/windows/Window.h"
#include "frame/Text.h"

namespace deskside {

/// The object's name from the page down ("Box1.Field2"); the form object's own name.
std::string fullName(Window& w, const Object& o);
/// Whether the object is a List. Inline, without the library's compare: a list filled a line
/// at a time asks twice at every line.
inline bool isList(const Object& o) { return sameShortText(o.cls, "List"); }
/// The List child of an object, nullptr when it has none.
Object* listChildOf(Window& w, Object& o);
/// The list object behind an object: itself when it is a List, else its List child. Inline
/// for a List itself, which a list filled a line at a time is.
inline Object* listOf(Window& w, Object& o) { return isList(o) ? &o : listChildOf(w, o); }

}  // namespace deskside
