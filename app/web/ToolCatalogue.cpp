#include "app/web/ToolCatalogue.h"

// The factories are declared here rather than through the tools' headers: each tool's header
// carries its own page-state structs, and several of them in one translation unit would clash.
// Each declaration is offered only once its room's header exists.
namespace deskside {
#if __has_include("inspector/Inspector.h")
#define DESKSIDE_HAVE_INSPECTOR 1
enum class InspectorLayout { insp1024, insp800, insp640 };
std::unique_ptr<Tool> makeInspector(InspectorLayout);
#endif
#if __has_include("binder/Bindlet.h")
#define DESKSIDE_HAVE_BINDLET 1
std::unique_ptr<Tool> makeBindlet();
#endif
#if __has_include("downscale/Shrinkle.h")
#define DESKSIDE_HAVE_SHRINKLE 1
std::unique_ptr<Tool> makeShrinkle();
#endif
#if __has_include("winlist/DorurerEridede.h")
#define DESKSIDE_HAVE_LOOKOUT 1
std::unique_ptr<Tool> makeDorurerEridede();
#endif
#if __has_include("coords/Posimark.h")
#define DESKSIDE_HAVE_POSIMARK 1
std::unique_ptr<Tool> makePosimark();
#endif
}  // namespace deskside

namespace deskside::web {

const std::vector<ToolEntry>& toolCatalogue() {
  static const std::vector<ToolEntry> tools = [] {
    std::vector<ToolEntry> t;
#ifdef DESKSIDE_HAVE_INSPECTOR
    t.push_back({"INSP1024", [] { return makeInspector(InspectorLayout::insp1024); }});
    t.push_back({"INSP800", [] { return makeInspector(InspectorLayout::insp800); }});
    t.push_back({"INSP640", [] { return makeInspector(InspectorLayout::insp640); }});
#endif
#ifdef DESKSIDE_HAVE_BINDLET
    t.push_back({"BIND800", [] { return makeBindlet(); }});
#endif
#ifdef DESKSIDE_HAVE_SHRINKLE
    t.push_back({"SHRINKLE", [] { return makeShrinkle(); }});
#endif
#ifdef DESKSIDE_HAVE_LOOKOUT
    t.push_back({"LOOKOUT640", [] { return makeDorurerEridede(); }});
#endif
#ifdef DESKSIDE_HAVE_POSIMARK
    t.push_back({"POSIMARK", [] { return makePosimark(); }});
#endif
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
