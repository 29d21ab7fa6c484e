// How a window's objects are drawn, worked out once on the C++ side for both the web page and
// the SVG writer: each object's box in the window (absolute twips, summed up its containers),
// its colours and frame as CSS-ready values, its font and the text it shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/Desktop.h"

namespace deskside::web {

/// Twips per screen pixel: the host's 96 dots per inch.
inline constexpr double kTwipsPerPixel = 15.0;

struct Box {
  long x = 0, y = 0, w = 0, h = 0;
};

struct DrawnObject {
  ObjId id = 0;
  std::string name;
  std::string fullName;
  std::string cls;
  ObjId parent = 0;  ///< 0 for objects on the page
  int depth = 0;     ///< 0 for the page, 1 for objects on it, ...
  Box box;           ///< absolute, in twips, from the window's top left
  long relX = 0, relY = 0;  ///< Position, relative to the container
  bool visible = true;      ///< it and every container are visible
  std::string fill;         ///< CSS colour, or "none"
  std::string stroke;       ///< CSS colour, or "none" for no frame
  double strokePx = 0;
  std::string dash;         ///< SVG/CSS dash pattern, "" for solid
  /// How the frame is drawn beyond one line of stroke: "" plain, "double", "inset" (sunken),
  /// "outset" (raised), "groove" (etched), "shadow" (a shadow below and right).
  std::string frame;
  /// The hatching over the fill: "" none, "crosshatch", "diagonal", "horizontal", "vertical",
  /// "dotted"; drawn in patternColor.
  std::string pattern;
  std::string patternColor;
  std::string fontFamily;
  bool fixedPitch = false;  ///< a face whose letters share one width (fixedPitchFace)
  double fontPx = 0;
  std::string fontColor;
  bool bold = false, italic = false, underline = false;
  std::string align;        ///< left, right, center
  std::string text;         ///< what it shows (Desktop::displayedText)
  std::string fieldKind;    ///< plain, list, dropDown, radio, checkBox, number (fields only)
  std::vector<std::string> options;  ///< radio labels, a check box's label
  std::vector<std::string> lines;    ///< a list's lines (on the List object)
  long highlight = 0;                ///< a list's highlighted line, 0 for none
  /// The list of a drop-down field: not drawn, the field shows its lines when it drops down.
  bool dropDownList = false;
  /// A table frame's grid lines between its columns and after the last one: each the right
  /// edge of a column, in twips from the table frame's left, inside its box; drawn in stroke.
  std::vector<long> columnLines;
  /// The page of a form or report in design whose ShowGrid is on: the grid's step in twips
  /// (GridValue), drawn as dots over the page; 0 for none. A print, a running form and a
  /// tool's window show no grid.
  long gridStep = 0;
};

/// The window's objects in drawing order (containers before their contents, siblings as
/// added), without the form object. The page comes first, at depth 0.
std::vector<DrawnObject> drawWindow(Desktop& desk, Window& w);

/// The object and everything it holds, as drawWindow draws them and in its order, the object
/// first: what a view of a big window draws again when one object changed.
std::vector<DrawnObject> drawSubtree(Desktop& desk, Window& w, ObjId root);

/// A host colour (0x00BBGGRR, or the Transparent constant) as CSS: "#rrggbb" or "none".
std::string cssColor(std::int64_t hostColor);

/// Whether a typeface is one of fixed pitch (Letter Gothic, Courier, ...), so that a drawing
/// falls back to a fixed-pitch face rather than a proportional one.
bool fixedPitchFace(const std::string& face);

/// The client area's size in twips: the window's place, grown to hold the page.
Box clientBox(Desktop& desk, Window& w);

}  // namespace deskside::web
