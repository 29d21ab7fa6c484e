// The Shrinkle window's objects at their places, in twips relative to their containers.
#pragma once
#include "frame/ToolWindow.h"

namespace deskside::downscale {

// The box and the button carry no names of their own: they go by the host's noise names, "#" +
// class + the number the window's counter gives them (the form object is 1, the page 2, then
// the objects in the order of the layout).
inline constexpr const char* kChoiceBox = "#Box5";
inline constexpr const char* kChangeButton = "#Button8";

ToolLayout shrinkleLayout();

}  // namespace deskside::downscale
