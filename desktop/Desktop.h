// The embedded desktop: the host the tools run in, and the developer's side of it.
//
// It implements the Host interface (what tools may ask) and offers the developer's gestures
// (open forms, add objects, click, type, wait...) that scenarios, the terminal and the web
// desktop drive. Everything runs on one thread.
//
// The desktop holds its parts and forwards the host's operations to them: the windows
// (desktop/windows/WindowList.h), the events, posted actions, timers and the clock
// (desktop/events/Dispatcher.h), the tables (desktop/data/DataStore.h), the clipboard
// (desktop/platform/) and the classes (desktop/model/). Where each host operation and each
// gesture is written: docs/architecture.md.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/DesktopError.h"
#include "desktop/dialogs/User.h"
#include "desktop/events/Dispatcher.h"
#include "desktop/model/ErrorStack.h"
#include "desktop/model/FaultTexts.h"
#include "desktop/model/History.h"
#include "desktop/model/Model.h"
#include "desktop/model/Properties.h"
#include "desktop/windows/WindowList.h"
#include "frame/Host.h"
#include "frame/Tool.h"

namespace deskside {

class DataStore;
class ClipboardPlatform;
class ClipboardBackend;

/// One box, question, popup, error stack or outside form shown to the developer.
struct DialogRecord {
  std::string kind;  ///< info, stop, question, error, form, font, popup
  std::string title;
  std::string text;
  std::vector<std::string> entries;  ///< popup entries
  bool checked = false;
  /// An "error" box the host showed for a HostError that no handler trapped (it escaped the
  /// handler), as against the error stack a tool showed with errorShow.
  bool escaped = false;
  /// The texts handed to an outside form (its getParms) or the six the font dialog starts from.
  std::vector<std::string> fields{};
};

struct DesktopOptions {
  std::string version = "5.0";  ///< host version: "4.5" or "5.0"
  bool realClock = false;
  std::filesystem::path propDir;  ///< directory of alias PROP
  std::filesystem::path workDir;  ///< directory of alias WORK
  std::map<std::string, std::string> config;  ///< suite settings (toolsPassword, ...)
  /// Threads the save of a big form may use, the desktop's own among them; 0 for as many as
  /// help, up to the machine's cores. A small form is written on the desktop's thread alone.
  unsigned threads = 0;
};

class Desktop : public Host {
 public:
  explicit Desktop(DesktopOptions opts);
  ~Desktop() override;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // ===== the developer's side =====
  /// Opens a window of a kind that a developer opens: "form", "report", "library", "window",
  /// "dialogform", "toplevel". A "window" with a class holds a form object of that class.
  /// Throws DesktopError for another kind or no such class, leaving nothing open.
  WinId openDocument(const std::string& kind, const std::string& title, const std::string& mode = "",
                     const std::string& cls = "");
  WinId openDocument(WindowKind kind, const std::string& title, const std::string& mode = "",
                     const std::string& cls = "");
  /// Adds an object; returns its id. props are PROP=VALUE texts set after creation.
  ObjId addObject(const std::string& title, const std::string& cls, const std::string& name,
                  const std::string& inObj, const std::vector<std::pair<std::string, std::string>>& props);
  void setProp(const std::string& title, const std::string& obj, const std::string& prop,
               const std::string& value);
  void deleteObject(const std::string& title, const std::string& obj);
  void select(const std::string& title, const std::vector<std::string>& objs);
  /// Selects every object below the pages, in the order of enumObjectNames.
  void selectAll(const std::string& title);
  void arrive(const std::string& title, const std::string& obj);
  void setMode(const std::string& title, const std::string& mode);
  void dataModel(const std::string& title, const std::vector<std::string>& tables);
  void drawing(const std::string& title, bool on);
  void front(const std::string& title);
  void close(const std::string& title);
  void move(const std::string& title, long x, long y, long w, long h);
  void minimize(bool on);
  void wait(long ms);
  /// A wait ends early, where it has got to, once stop says so (the program was interrupted).
  void stopWaitingWhen(std::function<bool()> stop) { events_.stopWaiting = std::move(stop); }
  void refuse(const std::string& title, const std::string& obj, const std::string& prop, bool refuse);
  /// Opens a tool window (already built); its start-up runs at once. Returns the window.
  WinId openTool(const std::string& deliverable, std::unique_ptr<Tool> tool);
  /// The tool behind an open tool window, by deliverable; nullptr when none is open. For
  /// read-only checks of a tool's state from outside (the soak); gestures go through the
  /// desktop as for any window.
  const Tool* openedTool(const std::string& deliverable) const {
    auto it = tools_.find(deliverable);
    return it == tools_.end() ? nullptr : it->second.get();
  }

