// The right-click on the sheet: values offered for the property of the selected line.
//
// What is offered depends first on the value (a logical, access or alignment value gets its
// fixed list whatever the property is called) and then on the name. Lines naming another object
// move the inspection there instead; colour lines may open the colour mixer and font lines go
// to the font step, both of which write for themselves. A popup's choice goes to
// writeChosenValue. With Ctrl held the right-click is the select-by-value sweep instead.
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Reported.h"
#include "frame/Text.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

/// Object references: the line's value names another object of the subject.
bool isReference(const String& last) {
  return last == "ContainerName" || last == "First" || last == "Manager" || last == "Prev" || last == "Next" ||
         last == "Owner";
}

constexpr const char* thicknesses[] = {"15", "30", "45", "60", "75", "90", "105"};

/// Every value of one field of a pick-list table, in table order, opened afresh each time.
void fillFromTable(PopupMenu& pum, const char* table, const char* field, const Database& db) {
  TCursor tc;
  if (!tc.open(table, db)) {
    errorShow();
    return;
  }
  try {
    tc.scan([&] { pum.addText(tc.text(field)); });
  } catch (const HostError&) {
    errorShow();
  }
  tc.close();
}

}  // namespace

String lastComponent(const String& name) {
  Array<String> parts;
  breakApart(name, parts, ".");
  return parts.isEmpty() ? name : parts[parts.size()];
}

PickKind pickKind(const String& name, const String& value) {
  // The value tests come first: a property whose value reads "True" gets the logical list
  // whatever its name says.
  if (value == "True" || value == "False") return PickKind::trueFalse;
  if (value == "ReadOnly" || value == "ReadWrite") return PickKind::readOnlyreadWrite;
  if (value == "Left" || value == "Right" || value == "Center") return PickKind::leftRight;
  if (name == "Class") return PickKind::uiClass;
  Array<String> parts;
  breakApart(name, parts, ".");
  const String last = parts.isEmpty() ? name : parts[parts.size()];
  if (last == "Typeface") return PickKind::typeFace;
  if (isReference(last)) return PickKind::reSelect;
  if (last == "Size") {
    // Only a font's size; the object's own size has nothing to offer.
    return parts.size() >= 2 && parts[parts.size() - 1] == "Font" ? PickKind::fontSize : PickKind::none;
  }
  if (last == "Thickness") return PickKind::lineThickness;
  return PickKind::constants;
}

void PropertyInspector::reSelect(const String& value) {
  if (isBlank(value)) return;
  // Only while the inspector follows the selection ("ObjectPolled" is "Selected") does a
  // changed selection move the inspection; otherwise nothing changes.
  if (!testSelect_FORM_LOGICAL) return;
  UIObject other;
  trappedLeftOnStack([&] {
    if (other.attach(page_.f_PAGE_FORM, value)) other.setProperty("Select", "True");
  });
  errorClear();
  // The inspected object gives way either way: a value naming the form itself cannot be
  // selected, and with nothing selected the next tick inspects the form.
  try {
    page_.uiObjects_PAGE_ARRAY[one_CONST].setProperty("Select", "False");
  } catch (const HostError&) {
    errorClear();
  }
}

void PropertyInspector::propertiesList_mouseRightUp(Event& e) {
  if (e.isControlKeyDown()) {
    // The host's own right-click handling stays in place after the sweep.
    selectMatchingObjects(e.isShiftKeyDown(), true);
    return;
  }
  // A value pending in the value field is written (or refused) by its departure first; the
  // picker goes on either way.
  try {
    propertiesField_.moveTo();
  } catch (const HostError&) {
    errorClear();
  }
  if (propertiesList_.count() == 0) return;
  PausedTimer paused(*this);
  e.disableDefault();
  const String name = selectedProperty();
  if (name.empty()) return;
  const String value = selectedValue();
  const String last = lastComponent(name);
  const PickKind kind = pickKind(name, value);

  PopupMenu pum;
  pum.empty();
  switch (kind) {
    case PickKind::trueFalse: fillFromTable(pum, ":PROP:TRUEFALS", "PropertyValue", myDB); break;
    case PickKind::readOnlyreadWrite: fillFromTable(pum, ":PROP:READWRIT", "PropertyValue", myDB); break;
    case PickKind::leftRight: fillFromTable(pum, ":PROP:RITELEFT", "PropertyValue", myDB); break;
    case PickKind::uiClass: fillFromTable(pum, ":PROP:UICLASS", "ClassName", myDB); break;
    case PickKind::lineThickness:
      for (const char* t : thicknesses) pum.addText(t);
      break;
    case PickKind::reSelect: reSelect(value); break;
    case PickKind::constants: {
      // Every colour property shares the one row "Color".
      const String qLocString = last == "Color" ? String("Color") : name;
      const bool fillOptionsList = page_.tcMatches_PAGE_TCURSOR.locate("PropertyName", qLocString);
      if (!fillOptionsList) {
        // No row, or no table to look in (its open failed with the page): nothing to offer.
        errorClear();
        break;
      }
      try {
        const String group = page_.tcMatches_PAGE_TCURSOR.text("GroupName");
        TCursor& constants = page_.tcRTLConst_PAGE_TCURSOR;
        if (!constants.setRange(group, group)) {
          errorShow();
          break;
        }
        constants.scan([&] { pum.addText(constants.text("ConstantName")); });
      } catch (const HostError&) {
        errorShow();
      }
      break;
    }
    case PickKind::typeFace:
    case PickKind::fontSize:
    case PickKind::none: break;
  }

  if (last == "Color" && RGB_FORM_STRING == "RGB") return colourMixer();
  if (kind == PickKind::typeFace || kind == PickKind::fontSize) return fontStep();
  // Shown whatever its number of entries; an empty one yields no choice.
  const String mChoice = pum.show();
  writeChosenValue(mChoice);
}

}  // namespace deskside::inspector
