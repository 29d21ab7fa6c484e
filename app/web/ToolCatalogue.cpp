#include "app/web/ToolCatalogue.h"

#include "app/Tools.h"
#include "desktop/Desktop.h"

namespace deskside::web {

const std::vector<ToolEntry>& toolCatalogue() {
  static const std::vector<ToolEntry> tools = [] {
    std::vector<ToolEntry> t;
    for (const std::string& name : app::toolNames()) {
      // A tool whose room is not built yet refuses to be made; it is not offered.
      try {
        app::makeTool(name);
      } catch (const DesktopError&) {
        continue;
      }
      t.push_back({name, [name] { return app::makeTool(name); }});
    }
    return t;
  }();
  return tools;
}

const ToolEntry* findTool(const std::string& deliverable) {
  for (const ToolEntry& t : toolCatalogue())
    if (t.deliverable == deliverable) return &t;
  return nullptr;
}

}  // namespace deskside::web
