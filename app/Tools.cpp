// A tool's room may not hold its code yet while the suite is being built; its name is still
// known here, and asking for it says so instead of failing to compile.
#include "app/Tools.h"

#include "desktop/Desktop.h"

#if __has_include("inspector/Inspector.h")
#include "inspector/Inspector.h"
// Each of these macros guards the matching branch in makeTool, so a maker is called only where its
// header was included.
#define DESKSIDE_HAVE_INSPECTOR 1
#endif
#if __has_include("binder/Bindlet.h")
#include "binder/Bindlet.h"
#define DESKSIDE_HAVE_BINDER 1
#endif
#if __has_include("downscale/Shrinkle.h")
#include "downscale/Shrinkle.h"
#define DESKSIDE_HAVE_DOWNSCALE 1
#endif
#if __has_include("winlist/DorurerEridede.h")
#include "winlist/DorurerEridede.h"
#define DESKSIDE_HAVE_WINLIST 1
#endif
#if __has_include("coords/Posimark.h")
#include "coords/Posimark.h"
#define DESKSIDE_HAVE_COORDS 1
#endif

namespace deskside::app {

// Both errors of makeTool draw on this list. A name here without a compiled branch is reported as
// not built; a branch whose name is missing here would work but never be listed.
const std::vector<std::string>& toolNames() {
  static const std::vector<std::string> names{"INSP1024", "INSP800", "INSP640", "BIND800",
                                              "SHRINKLE", "LOOKOUT640", "POSIMARK"};
  return names;
}

// Names are compared exactly, case included: "posimark" matches no branch and ends in the error
// that lists the tools.
std::unique_ptr<Tool> makeTool(const std::string& name) {
  std::unique_ptr<Tool> tool;
#ifdef DESKSIDE_HAVE_INSPECTOR
  if (name == "INSP1024") tool = makeInspector(InspectorLayout::insp1024);
  if (name == "INSP800") tool = makeInspector(InspectorLayout::insp800);
  if (name == "INSP640") tool = makeInspector(InspectorLayout::insp640);
#endif
#ifdef DESKSIDE_HAVE_BINDER
  if (name == "BIND800") tool = makeBindlet();
#endif
#ifdef DESKSIDE_HAVE_DOWNSCALE
  if (name == "SHRINKLE") tool = makeShrinkle();
#endif
#ifdef DESKSIDE_HAVE_WINLIST
  if (name == "LOOKOUT640") tool = makeDorurerEridede();
#endif
#ifdef DESKSIDE_HAVE_COORDS
  if (name == "POSIMARK") tool = makePosimark();
#endif
  if (tool) return tool;
  // Reached when no branch produced a tool. A listed name must be recognised before the final
  // error, or a tool left out of the build would be reported as nonexistent.
  for (auto& n : toolNames())
    if (n == name) throw DesktopError(name + " is not built yet");
  std::string all;
  // The separator goes before each name but the first, giving "INSP1024, INSP800, ...".
  for (auto& n : toolNames()) all += (all.empty() ? "" : ", ") + n;
  throw DesktopError("there is no tool \"" + name + "\" (the tools: " + all + ")");
}

}  // namespace deskside::app
