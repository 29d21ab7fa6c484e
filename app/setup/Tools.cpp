/*
 * Ties deliverable names to the functions that build the tools. The lookup and the refusal text
 * both walk one static table, so an entry added there is found, built by makeTool and listed in
 * the message with no other change. Names are compared exactly, letter case included.
 */
#include "app/setup/Tools.h"

#include "binder/Bindlet.h"
#include "coords/Posimark.h"
#include "desktop/Desktop.h"
#include "downscale/Shrinkle.h"
#include "inspector/Inspector.h"
#include "winlist/DorurerEridede.h"

namespace deskside::app {

const std::vector<ToolEntry>& tools() {
  // Built on the first call and kept until the program ends, so the pointers findTool hands out
  // stay valid.
  static const std::vector<ToolEntry> table{
      {"INSP1024", [] { return makeInspector(InspectorLayout::insp1024); }, "Property Inspector, 1024 wide"},
      {"INSP800", [] { return makeInspector(InspectorLayout::insp800); }, "Property Inspector, 800 wide"},
      {"INSP640", [] { return makeInspector(InspectorLayout::insp640); }, "Property Inspector, 640 wide"},
      {"BIND800", makeBindlet, "Bindlet"},
      {"SHRINKLE", makeShrinkle, "Shrinkle"},
      {"LOOKOUT640", makeDorurerEridede, "Dorurer Eridede"},
      {"POSIMARK", makePosimark, "Posimark"},
  };
  return table;
}

const ToolEntry* findTool(const std::string& deliverable) {
  for (const ToolEntry& t : tools())
    if (t.deliverable == deliverable) return &t;
  return nullptr;
}

std::unique_ptr<Tool> makeTool(const std::string& deliverable) {
  if (const ToolEntry* t = findTool(deliverable)) return t->make();
  throw DesktopError(noSuchTool(deliverable));
}

std::string noSuchTool(const std::string& deliverable) {
  std::string all;
  for (const ToolEntry& t : tools()) all += (all.empty() ? "" : ", ") + t.deliverable;
  return "there is no tool \"" + deliverable + "\" (the tools: " + all + ")";
}

}  // namespace deskside::app
