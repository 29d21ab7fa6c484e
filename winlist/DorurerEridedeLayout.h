// The Dorurer Eridede window's objects at their places, in twips relative to their containers.
#pragma once
#include "frame/ToolWindow.h"

namespace deskside::winlist {

ToolLayout dorurerEridedeLayout();

}  // namespace deskside::winlist
