// A tool: something that describes its window and handlers for the host to open.
#pragma once
#include <memory>

#include "frame/ToolWindow.h"

namespace deskside {

class Tool {
 public:
  virtual ~Tool() = default;
  /// The layout and handlers of the tool's window; called once, when the host opens it.
  virtual ToolWindow build() = 0;
};

}  // namespace deskside
