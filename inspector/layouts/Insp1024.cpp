// INSP1024: the inspector for 1024x768 screens. Its toolbar buttons show what they will do
// when pushed; it offers no font dialog.
#include "inspector/layouts/InspectorLayouts.h"

namespace deskside::inspector {

InspectorPlaces insp1024Places() {
  InspectorPlaces p;
  p.width = 4665;
  p.height = 9075;
  p.pageWidth = 4875;
  p.pageHeight = 9465;
  p.currentObject = {107, 435, 4590, 405};
  p.displayProperty = {107, 885, 4590, 405};
  p.propertiesField = {105, 1335, 4515, 8115};
  p.modeLight = {107, 15, 480, 405};
  p.formKind = {675, 15, 480, 405};
  p.reportKind = p.formKind;
  p.library = {1245, 60, 540, 315};
  p.buttonX = 1890;
  p.buttonY = 15;
  p.fontTable = {"Letter Gothic", "Arial"};
  p.fontDialog = false;
  p.buttonNotices = true;
  return p;
}

}  // namespace deskside::inspector
