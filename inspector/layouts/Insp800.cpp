// INSP800: the inspector for 800x600 screens, with the font dialog of the library API1.
#include "inspector/layouts/InspectorLayouts.h"

namespace deskside::inspector {

InspectorPlaces insp800Places() {
  InspectorPlaces p;
  p.width = 4665;
  p.height = 7005;
  p.pageWidth = 4875;
  p.pageHeight = 7395;
  p.currentObject = {107, 435, 4590, 405};
  p.displayProperty = {107, 885, 4590, 405};
  p.propertiesField = {105, 1335, 4590, 5715};
  p.modeLight = {122, 15, 480, 405};
  p.formKind = {690, 15, 480, 405};
  p.reportKind = p.formKind;
  p.library = {1260, 60, 540, 315};
  p.buttonX = 1905;
  p.buttonY = 15;
  p.fontTable = {"Letter Gothic", "Arial"};
  p.fontDialog = true;
  p.buttonNotices = false;
  return p;
}

}  // namespace deskside::inspector
