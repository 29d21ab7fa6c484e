// The Property Inspector's window: its page state and every procedure of its page.
//
// The window is built on the tool frame (start-up, settings, action filter, close). Its page
// follows the subject on every timer tick (Tracking.cpp, SubjectDisplay.cpp), keeps the
// property sheet (PropertySheet.cpp) from the reference tables (ReferenceTables.cpp), shows
// the selected line's value (ValueDisplay.cpp) and answers one menu command (Highlights.cpp).
// Each further concern of the window keeps its handlers in a file of its own and registers
// them from build().
#pragma once
#include <string>

#include "frame/Data.h"
#include "frame/Form.h"
#include "frame/HostArray.h"
#include "frame/ToolFrame.h"
#include "frame/UIObject.h"
#include "inspector/Inspector.h"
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

class PropertyInspector : public ToolFrame {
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
  String propertyValueText(const UIObject& obj, const String& name) const;
  /// True when sheet line n carries a property (not a blank, heading or " None" line).
  bool lineHasProperty(long n) const;

  // ---- the value field (ValueDisplay.cpp)
  void propertiesList_action(Event& e);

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

  InspectorWindow window_;
  FirstPage_PAGE page_;
  /// The window's own objects, bound when the page opens.
  UIObject propertiesList_, propertiesField_, displayProperty_, currentObject_;
  UIObject designGraphic_, RunGraphic_, formGraphic_, reportGraphic_, libraryGraphic_;
  /// The subject whose unknown class has been announced; the box is shown once per subject.
  String unknownClassShown_;
};

/// Access code of a sheet line from a class table's access letter: "B" "RW", "W" "R", else "?".
String accessCode(const String& letter);
/// The text a failed property read shows, by the host's error code.
String readErrorText(int code);
/// One property line: a space, the name padded to RWColumn, the access code, and the value
/// from column 28.
String sheetLine(const String& name, const String& code, const String& value);

}  // namespace deskside::inspector
