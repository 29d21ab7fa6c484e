// The Posimark window's objects at their places, in twips relative to their containers.
#pragma once
#include <string>

#include "frame/ToolWindow.h"

namespace deskside::coords {

struct PosimarkLayout {
  ToolLayout layout;
  /// The buttons carry no names of their own: these are the noise names the host gives them.
  std::string clearButton;
  std::string copyButton;
};

PosimarkLayout posimarkLayout();

}  // namespace deskside::coords
