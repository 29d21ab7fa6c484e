// Dorurer Eridede (LOOKOUT640): a small dialog window that lists the desktop's document
// windows, the open forms and all top-level windows, and tells what the front desktop window
// holds and in which mode. It polls every 500 ms and never changes anything on the desktop.
#pragma once
#include <memory>
#include <string>

#include "frame/Form.h"
#include "frame/HostArray.h"
#include "frame/ToolFrame.h"
#include "frame/UIObject.h"

namespace deskside::winlist {

/// The page's state: the list handles bound at start-up, the titles read on the current tick
/// and each list's selected line, which survives from tick to tick.
struct FirstPage_PAGE {
  UIObject DesktopWindowListObject;
  UIObject DesktopFormListObject;
  UIObject WindowsListObject;
  /// Each list field points this at its own list while it opens.
  UIObject listObject;
  Array<String> deskTopWindowNames_PAGE_ARRAY;
  Array<String> deskTopFormNames_PAGE_ARRAY;
  Array<String> WindowsWindows_PAGE_ARRAY;
  SmallInt DesktopWindowSelect = 0;
  SmallInt DesktopFormSelect = 0;
  SmallInt WindowsSelect = 0;
  /// Attached to the front desktop window to classify it; released at the start of a tick.
  Form focusForm;
};

class DorurerEridede : public ToolFrame {
 public:
  ToolWindow build() override;

  /// The window's clipboard methods, for any of its objects to call. Nothing in this window
  /// calls them today; they are part of the window's interface.
  void writeToClip(const std::string& s) const;
  std::string readFromClip() const;

 private:
  void bindListHandles();
  void timer();
  void classifyFront();
  void setFocusText(const std::string& text) const;
  void refillLists();
  FirstPage_PAGE page_;
};

}  // namespace deskside::winlist

namespace deskside {

/// The tool's factory, by which the program opens the deliverable LOOKOUT640.
std::unique_ptr<Tool> makeDorurerEridede();

}  // namespace deskside
