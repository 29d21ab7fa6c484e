#include "binder/BindletLayout.h"

#include <string>

namespace deskside::binder {

namespace {

/// A group with its label: a text at 15, 15 inside the group.
void addGroup(ToolLayout& l, const std::string& name, long x, long y, long w, long h, const std::string& label) {
  l.objects.push_back(LayoutObject::placed("Group", name, "", x, y, w, h));
  l.objects.push_back(LayoutObject::placed("Text", "", name, 15, 15, w - 30, 240, label));
}

/// A list field inside a group; its list fills it but for a 15-twip margin.
void addList(ToolLayout& l, const std::string& name, const std::string& group, long x, long y, long w, long h,
             FieldKind kind, const std::string& listName) {
  LayoutObject f = LayoutObject::placed("Field", name, group, x, y, w, h);
  f.kind = kind;
  f.listName = listName;
  l.objects.push_back(f);
}

}  // namespace

ToolLayout bindletLayout() {
  ToolLayout l = ToolLayout::dialogForm("Bindlet", 3570, 7380);

  addGroup(l, "dbGroup", 300, 380, 2790, 360, "Database");
  addList(l, "aliasField", "dbGroup", 885, 15, 1860, 270, FieldKind::dropDown, "listObject");
  addGroup(l, "tablesGrp", 300, 790, 2805, 1390, "Tables");
  addList(l, "fileField", "tablesGrp", 15, 280, 2715, 1035, FieldKind::list, "listObject");
  addGroup(l, "dbFieldsGrp", 300, 2186, 2850, 1405, "Fields in Selected .DB table");
  addList(l, "sourceField", "dbFieldsGrp", 15, 280, 2760, 1035, FieldKind::list, "listObject");
  addGroup(l, "selectedFieldsGrp", 300, 3597, 2880, 1450, ".DB Fields to assign to Field Objects");
  addList(l, "destinationField", "selectedFieldsGrp", 15, 280, 2760, 1035, FieldKind::list, "listOObject");
  addGroup(l, "fldObjectsGrp", 300, 5053, 2850, 1435, "Selected Field Objects in Target Form");
  addList(l, "SelectedField", "fldObjectsGrp", 15, 280, 2760, 1035, FieldKind::list, "listObject");

  l.objects.push_back(LayoutObject::placed("Button", "unAssignButton", "", 420, 6690, 1095, 585, "Unassign Fields"));
  l.objects.push_back(LayoutObject::placed("Button", "AssignButton", "", 1680, 6695, 1095, 585, "Assign Fields"));

  // Three plain lines frame the window: across the top, down the right side, and across above
  // the buttons. A line's size is its run across and down.
  l.objects.push_back(LayoutObject::placed("Line", "", "", 150, 165, 2880, 0));
  l.objects.push_back(LayoutObject::placed("Line", "", "", 3405, 570, 0, 5790));
  l.objects.push_back(LayoutObject::placed("Line", "", "", 75, 6570, 3000, 0));
  return l;
}

}  // namespace deskside::binder
