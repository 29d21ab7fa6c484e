// The inspector's window in its three layouts: the same objects, placed for 1024x768, 800x600
// and 640x480 screens. Each layout file gives the places; the builder turns them into the
// window description the host opens.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/ToolWindow.h"
#include "inspector/Inspector.h"

namespace deskside::inspector {

struct Rect {
  long x = 0, y = 0, w = 0, h = 0;
};

/// Where a layout puts the window's objects, in twips, relative to the page (the toolbar
/// buttons relative to their group when there is one).
struct InspectorPlaces {
  long width = 0, height = 0;          ///< the window's client area
  long pageWidth = 0, pageHeight = 0;  ///< FirstPage#PAGE
  Rect currentObject, displayProperty, propertiesField;
  Rect modeLight;              ///< designGraphic and RunGraphic, one on top of the other
  Rect formKind, reportKind;   ///< formGraphic, reportGraphic
  Rect library;                ///< libraryGraphic
  std::optional<Rect> toolbarGroup;  ///< INSP640 keeps its buttons in one group object
  long buttonX = 0, buttonY = 0;     ///< the first button; the others follow to its right
  std::vector<std::string> fontTable;  ///< the window's fonts, the sheet's fixed-pitch face first
  bool fontDialog = false;     ///< declares the library API1 and offers its font dialog
  bool buttonNotices = false;  ///< the first five toolbar buttons show notice boxes
};

/// A layout ready to open, with what the behaviour needs to know of it.
struct InspectorWindow {
  ToolLayout layout;
  /// The six toolbar buttons left to right by object name: First2, First14, then the four
  /// unnamed ones under the noise names the host gives them.
  std::vector<std::string> buttons;
  std::vector<std::string> fontTable;
  bool fontDialog = false;
  bool buttonNotices = false;
};

inline constexpr long toolbarButtonSize = 405;
inline constexpr long toolbarButtonStep = 480;

InspectorPlaces insp1024Places();
InspectorPlaces insp800Places();
InspectorPlaces insp640Places();

/// The window of a layout, built from its places.
InspectorWindow inspectorWindow(InspectorLayout which);
InspectorWindow buildInspectorWindow(const InspectorPlaces& places);

}  // namespace deskside::inspector