  // gestures on any window (tool windows mostly)
  void click(const std::string& title, const std::string& obj, long line, bool ctrl, bool shift);
  void doubleClick(const std::string& title, const std::string& obj, long line);
  void rightClick(const std::string& title, const std::string& obj, bool ctrl, bool shift);
  /// A host move action on an object, as the keyboard makes it; the same as action.
  void key(const std::string& title, const std::string& obj, const std::string& name) { action(title, obj, name); }
  void type(const std::string& title, const std::string& obj, const std::string& text);
  void focus(const std::string& title, const std::string& obj);
  void choose(const std::string& title, const std::string& obj, const std::string& value);
  void press(const std::string& title, const std::string& obj);
  void hover(const std::string& title, const std::string& obj);
  void menu(const std::string& title, int n);
  /// A host action on an object (MoveDown, dataEndEdit...): its handlers, then the host's
  /// handling of it. Throws DesktopError for a name that is no host action.
  void action(const std::string& title, const std::string& obj, const std::string& name);

  // ===== what the developer sees =====
  Window& window(const std::string& titleOrDeliverable);
  Window* findWindow(const std::string& titleOrDeliverable);
  Window& window(WinId id);
  /// An object of a window by name, full name, button label or "@K".
  Object& object(Window& w, const std::string& ref);
  std::string displayedText(Window& w, Object& o);
  std::vector<std::string> documentWindowTitles();
  /// Every window's id, front-most first (titles may repeat; ids do not).
  const std::vector<WinId>& windowOrder() const { return windows_.order(); }
  std::vector<DialogRecord>& dialogs() { return dialogs_; }
  const std::vector<std::string>& statusMessages() const { return status_; }
  long displayUpdates() const { return displayUpdates_; }
  /// Events delivered so far. Every handler of a tool runs inside one, so a view that finds
  /// this unchanged (and made no gesture) knows nothing on the desktop has changed.
  long eventsDispatched() const { return events_.dispatched(); }
  void countDisplayUpdate() { ++displayUpdates_; }
  /// Property writes asked for so far (Properties::writes).
  long propertyWrites() const { return props_.writes(); }
  long now() const { return events_.now(); }
  ScriptedUser& user() { return user_; }
  DataStore& data() { return *data_; }
  ClipboardPlatform& clipboard() { return *clipboard_; }
  Model& model() { return model_; }
  const DesktopOptions& options() const { return opts_; }
  /// Text drawing of a window (repl's `show`).
  std::string draw(const std::string& title);
  /// Runs the posted actions that are waiting (the end of a gesture).
  void settle() { events_.settle(); }
  /// The developer's gesture is over: what it changed on each form is one step of its history.
  void endGesture() { history_.seal(windows_); }
  /// Takes back the window's newest step / does the step taken back last again. False when
  /// there is none. Throws DesktopError for a window that keeps no history.
  bool undo(const std::string& title);
  bool redo(const std::string& title);
  /// Whether the form or report has changed since it was last saved or loaded.
  bool modified(const std::string& title) { return window(title).history.modified(); }
  /// Puts back the class default of a property set on the object, as a change like any other;
  /// throws DesktopError when the object has no value of that name set.
  void resetProp(const std::string& title, const std::string& obj, const std::string& prop);
  /// Who hears of every change to a form (the history records them).
  HistoryRecorder& history() { return history_; }

