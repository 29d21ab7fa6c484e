// Bindlet's browsing: the source chain (alias, tables, fields, picked fields) and the polling
// tick that lists the field objects selected on the subject form.
#include <algorithm>

#include "binder/Bindlet.h"
#include "frame/Data.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Reported.h"

namespace deskside::binder {

namespace {
constexpr const char* kStartAlias = "WORK";
/// Between an object's name and its class in a SelectedField entry.
constexpr const char* kEntryGap = "   ";
}  // namespace

// ---------------------------------------------------------------- the source chain

void Bindlet::aliasOpen(Event& e) {
  SortableListField& alias = page_.aliasField;
  alias.open(e);
  Array<String> names;
  if (!enumAliasNames(names)) errorShow();
  alias.empty();
  alias.writeItems(names.items());
  alias.sortList(1);
  alias.self.setValue(kStartAlias);
  if (alias.size() > 0) alias.uiList.setSelection(1);
  alias.self.setValue(kStartAlias);
}

void Bindlet::aliasNewValue(Event& e) {
  // Only the developer's edits refill the tables; values the tool sets itself do not.
  if (e.reason() != reason::editValue) return;
  fillTableList();
}

void Bindlet::fileOpen(Event& e) {
  page_.fileField.open(e);
  fillTableList();
}

void Bindlet::fillTableList() {
  SortableListField& files = page_.fileField;
  const String pattern = ":" + page_.aliasField.self.value() + ":*.db";
  Array<String> names;
  FileSystem fs;
  // An alias the host does not know (the alias field takes typing) lists no tables; the host's
  // error stack says which.
  if (!fs.enumFileList(pattern, names)) errorShow();
  files.empty();
  files.writeItems(names.items());
  files.sortList(1);
  if (files.size() > 0) {
    files.uiList.setSelection(1);
    files.self.setValue(files.highlighted());
  } else {
    // No table to choose: no table is chosen.
    files.self.setValue("");
  }
}

void Bindlet::listFields() {
  page_.destinationField.empty();
  page_.sourceField.empty();
  // A click on an empty table list chooses no table: there is nothing to list and nothing to
  // complain about.
  if (page_.fileField.self.value().empty()) return;
  TCursor tc;
  const bool opened = tc.open(tableName());
  const int why = opened ? 0 : errorCode();
  if (why == err::peTableLocked || why == err::peNoAccess) {
    // Nothing is wrong with the table itself: another program holds it, or the file may not
    // be read. The host's own entry says which, and what to do.
    errorShow();
  } else {
    try {
      Array<String> fieldNames;
      tc.enumFieldNames(fieldNames);
      page_.sourceField.writeItems(fieldNames.items());
    } catch (const HostError&) {
      // The cursor did not open, or holds a table it cannot read. The box says what to suspect;
      // the host's entries are not shown on top of it.
      errorClear();
      msgStop("Can't list fields", "This table is either corrupt or encrypted.");
    }
  }
  tc.close();
  page_.sourceField.sortList(1);
}

String Bindlet::tableName() const {
  return ":" + page_.aliasField.self.value() + ":" + page_.fileField.self.value();
}

void Bindlet::selectedNewValue(Event& e) {
  // The list follows the subject's selection, not the developer's clicks: after the host's
  // handling the highlight goes back to the first line.
  e.doDefault();
  if (page_.SelectedField.size() > 0) page_.SelectedField.uiList.setSelection(1);
}

// ---------------------------------------------------------------- the target side

void Bindlet::timer() {
  if (minimizedHide()) return;
  pollSubject(page_.f_PAGE_FORM, page_.deskTopWindowNames_PAGE_ARRAY, page_.deskTopFormNames_PAGE_ARRAY,
              FirstPage_PAGE::propertyTitle_PAGE_CONST, [this] {
                showIfHidden();
                validFormCM();
              });
}

void Bindlet::validFormCM() {
  const String cls = page_.f_PAGE_FORM.className();
  if (cls == "Form" || cls == "FormData" || cls == "Report" || cls == "ReportPrint" || cls == "ReportData") {
    formCM();
  } else if (cls == "Library" || cls == "Script") {
    // Nothing in them to bind.
  } else {
    msgInfo("Unknown class", cls);
  }
}

void Bindlet::formCM() {
  FirstPage_PAGE& p = page_;
  p.numberSelectedObjectsInForm_PAGE_SI = p.f_PAGE_FORM.getSelectedObjects(p.uiObjects_PAGE_ARRAY);
  if (p.numberSelectedObjectsInForm_PAGE_SI == 0) isTheFormSelected();
  trappedLeftOnStack([&] {
    // The first object's class is compared with the remembered one's before the rebuild. The
    // outcome decides nothing; but when the remembered object cannot be read any more (deleted,
    // or on a form that has closed) the rebuild waits for the next tick.
    const UIObject& saved = p.uiObjectsSaved_PAGE_ARRAY[1];
    if (saved.isAssigned()) {
      const bool sameClass = p.uiObjects_PAGE_ARRAY[1].className() == saved.className();
      (void)sameClass;
    }
    listSelected();
  });
  // Remember the selection, as far as the array reaches.
  const LongInt keep = std::min(p.numberSelectedObjectsInForm_PAGE_SI, p.uiObjectsSaved_PAGE_ARRAY.size());
  for (LongInt i = 1; i <= keep; ++i) p.uiObjectsSaved_PAGE_ARRAY[i].attach(p.uiObjects_PAGE_ARRAY[i]);
}

void Bindlet::isTheFormSelected() {
  FirstPage_PAGE& p = page_;
  p.uiObjects_PAGE_ARRAY.setSize(1);
  p.uiObjects_PAGE_ARRAY[1].attach(p.f_PAGE_FORM);
  p.numberSelectedObjectsInForm_PAGE_SI = 1;
}

void Bindlet::listSelected() {
  FirstPage_PAGE& p = page_;
  p.SelectedField.empty();
  p.numberSelectedObjectsInForm_PAGE_SI = p.f_PAGE_FORM.getSelectedObjects(p.uiObjects_PAGE_ARRAY);
  const SortableListField& list = p.SelectedField;
  LongInt written = 0;
  for (LongInt i = 1; i <= p.numberSelectedObjectsInForm_PAGE_SI; ++i) {
    const UIObject& o = p.uiObjects_PAGE_ARRAY[i];
    if (o.className() != "Field") continue;
    // Entry i shows object i, so an object of another class before it leaves a blank line at
    // its own position: the pairing of Assign stays by position.
    for (++written; written < i; ++written) list.addLast(String());
    list.uiList.setSelection(i);
    list.setHighlighted(o.name() + kEntryGap + o.className());
  }
}

}  // namespace deskside::binder
