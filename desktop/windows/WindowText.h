// What a window shows, as text: an object's displayed text, and a whole window drawn line by
// line for the terminal's `show`.
#pragma once
#include <string>
#include <vector>

#include "desktop/windows/Window.h"

namespace deskside {

/// The text an object shows: a text's text, a button's label, a list's highlighted line, or a
/// field's value in its number format.
std::string displayedText(const Object& o);

/// The window as text: a heading line, then one line per object of order (containers before
/// their contents, indented by depth) with its class, position, size and what it shows, and a
/// list's lines below it.
std::string windowAsText(Window& w, const std::vector<ObjId>& order);

}  // namespace deskside
