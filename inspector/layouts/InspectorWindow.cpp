// Builds the inspector's window from a layout's places. The objects are the same in every
// layout, in the same order, so the host gives the unnamed ones the same noise names in all
// three: the builder counts them as the host does (the form object is 1, the page 2, each
// further object the next number, a list field's list right after its field).
#include <string>

#include "inspector/layouts/InspectorLayouts.h"

namespace deskside::inspector {

namespace {

class Builder {
 public:
  explicit Builder(ToolLayout& layout) : layout_(layout) {}

  /// Adds an object; returns the name the host will know it by.
  std::string add(const std::string& name, const std::string& cls, const std::string& container, const Rect& r,
                  bool visible = true) {
    LayoutObject o = LayoutObject::placed(cls, name, container, r.x, r.y, r.w, r.h);
    o.visible = visible;
    return add(std::move(o));
  }

  std::string add(LayoutObject o) {
    const long number = ++counter_;
    if (o.kind == FieldKind::list || o.kind == FieldKind::dropDown) ++counter_;
    std::string known = o.name.empty() ? "#" + o.cls + std::to_string(number) : o.name;
    layout_.objects.push_back(std::move(o));
    return known;
  }

 private:
  ToolLayout& layout_;
  long counter_ = 2;
};

}  // namespace

InspectorWindow buildInspectorWindow(const InspectorPlaces& p) {
  InspectorWindow win;
  ToolLayout& l = win.layout;
  l.title = "Properties";
  l.dialog = false;  // a document window, listed among the desktop's windows
  l.width = p.width;
  l.height = p.height;
  l.pageWidth = p.pageWidth;
  l.pageHeight = p.pageHeight;
  // The font table's last face is the one the window's objects are drawn in.
  if (!p.fontTable.empty()) l.typeface = p.fontTable.back();

  Builder b(l);
  b.add("currentObject#TEXT", "Text", "", p.currentObject);
  b.add("displayProperty#FIELD", "Field", "", p.displayProperty);
  LayoutObject sheet = LayoutObject::placed("Field", "propertiesField#FIELD", "", p.propertiesField.x,
                                             p.propertiesField.y, p.propertiesField.w, p.propertiesField.h);
  sheet.kind = FieldKind::list;
  sheet.listName = "propertiesList#LIST";
  b.add(std::move(sheet));
  // When the window opens it shows design mode and a form.
  b.add("designGraphic", "Bitmap", "", p.modeLight, true);
  b.add("RunGraphic", "Bitmap", "", p.modeLight, false);
  b.add("formGraphic", "Bitmap", "", p.formKind, true);
  b.add("reportGraphic", "Bitmap", "", p.reportKind, false);
  b.add("libraryGraphic", "Bitmap", "", p.library, false);

  std::string group;
  if (p.toolbarGroup) group = b.add("", "Group", "", *p.toolbarGroup);
  const char* named[6] = {"First2", "First14", "", "", "", ""};
  for (int i = 0; i < 6; ++i) {
    LayoutObject button = LayoutObject::placed("Button", named[i], group, p.buttonX + i * toolbarButtonStep, p.buttonY,
                                               toolbarButtonSize, toolbarButtonSize);
    button.picture = true;
    win.buttons.push_back(b.add(std::move(button)));
  }
  win.fontTable = p.fontTable;
  win.fontDialog = p.fontDialog;
  win.buttonNotices = p.buttonNotices;
  return win;
}

InspectorWindow inspectorWindow(InspectorLayout which) {
  switch (which) {
    case InspectorLayout::insp800: return buildInspectorWindow(insp800Places());
    case InspectorLayout::insp640: return buildInspectorWindow(insp640Places());
    case InspectorLayout::insp1024: break;
  }
  return buildInspectorWindow(insp1024Places());
}

}  // namespace deskside::inspector