  // ===== the designer (desktop/gestures/Designer.cpp) =====
  /// The classes a developer draws on the window, in the palette's order.
  std::vector<std::string> paletteClasses(const std::string& title);
  /// The developer draws an object at (x, y) with size (w, h), in twips: inside inObj at that
  /// place of it, else inside the container under the point on the first page. The drawing
  /// state holds while it is made; the new object is the selection. Named like addObject.
  ObjId draw(const std::string& title, const std::string& cls, long x, long y, long w, long h,
             const std::string& name, const std::string& inObj);
  /// The design selection to the desktop's object clipboard (cut deletes it too).
  void copy(const std::string& title);
  void cut(const std::string& title);
  /// Deletes the design selection with what it holds.
  void deleteSelection(const std::string& title);
  /// The objects on the object clipboard onto the form, inside inObj (default the first page),
  /// with new names from the form's counter, a little offset; they become the selection.
  /// Throws DesktopError when the clipboard holds no objects.
  void paste(const std::string& title, const std::string& inObj);
  /// A copy of the selection beside it, in the same containers; the clipboard stays as it is.
  void duplicate(const std::string& title);
  /// Lines the selection up with its first object: left, right, top, bottom, hcenter,
  /// vcenter, or gives them its width or height.
  void align(const std::string& title, const std::string& how);
  /// Moves the selection by (dx, dy) twips.
  void nudge(const std::string& title, long dx, long dy);
  /// Whether the object clipboard holds objects.
  bool objectsOnClipboard() const { return !objectClipboard_.empty(); }
  /// Callback run for every dialog as it is logged (the terminal prints them).
  std::function<void(const DialogRecord&)> onDialog;
  /// Makes the next dmAddTable fail.
  void faultDmAddTable() { faultDmAdd_ = true; }

