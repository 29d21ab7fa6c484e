// The tools by deliverable name: the one table that `tool NAME`, the web desktop's menu, the
// batch commands and the soak all make their tools from.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/Tool.h"

namespace deskside::app {

struct ToolEntry {
  std::string deliverable;  ///< INSP1024, INSP800, INSP640, BIND800, SHRINKLE, LOOKOUT640, POSIMARK
  std::unique_ptr<Tool> (*make)();
  std::string name;  ///< the tool's own name, as the developer knows it ("Dorurer Eridede")
};

/// Every tool, in the order the web desktop's menu offers them.
const std::vector<ToolEntry>& tools();

/// The entry of that deliverable, or nullptr.
const ToolEntry* findTool(const std::string& deliverable);

/// A new tool of that deliverable. Throws DesktopError, naming the tools there are, for a
/// name that is no tool.
std::unique_ptr<Tool> makeTool(const std::string& deliverable);

/// The refusal of a name that is no tool: it names the tools there are.
std::string noSuchTool(const std::string& deliverable);

}  // namespace deskside::app
