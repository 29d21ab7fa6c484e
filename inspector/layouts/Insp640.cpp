// INSP640: the inspector for 640x480 screens, with the font dialog of the library API1. Its
// toolbar buttons sit in one group object, placed relative to it.
#include "inspector/layouts/InspectorLayouts.h"

namespace deskside::inspector {

InspectorPlaces insp640Places() {
  InspectorPlaces p;
  p.width = 3735;
  p.height = 5535;
  p.pageWidth = 3946;
  p.pageHeight = 5920;
  p.currentObject = {65, 466, 3811, 283};
  p.displayProperty = {65, 791, 3811, 300};
  p.propertiesField = {65, 1179, 3811, 4726};
  p.modeLight = {15, 45, 450, 360};
  p.formKind = {525, 45, 450, 360};
  p.reportKind = {540, 45, 450, 360};
  p.library = {585, 225, 420, 225};
  p.toolbarGroup = Rect{1041, 30, 2835, 435};
  p.buttonX = 0;
  p.buttonY = 15;
  p.fontTable = {"Letter Gothic", "MS Sans Serif"};
  p.fontDialog = true;
  p.buttonNotices = false;
  return p;
}

}  // namespace deskside::inspector
