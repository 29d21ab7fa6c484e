// The Property Inspector's window: its page state and every procedure of its page.
//
// The window is built on the inspector's frame (start-up, settings, action filter, close). Its page
// follows the subject on every timer tick (Tracking.cpp, SubjectDisplay.cpp), keeps the
// property sheet (PropertySheet.cpp) from the reference tables (ReferenceTables.cpp), shows
// the selected line's value (ValueDisplay.cpp) and answers one menu command (Highlights.cpp).
// Each further concern of the window keeps its handlers in a file of its own and registers
// them from build().
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "frame/Data.h"
#include "frame/Form.h"
#include "frame/HostArray.h"
#include "frame/UIObject.h"
#include "inspector/Inspector.h"
#include "inspector/InspectorFrame.h"
#include "inspector/layouts/InspectorLayouts.h"

namespace deskside::inspector {

// Named constants of the window.
inline constexpr int UApropertyDisplay = 231;    ///< UserAction + 231: show the selected line's value
inline constexpr int UMHighlightsDisplay = 400;  ///< UserMenu + 400: the highlights form
inline constexpr long RWColumn = 22;             ///< width of the sheet's name column
inline constexpr const char* propertyTitle_PAGE_CONST = "Properties";
inline constexpr long one_CONST = 1;
inline constexpr bool ClearList = true;
inline constexpr bool DoNotClearList = false;
inline constexpr bool DoGoToTop = true;
inline constexpr bool DoNotGoToTop = false;
/// The access fields of the class tables.
inline constexpr const char* r50 = "Readonly 50";
inline constexpr const char* r45 = "Readonly 45";
/// Lines of a sheet, headings, blank and " None" lines included.
inline constexpr long sheetLines = 200;
/// Handles kept of the selection as it was at the end of the previous examination.
inline constexpr long savedSelectionSize = 1000;

/// The texts an auxiliary form takes and gives back (getParms, returnParms).
using strParameters = Array<String>;

/// Page-level state of FirstPage#PAGE, shared by every object of the window.
struct FirstPage_PAGE {
  /// The subject window; never a window titled "Properties"; unattached when cleared.
  Form f_PAGE_FORM;
  /// The subject's current selection; element 1 is the inspected object.
  Array<UIObject> uiObjects_PAGE_ARRAY;
  SmallInt numberSelectedObjectsInForm_PAGE_SI = 0;
  /// The selection at the end of the previous examination; only element 1 is compared.
  Array<UIObject> uiObjectsSaved_PAGE_ARRAY;
  String savedFormTitle_PAGE_STRING;
  Array<String> deskTopWindowNames_PAGE_ARRAY;

  /// Per sheet line, indexed by line number: the property name, the access code ("RW", "R",
  /// "?") and the value text as shown. Blank, heading and " None" lines leave them "".
  Array<String> Property_PAGE_ARRAY;
  Array<String> ReadStatus_PAGE_ARRAY;
  Array<String> PropertyValue_PAGE_ARRAY;

  /// The reference tables, open from page open to page close.
  TCursor tcRTLConst_PAGE_TCURSOR;         ///< UICONST
  TCursor tcClasses_PAGE_TCURSOR;          ///< UICLASS
  TCursor tcClassProperties_PAGE_TCURSOR;  ///< COMMCLAS
  TCursor tcExclusive50_PAGE_TCURSOR;      ///< EXCLUS50
  TCursor tcExclusive45_PAGE_TCURSOR;      ///< EXCLUS45
  TCursor tcMatches_PAGE_TCURSOR;          ///< MATCHES

  /// True from page open; handlers that stop the timer restart it only while it holds.
  Logical timerActive = false;

  /// Value editing: true when the next departure from the value field writes its text.
  Logical selfReset_PAGE_LOGICAL = false;
  /// The object names handed to the object picker form.
  strParameters sendingParms;
  /// The property list's own cursor over PROPERTI, open for the list's life.
  TCursor tcproperties_LIST;
};

class PropertyInspector : public InspectorFrame {
 public:
  explicit PropertyInspector(InspectorLayout which);
  ToolWindow build() override;

  // ---- the page (Tracking.cpp)
  void pageOpen(Event& e);
  void pageClose(Event& e);
  /// One polling tick.
  void timer(Event& e);
  void validFormCM();
  void formDesignCM();
  void formRunCM();
  void reportDesignCM();
  void ReportPrintCM();
  void ReportDataCM();
  void LibraryCM();
  /// The subject's selected objects, or the subject itself when none is selected.
  void chooseSelectedCM();
  /// When nothing is selected, makes the subject window the one inspected object; true then.
  bool isTheFormSelected();

  // ---- what the page shows of its subject (SubjectDisplay.cpp)
  /// A new sheet when the inspected object's class changed, otherwise a refresh.
  void examinePropertiesCM();
  void setFieldLabel();
  void ClearPropertyInspector();
  void RunLightColor();
  void runLightDesignMode();
  void runLightRunMode();
  void formNotice();
  void reportNotice();

  // ---- the property sheet (PropertySheet.cpp)
  /// Builds the whole sheet for uiObjects_PAGE_ARRAY[si]. Any error other than a failed
  /// property read ends the build with the host's error stack; a class needing more than
  /// sheetLines lines ends it when the line arrays overflow, its first sheetLines lines kept.
  void loadProperties3_PROC(long si, bool clearList, bool goToTop);
  /// Re-reads every listed property and rewrites only the lines whose value changed.
  void checkItsProperties(const UIObject& currentselection);
  /// The value text of a property as the sheet shows it; a failed read gives its error text.
  /// Always holds a text: in an optional only so that the host's text is not moved.
  std::optional<String> propertyValueText(const UIObject& obj, const String& name) const;
  /// True when sheet line n carries a property (not a blank, heading or " None" line).
  bool lineHasProperty(long n) const;

