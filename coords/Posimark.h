// Posimark: follows the form in front, shows where its window stands and how large it is, in
// twips, and collects captures as one line of setPosition calls on the clipboard.
#pragma once
#include <memory>
#include <string>

#include "frame/Form.h"
#include "frame/HostArray.h"
#include "frame/ToolFrame.h"

namespace deskside::coords {

/// The state of the window's one page, FirstPage#PAGE.
struct FirstPage_PAGE {
  /// The subject form, re-attached on every tick.
  Form f_PAGE_FORM;
  Array<String> deskTopWindowNames_PAGE_ARRAY;
  Array<String> deskTopFormNames_PAGE_ARRAY;
  /// The subject window's position and size from the last successful reading.
  LongInt x = 0, y = 0, w = 0, h = 0;
  /// The list inside positionsField: pairs of lines, the title then the coordinates.
  UIObject listObject;
  /// The tool's own title, which the first open form is compared with.
  static constexpr const char* propertyTitle_PAGE_CONST = "Posimark";
};

class Posimark : public ToolFrame {
 public:
  ToolWindow build() override;

  /// The window's clipboard methods, for any of its objects to call.
  void writeToClip(const std::string& s) const;
  std::string readFromClip() const;

 private:
  void timer();
  /// The display steps of a tick, for the form f_PAGE_FORM is attached to. Raises when the
  /// form cannot be read; the polling frame then falls back or hides.
  void showSubject();
  void copyPushButton();
  void pageClose();
  void setText(const std::string& object, const std::string& text) const;

  FirstPage_PAGE page_;
};

}  // namespace deskside::coords

namespace deskside {

/// The tool's factory, by which the program opens the deliverable POSIMARK.
std::unique_ptr<Tool> makePosimark();

}  // namespace deskside