  // ===== Host =====
  void pushError(int code, const ErrorText& text) override;
  void errorShow() override;
  bool errorPop() override;
  int errorCode() override;
  void errorClear() override;
  void errorTrapOnWarnings(bool on) override { trapWarnings_ = on; }
  bool trappingWarnings() override { return trapWarnings_; }
  std::vector<std::string> desktopWindowNames() override;
  std::vector<std::string> formNames() override;
  std::vector<std::string> windowNames() override;
  bool isMinimized() override { return minimized_; }
  WinId ownWindow() override { return events_.currentWindow(); }
  WinId attachWindow(const std::string& title) override;
  bool windowAlive(WinId w) override;
  std::string windowTitle(WinId w) override;
  void setWindowTitle(WinId w, const std::string& t) override;
  std::string windowClass(WinId w) override;
  void showWindow(WinId w, bool show) override;
  bool windowVisible(WinId w) override;
  WindowPlace windowPosition(WinId w) override;
  void setWindowPosition(WinId w, const WindowPlace& p) override;
  std::vector<ObjId> selectedObjects(WinId w) override;
  std::vector<std::string> objectNames(WinId w) override;
  ObjId objectByName(WinId w, const std::string& name) override;
  ObjId formObject(WinId w) override;
  ObjId activeObject(WinId w) override;
  std::uint16_t windowHandle(WinId w) override;
  void windowAction(WinId w, int action) override;
  bool dmHasTable(WinId w, const std::string& table) override;
  void dmAddTable(WinId w, const std::string& table) override;
  WinId openForm(const std::string& name) override;
  std::string waitForm(WinId w) override;
  void closeWindow(WinId w) override;
  void callFormMethod(WinId w, const std::string& method, std::vector<std::string>& parms) override;
  bool objectAlive(WinId w, ObjId o) override;
  Value getProperty(WinId w, ObjId o, const std::string& name) override;
  std::string getPropertyAsString(WinId w, ObjId o, const std::string& name) override;
  void setProperty(WinId w, ObjId o, const std::string& name, const std::string& text) override;
  void setPropertyValue(WinId w, ObjId o, const std::string& name, const Value& v) override;
  void setListSelection(WinId w, ObjId o, long i) override;
  void setListValue(WinId w, ObjId o, std::string_view text) override;
  std::optional<std::string> getPropertyAsStringReported(WinId w, ObjId o, const std::string& name) override;
  bool setPropertyReported(WinId w, ObjId o, const std::string& name, const std::string& text) override;
  bool setPropertyValueReported(WinId w, ObjId o, const std::string& name, const Value& v) override;
  Value getProperty(WinId w, ObjId o, const PropertyName& name) override;
  std::string getPropertyAsString(WinId w, ObjId o, const PropertyName& name) override;
  void setProperty(WinId w, ObjId o, const PropertyName& name, const std::string& text) override;
  void setPropertyValue(WinId w, ObjId o, const PropertyName& name, const Value& v) override;
  std::optional<std::string> getPropertyAsStringReported(WinId w, ObjId o, const PropertyName& name) override;
  bool setPropertyReported(WinId w, ObjId o, const PropertyName& name, const std::string& text) override;
  bool setPropertyValueReported(WinId w, ObjId o, const PropertyName& name, const Value& v) override;
  ObjId containerOf(WinId w, ObjId o) override;
  ObjId firstChild(WinId w, ObjId o) override;
  void postAction(WinId w, ObjId o, int action) override;
  bool moveTo(WinId w, ObjId o) override;
  void objectAction(WinId w, ObjId o, int action) override;
  void setGenFilter(WinId w, ObjId o, const std::vector<std::string>& criteria) override;
  void home(WinId w, ObjId o) override;
  void setTimer(WinId w, ObjId o, long ms) override;
  void killTimer(WinId w, ObjId o) override;
  void message(const std::string& text) override;
  void msgInfo(const std::string& title, const std::string& text) override;
  void msgStop(const std::string& title, const std::string& text) override;
  std::string msgQuestion(const std::string& title, const std::string& text) override;
  std::string popup(const std::vector<std::string>& entries) override;
  void sleep(long ms) override;
  void yield() override;
  void delayScreenUpdates(bool on) override { delayUpdates_ = on; }
  void tracerOff() override {}
  SessionId sessionOpen(const std::string& name) override;
  void sessionAddPassword(SessionId s, const std::string& password) override;
  void sessionClose(SessionId s) override;
  DatabaseId databaseOpen(const std::string& alias, SessionId s) override;
  void databaseClose(DatabaseId d) override;
  CursorId cursorOpen(const std::string& table, DatabaseId db) override;
  void cursorClose(CursorId c) override;
  bool cursorHome(CursorId c) override;
  bool cursorNext(CursorId c) override;
  Value cursorField(CursorId c, int pos) override;
  Value cursorField(CursorId c, const std::string& name) override;
  const std::string& cursorText(CursorId c, std::string_view name) override;
  void cursorSetRange(CursorId c, const std::string& low, const std::string& high) override;
  bool cursorLocate(CursorId c, const std::string& field, const std::string& value) override;
  long cursorRecords(CursorId c) override;
  std::vector<std::string> cursorFieldNames(CursorId c) override;
  void cursorBatch(CursorId c, bool on) override;
  bool isFile(const std::string& name) override;
  std::vector<std::string> aliasNames() override;
  std::vector<std::string> fileList(const std::string& pattern) override;
  void writeRTLConstants(const std::string& table) override;
  void writeRTLClassNames(const std::string& table) override;
  LibraryId libraryOpen(const std::string& name) override;
  std::string libraryCall(LibraryId l, const std::string& method, std::vector<std::string>& args) override;
  void libraryClose(LibraryId l) override;
  Platform& platform() override;
  std::string configSetting(const std::string& key) override;

