// The tools by deliverable name, for `tool NAME`.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/Tool.h"

namespace deskside::app {

/// Every deliverable name, built or not.
const std::vector<std::string>& toolNames();

/// A new tool of that deliverable. Throws DesktopError for a name that is no tool and for a
/// tool whose room is not built yet.
std::unique_ptr<Tool> makeTool(const std::string& deliverable);

}  // namespace deskside::app
