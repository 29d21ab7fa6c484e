// The Bindlet window's objects at their places, in twips relative to their containers.
#pragma once

#include "frame/ToolWindow.h"

namespace deskside::binder {

ToolLayout bindletLayout();

}  // namespace deskside::binder