  // ===== inside the desktop =====
  /// Delivers an event the host's way: the form's handler pre-filtered, then the object's,
  /// then the default handling unless disabled. Returns the event for its error code.
  Event dispatch(Window& w, ObjId target, EventKind kind, const std::function<void(Event&)>& setup = {},
                 std::function<void(Event&)> defaultAction = {}) {
    return events_.dispatch(w, target, kind, setup, std::move(defaultAction));
  }
  void logDialog(DialogRecord r);
  ObjId newObject(Window& w, const std::string& cls, const std::string& name, ObjId parent);
  /// newObject of a class the caller has found already (a form file's loader, once per object).
  ObjId newObject(Window& w, const ClassDef& def, const std::string& name, ObjId parent);
  /// getPropertyAsString and setProperty of a property whose id the caller has already (a form
  /// file's saver and loader, for every property they write or read): the same read and the
  /// same checked write, raising the same errors.
  std::string getPropertyAsString(Window& w, Object& o, PropId id, const std::string& name);
  void setProperty(Window& w, Object& o, PropId id, const std::string& name, const std::string& text);
  /// setProperty of a value the caller has read from its text already (a form file's loader, for
  /// a point or a whole number written as its own text): taken exactly as that text would be.
  void setPropertyValue(Window& w, Object& o, PropId id, const std::string& name, const Value& v);
  /// The same read as getPropertyAsString, but nullopt where that raises, with nothing kept of
  /// the fault. Once the object's class is resolved it changes nothing in the desktop: what a
  /// reader on another thread calls while the desktop waits for it.
  std::optional<std::string> propertyTextQuietly(Window& w, Object& o, PropId id, const std::string& name);
  /// Works out now what reads of the object's properties would work out on first use.
  void resolveClassOf(const Object& o) { props_.resolveClassOf(o); }
  /// Every object of the window but the form object: containers before their contents,
  /// siblings in the order they were added.
  std::vector<ObjId> objectOrder(Window& w);
  /// Calls visit on every object of objectOrder, in that order; visit must not add or remove
  /// objects.
  void forEachObject(Window& w, const std::function<void(Object&)>& visit);
  std::string fullName(Window& w, const Object& o);
  std::optional<long> timerInterval(WinId w, ObjId o) const { return events_.timerInterval(w, o); }
  void setClipboardBackend(std::unique_ptr<ClipboardBackend> b);
  /// The list object behind an object: itself when it is a List, else its List child.
  Object* listOf(Window& w, Object& o);
  /// Removes outside forms marked missing (`remove :PROP:UTILS`).
  std::set<std::string>& removedOutside() { return removedOutside_; }

