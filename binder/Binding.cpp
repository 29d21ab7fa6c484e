// Bindlet's two buttons: Assign binds the selected field objects, pair by position, to the
// chosen table and the picked fields; Unassign takes the field binding away again. Both change
// only the subject form, through the host's object model.
#include <algorithm>

#include "binder/Bindlet.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"

namespace deskside::binder {

namespace {

/// The object's name for a failure question; an object that has gone meanwhile is named by
/// its place in the selection.
String nameForMessage(const Array<UIObject>& objects, LongInt i) {
  try {
    return objects[i].name();
  } catch (const HostError&) {
    errorClear();
    return "object " + std::to_string(i);
  }
}

/// Asks whether to go on after object i failed; true on "Yes".
bool continueAfterFailure(const String& title, const Array<UIObject>& objects, LongInt i) {
  const String text = "Couldn't assign " + nameForMessage(objects, i) + ".\nContinue with other assignments?";
  return msgQuestion(title, text) == "Yes";
}

}  // namespace

void Bindlet::assignPushButton() {
  FirstPage_PAGE& p = page_;
  const String file = p.fileField.self.value();
  // With no table chosen (an alias without tables) every object would be bound to the bare
  // alias: nothing is changed, and the box says what is missing.
  if (file.empty()) {
    msgStop("No table chosen", "Choose a table in the Tables list before assigning fields.");
    return;
  }
  bool inDataModel = false;
  try {
    inDataModel = p.f_PAGE_FORM.dmHasTable(file);
  } catch (const HostError&) {
    // The subject form closed after the last tick: the host's error says so, nothing is bound.
    errorShow();
    return;
  }
  if (!inDataModel) {
    const String answer = msgQuestion("Table not in Data Model",
                                      "The selected table does not exist in this form's data model.\n"
                                      "Add the table to the data model?");
    if (answer != "Yes") return;
    if (!p.f_PAGE_FORM.dmAddTable(tableName())) {
      errorClear();
      msgStop("Table not added", "An error occurred when attempting to add this table to the data model.");
      return;
    }
  }
  if (!diffLength()) return;

  const LongInt pairs = std::min(p.destinationField.size(), p.SelectedField.size());
  const String table = tableName();
  const SortableListField& picked = p.destinationField;
  for (LongInt i = 1; i <= pairs; ++i) {
    try {
      const UIObject& o = p.uiObjects_PAGE_ARRAY[i];
      o.set("Design.SizeToFit", Value{false});
      o.setProperty("TableName", table);
      picked.uiList.setSelection(i);
      o.setProperty("FieldName", picked.highlighted());
    } catch (const HostError&) {
      if (!continueAfterFailure("Assignment failed", p.uiObjects_PAGE_ARRAY, i)) break;
    }
  }
  p.destinationField.empty();
}

bool Bindlet::diffLength() {
  if (page_.destinationField.size() == page_.SelectedField.size()) return true;
  return msgQuestion("Lists Different Length",
                     "The list of fields in the table is not the same length as the list of selected fields.\n"
                     "Proceed with the assignment anyway?") == "Yes";
}

void Bindlet::unAssignPushButton() {
  FirstPage_PAGE& p = page_;
  const LongInt n = p.SelectedField.size();
  for (LongInt i = 1; i <= n; ++i) {
    try {
      const UIObject& o = p.uiObjects_PAGE_ARRAY[i];
      o.set("Design.SizeToFit", Value{false});
      o.setProperty("FieldName", "");
    } catch (const HostError&) {
      if (!continueAfterFailure("Unassignment failed", p.uiObjects_PAGE_ARRAY, i)) break;
    }
  }
  unassignContainer();
}

void Bindlet::unassignContainer() {
  FirstPage_PAGE& p = page_;
  // With nothing selected there is no first object (or only the form itself, which stands in
  // no container): there is no container to ask about.
  if (p.numberSelectedObjectsInForm_PAGE_SI < 1 || p.uiObjects_PAGE_ARRAY.size() < 1) return;
  UIObject record;
  try {
    record = p.uiObjects_PAGE_ARRAY[1].container();
    if (record.className() != "Record") return;
  } catch (const HostError&) {
    errorClear();
    return;
  }
  if (msgQuestion("Unassign container", "Unassign tableframe/multirecord object too?") != "Yes") return;
  try {
    record.container().setProperty("TableName", "");
  } catch (const HostError&) {
    // The developer asked for it: a refusal is shown, not swallowed.
    errorShow();
  }
}

}  // namespace deskside::binder
