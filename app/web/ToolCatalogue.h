// The tools the program can open, by deliverable name. A tool whose room is not built yet is
// simply not offered.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/Tool.h"

namespace deskside::web {

struct ToolEntry {
  std::string deliverable;  ///< INSP1024, INSP800, INSP640, BIND800, SHRINKLE, LOOKOUT640, POSIMARK
  std::function<std::unique_ptr<Tool>()> make;
};

/// Every built tool, in the order the menu offers them.
const std::vector<ToolEntry>& toolCatalogue();

/// The entry of that deliverable, or nullptr.
const ToolEntry* findTool(const std::string& deliverable);

}  // namespace deskside::web