 private:
  /// The end of the outermost event: a clean slate for the next one.
  void outermostDone();
  /// An error that escaped a handler: the host shows it.
  void escaped(const HostError& e);
  /// A property fault's entry pushed onto the error stack, and the error that raises it.
  HostError pushFault(PropertyFault&& f);
  /// The same entry for an operation that reports by result: no error is made.
  void reportFault(PropertyFault&& f);
  // The host's property operations, by a name's text or by a name a tool keeps
  // (HostProperties.cpp).
  template <class Name>
  Value valueOf(WinId w, ObjId o, const Name& name);
  template <class Name>
  std::string textOf(WinId w, ObjId o, const Name& name);
  template <class Name>
  void writeText(WinId w, ObjId o, const Name& name, const std::string& text);
  template <class Name>
  void writeValue(WinId w, ObjId o, const Name& name, const Value& v);
  template <class Name>
  std::optional<std::string> textReported(WinId w, ObjId o, const Name& name);
  template <class Name>
  bool writeReported(WinId w, ObjId o, const Name& name, const PropertyInput& in);
  /// Frees the windows and tools closed while events ran.
  void releaseClosed();
  void openWindowObjects(Window& w);
  bool departFocused(Window& w);
  /// Hands the value typed into the focused field to it as the developer leaves it:
  /// changeValue, then (unless refused) newValue with reason editValue. False when refused.
  bool handTypedValue(Window& w, Object& field);
  void commitFieldValue(Window& w, Object& o, const std::string& text, bool edit);
  /// The host's handling of a mouse down: the focus moves to what was clicked (a field for its
  /// list), and a click on a list's line highlights it.
  void mouseDownDefault(WinId w, ObjId o, long line);
  void selectLine(Window& w, Object& o, long line);
  /// The host's handling of an action on an object, after its handlers.
  void actionDefault(WinId w, ObjId o, int action);
  void listMove(Window& w, Object& list, int action);
  Object& needObject(WinId w, ObjId o);
  /// Inline, the error made out of line: every host call on an object asks.
  Object& needObject(Window& w, ObjId o) {
    Object* obj = w.find(o);
    if (!obj) objectGone();
    return *obj;
  }
  [[noreturn]] static void objectGone();
  /// objectByName the slow way, object by object, for a name the index does not know.
  std::optional<ObjId> scannedObject(Window& w, const std::string& name);
  Window& needWindow(WinId w) { return windows_.need(w); }
  void buildToolWindow(Window& w, const ToolWindow& tw);
  /// setProperty for the developer: what the host refuses throws DesktopError, with the error
  /// stack left clear.
  void setAsDeveloper(WinId w, ObjId o, const std::string& prop, const std::string& value);
  /// Closes a window: a tool window's close events first, then it is gone with its timers,
  /// posted actions and tool.
  void closeWindowNow(Window& w);
  /// Runs the close events of a tool window, objects before the form; false when a handler
  /// closed the window itself, which is then gone.
  bool closeEvents(Window& w);
  /// The records of :PROP:SAVEOPT as KEY=VALUE words, for the options form to show.
  std::string settingsNow();

  DesktopOptions opts_;
  Model model_;
  HistoryRecorder history_;
  Properties props_;
  ScriptedUser user_;
  std::unique_ptr<DataStore> data_;
  std::unique_ptr<ClipboardPlatform> clipboard_;
  WindowList windows_;
  Dispatcher events_;
  std::vector<DialogRecord> dialogs_;
  std::vector<std::string> status_;
  ErrorStack errors_;
  FaultTexts faultTexts_;
  std::map<std::string, std::unique_ptr<Tool>> tools_;  ///< by deliverable
  std::vector<std::unique_ptr<Tool>> closedTools_;
  std::set<std::string> removedOutside_;
  long displayUpdates_ = 0;
  bool minimized_ = false;
  bool trapWarnings_ = false;
  bool delayUpdates_ = false;
  bool faultDmAdd_ = false;
  std::map<LibraryId, std::string> libraries_;
  /// An object copied or cut, as it was, with where it stood on its page: pasted onto a page,
  /// it lands beside that place, whatever container it was copied out of.
  struct CopiedObject {
    std::shared_ptr<const history::Subtree> tree;
    Point onPage;
  };
  /// The objects copied or cut last, for paste.
  std::vector<CopiedObject> objectClipboard_;
  /// Deletes an object with its contents, as a change told to the history.
  void deleteNow(Window& w, Object& o);
  /// Makes a copy of the objects inside parent, offset by (dx, dy); returns the new top object.
  ObjId pasteTree(Window& w, const history::Subtree& t, ObjId parent, long dx, long dy);
  /// The design selection without the objects inside another selected one; throws
  /// DesktopError when the window is no form or report in design.
  std::vector<ObjId> designSelection(Window& w);
  LibraryId nextLib_ = 1;
  Host* previousHost_ = nullptr;
};

}  // namespace deskside
