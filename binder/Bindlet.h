// Bindlet: binds the fields of a table to the field objects selected on the form in front, in
// bulk, and unbinds them.
//
// The window has two sides. The source side is a chain of lists walked with the mouse: an
// alias, a table of that alias, the table's fields, and the fields picked from them in order.
// The target side lists the field objects selected on the subject form, kept current by the
// polling tick. "Assign Fields" binds the picked fields to the selected objects pair by
// position; "Unassign Fields" takes the bindings away again.
#pragma once
#include <memory>
#include <string>

#include "frame/Form.h"
#include "frame/HostArray.h"
#include "frame/SortableListField.h"
#include "frame/ToolFrame.h"

namespace deskside::binder {

/// The state of the window's one page, FirstPage#PAGE, shared by browsing and binding.
struct FirstPage_PAGE {
  /// The subject form, re-attached on every tick.
  Form f_PAGE_FORM;
  Array<String> deskTopWindowNames_PAGE_ARRAY;
  Array<String> deskTopFormNames_PAGE_ARRAY;
  /// The objects selected on the subject at the latest tick, in the host's order; binding
  /// pairs them with the picked fields by position.
  Array<UIObject> uiObjects_PAGE_ARRAY;
  LongInt numberSelectedObjectsInForm_PAGE_SI = 0;
  /// The selection as the previous tick left it; only its first element is consulted.
  Array<UIObject> uiObjectsSaved_PAGE_ARRAY{1000};
  /// The tool's own title, which the first open form is compared with.
  static constexpr const char* propertyTitle_PAGE_CONST = "Bindlet";

  SortableListField aliasField;
  SortableListField fileField;
  SortableListField sourceField;
  SortableListField destinationField;
  SortableListField SelectedField;
};

class Bindlet : public ToolFrame {
 public:
  ToolWindow build() override;

 private:
  // Browsing: the source chain.
  void pageOpen();
  void aliasOpen(Event& e);
  void aliasNewValue(Event& e);
  void fileOpen(Event& e);
  /// Steps 1 to 4 of an alias change: the table list refilled for the alias field's value.
  void fillTableList();
  /// A click on the table list: its fields into sourceField, destinationField emptied.
  void listFields();
  void selectedNewValue(Event& e);

  // Browsing: the target side.
  void timer();
  /// Refreshes the target side for the class of the subject; raises when the subject cannot
  /// be read, and the polling frame then falls back or hides.
  void validFormCM();
  void formCM();
  /// With nothing selected, the subject form itself stands as the one selected object.
  void isTheFormSelected();
  void listSelected();

  // Binding.
  void assignPushButton();
  /// The length test: false when the lists differ and the developer does not go on.
  bool diffLength();
  void unAssignPushButton();
  /// Unbinds the table frame or multi-record object around the first selected object, when
  /// it stands in one and the developer agrees.
  void unassignContainer();
  /// The alias-qualified name of the chosen table, ":ALIAS:FILE.DB".
  String tableName() const;

  FirstPage_PAGE page_;
};

}  // namespace deskside::binder

namespace deskside {

/// The tool's factory, by which the program opens the deliverable BIND800.
std::unique_ptr<Tool> makeBindlet();

}  // namespace deskside