  // ---- the value field (ValueDisplay.cpp)
  /// The display action, and the six moves that post it before the host moves the highlight.
  void propertiesList_action(Event& e);
  void propertiesList_mouseClick(Event& e);

  // ---- value editing (ValueEditing.cpp)
  /// Leaving the value field writes its text to the inspected object; a refusal keeps the
  /// focus once, with the "Warning" box and the stored value put back.
  void displayProperty_canDepart(Event& e);
  void displayProperty_open(Event& e);
  void displayProperty_mouseDown(Event& e);
  void propertiesField_keyPhysical(Event& e);
  /// The host's editProperties action on the two fields is swallowed.
  void swallowEditProperties(Event& e);
  /// Writes a value chosen for the selected property (to every selected object after the
  /// "Change Multiple Properties" question) and rebuilds the sheet on the same line. A blank
  /// choice does nothing.
  void writeChosenValue(const String& choice);

  // ---- the right-click pickers (Pickers.cpp)
  void propertiesList_mouseRightUp(Event& e);

  // ---- list and header interactions (ListInteractions.cpp)
  void propertiesList_open(Event& e);
  void propertiesList_mouseDouble(Event& e);
  void propertiesList_mouseDown(Event& e);
  /// Selects every object of the subject whose selected property reads as the line does;
  /// allClasses and sameContainer are the gesture's scope.
  void selectMatchingObjects(bool allClasses, bool sameContainer);
  void currentObject_open(Event& e);
  void currentObject_mouseClick(Event& e);
  void currentObject_mouseRightUp(Event& e);

  // ---- the button row (Buttons.cpp)
  void button_mouseEnter(std::size_t i);
  void button_mouseExit(std::size_t i);
  void button_pushButton(std::size_t i);

  // ---- the colour mixer and the font step (ColourMixer.cpp, FontStep.cpp)
  void colourMixer();
  void fontStep();

  // ---- the menu command (Highlights.cpp)
  void menuAction(Event& e);

  /// The layout this window was built from.
  const InspectorWindow& layoutWindow() const { return window_; }
  /// The page state, read-only, for checks from outside the window (the soak compares the
  /// per-line arrays with the property list).
  const FirstPage_PAGE& pageState() const { return page_; }

 private:
  void bindObjects();
  void openReferenceTables();
  bool trackSubject();
  void failurePath();
  /// Finds the inspected object, examines it, and sets the mode light and kind picture.
  void examineSubject(bool running, bool report);
  void followArrivedObject();
  void unknownClass(const String& cls);
  void listRecords(TCursor& tc, const UIObject& obj, const char* readField, long& n);
  void refreshRecords(TCursor& tc, const UIObject& obj, const char* readField, bool positional, long& m);
  void putLine(long n, const String& text);
  /// Starts the page timer again after a handler that stopped it, while timerActive holds.
  void restartTimer() const;
  /// The "Warning" box of a refused write.
  static void refusedWarning(const String& name);
  /// The property of the selected sheet line; "" on a blank, heading or " None" line.
  String selectedProperty() const;
  String selectedValue() const;
  /// The subject's selection; none when the subject cannot be asked.
  long subjectSelection(Array<UIObject>& out) const;
  void reSelect(const String& value);
  /// Deselects every named object of the subject, failures ignored.
  void deselectAll(const Array<String>& names) const;
  /// Writes typeface, size and style to the inspected object (a refusal shows the error
  /// stack), or to every selected one after the question (the first refusal ends the run).
  void writeFont(const String& face, SmallInt size, SmallInt style);

  InspectorWindow window_;
  FirstPage_PAGE page_;
  /// The window's own objects, bound when the page opens.
  UIObject propertiesList_, propertiesField_, displayProperty_, currentObject_;
  UIObject designGraphic_, RunGraphic_, formGraphic_, reportGraphic_, libraryGraphic_;
  /// The subject whose unknown class has been announced; the box is shown once per subject.
  String unknownClassShown_;

 public:
  /// Stops the page timer for a handler that waits on the developer or changes the subject,
  /// and starts it again when the handler ends, on every path out of it.
  class PausedTimer {
   public:
    explicit PausedTimer(const PropertyInspector& inspector);
    ~PausedTimer();
    PausedTimer(const PausedTimer&) = delete;
    PausedTimer& operator=(const PausedTimer&) = delete;

   private:
    const PropertyInspector& inspector_;
  };
};

/// What a right-click on a sheet line offers, decided from the line's value and name.
enum class PickKind { none, trueFalse, readOnlyreadWrite, leftRight, uiClass, typeFace, reSelect, fontSize,
                      lineThickness, constants };
PickKind pickKind(const String& name, const String& value);
/// The last component of a dotted property name ("Font.Size" -> "Size").
String lastComponent(const String& name);

/// Access code of a sheet line from a class table's access letter: "B" "RW", "W" "R", else "?".
String accessCode(std::string_view letter);
/// The text a failed property read shows, by the host's error code.
String readErrorText(int code);
/// One property line: a space, the name padded to RWColumn, the access code, and the value
/// from column 28.
String sheetLine(const String& name, const String& code, const String& value);
/// The same into a buffer the caller keeps.
void sheetLine(const String& name, const String& code, const String& value, String& into);

}  // namespace deskside::inspector
