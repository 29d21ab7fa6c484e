// The host interface: every operation a tool can ask of the host, by handle id.
//
// Tools do not call this directly; they use the handle types (Form, UIObject, TCursor, ...) and
// the free functions of Interaction.h, which forward here. The embedded desktop implements it;
// nothing in a tool knows which host it runs in.
//
// Convention: every method that fails pushes an entry onto the host's error stack and throws
// HostError. The handle types turn that into a false result for the operations the host
// reports by result, and let it through for the raising ones.
#pragma once
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Event.h"
#include "frame/HostError.h"
#include "frame/Ids.h"
#include "frame/PropertyName.h"
#include "frame/Value.h"

namespace deskside {

class Platform;

struct WindowPlace {
  long x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowPlace&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;

  // --- the error stack
  virtual void pushError(int code, const ErrorText& text) = 0;
  virtual void errorShow() = 0;
  virtual bool errorPop() = 0;
  virtual int errorCode() = 0;
  virtual void errorClear() = 0;
  virtual void errorTrapOnWarnings(bool on) = 0;
  virtual bool trappingWarnings() = 0;

  // --- the desktop
  virtual std::vector<std::string> desktopWindowNames() = 0;
  virtual std::vector<std::string> formNames() = 0;
  virtual std::vector<std::string> windowNames() = 0;
  virtual bool isMinimized() = 0;

  // --- windows (form handles)
  /// The window whose handler is running: what Form.attach() without a title binds.
  virtual WinId ownWindow() = 0;
  /// Throws when no window has the title, when it is no form, report or library, or while
  /// the developer is drawing a new object on it.
  virtual WinId attachWindow(const std::string& title) = 0;
  virtual bool windowAlive(WinId w) = 0;
  virtual std::string windowTitle(WinId w) = 0;
  virtual void setWindowTitle(WinId w, const std::string& t) = 0;
  virtual std::string windowClass(WinId w) = 0;
  virtual void showWindow(WinId w, bool show) = 0;
  virtual bool windowVisible(WinId w) = 0;
  virtual WindowPlace windowPosition(WinId w) = 0;
  virtual void setWindowPosition(WinId w, const WindowPlace& p) = 0;
  virtual std::vector<ObjId> selectedObjects(WinId w) = 0;
  virtual std::vector<std::string> objectNames(WinId w) = 0;
  /// An object by full name, or by its own name anywhere on the form.
  virtual ObjId objectByName(WinId w, const std::string& name) = 0;
  virtual ObjId formObject(WinId w) = 0;
  virtual ObjId activeObject(WinId w) = 0;
  virtual std::uint16_t windowHandle(WinId w) = 0;
  /// A host action addressed to the window (editEnterPersistFieldView, dataBeginEdit, ...).
  virtual void windowAction(WinId w, int action) = 0;
  virtual bool dmHasTable(WinId w, const std::string& table) = 0;
  virtual void dmAddTable(WinId w, const std::string& table) = 0;
  /// Opens a form by name (an outside form behind :PROP:, or a form file).
  virtual WinId openForm(const std::string& name) = 0;
  /// Waits until the form is closed by the developer or sets its result; gives the result.
  virtual std::string waitForm(WinId w) = 0;
  virtual void closeWindow(WinId w) = 0;
  /// A custom method of a form (getParms, returnParms), texts passed by reference.
  virtual void callFormMethod(WinId w, const std::string& method,
                              std::vector<std::string>& parms) = 0;

  // --- objects
  virtual bool objectAlive(WinId w, ObjId o) = 0;
  virtual Value getProperty(WinId w, ObjId o, const std::string& name) = 0;
  virtual std::string getPropertyAsString(WinId w, ObjId o, const std::string& name) = 0;
  virtual void setProperty(WinId w, ObjId o, const std::string& name, const std::string& text) = 0;
  virtual void setPropertyValue(WinId w, ObjId o, const std::string& name, const Value& v) = 0;
  /// setPropertyValue of a list's "list.selection" and of its current line's "Value", with
  /// the same effects and faults: a list filled a line at a time makes no name and no Value
  /// for each line, and a line written over takes the text into the buffer it has.
  virtual void setListSelection(WinId w, ObjId o, long i) = 0;
  virtual void setListValue(WinId w, ObjId o, std::string_view text) = 0;
  // The same three reporting by result: a failure pushes its entry onto the error stack and
  // gives nullopt or false, with nothing thrown. (A handle whose window or object has gone
  // still raises.)
  virtual std::optional<std::string> getPropertyAsStringReported(WinId w, ObjId o, const std::string& name) = 0;
  virtual bool setPropertyReported(WinId w, ObjId o, const std::string& name, const std::string& text) = 0;
  virtual bool setPropertyValueReported(WinId w, ObjId o, const std::string& name, const Value& v) = 0;
  // The same operations by a name a tool keeps at the place it names it: what they do, fail
  // with and push is the same as by the name's text; only the lookup of the name is kept.
  virtual Value getProperty(WinId w, ObjId o, const PropertyName& name) = 0;
  virtual std::string getPropertyAsString(WinId w, ObjId o, const PropertyName& name) = 0;
  virtual void setProperty(WinId w, ObjId o, const PropertyName& name, const std::string& text) = 0;
  virtual void setPropertyValue(WinId w, ObjId o, const PropertyName& name, const Value& v) = 0;
  virtual std::optional<std::string> getPropertyAsStringReported(WinId w, ObjId o, const PropertyName& name) = 0;
  virtual bool setPropertyReported(WinId w, ObjId o, const PropertyName& name, const std::string& text) = 0;
  virtual bool setPropertyValueReported(WinId w, ObjId o, const PropertyName& name, const Value& v) = 0;
  virtual ObjId containerOf(WinId w, ObjId o) = 0;
  virtual ObjId firstChild(WinId w, ObjId o) = 0;
  virtual void postAction(WinId w, ObjId o, int action) = 0;
  /// Moves the focus; false when the focused field refused to depart.
  virtual bool moveTo(WinId w, ObjId o) = 0;
  virtual void objectAction(WinId w, ObjId o, int action) = 0;
  virtual void setGenFilter(WinId w, ObjId o, const std::vector<std::string>& criteria) = 0;
  virtual void home(WinId w, ObjId o) = 0;
  virtual void setTimer(WinId w, ObjId o, long ms) = 0;
  virtual void killTimer(WinId w, ObjId o) = 0;

  // --- interaction
  virtual void message(const std::string& text) = 0;
  virtual void msgInfo(const std::string& title, const std::string& text) = 0;
  virtual void msgStop(const std::string& title, const std::string& text) = 0;
  virtual std::string msgQuestion(const std::string& title, const std::string& text) = 0;
  virtual std::string popup(const std::vector<std::string>& entries) = 0;
  virtual void sleep(long ms) = 0;
  virtual void yield() = 0;
  virtual void delayScreenUpdates(bool on) = 0;
  virtual void tracerOff() = 0;

  // --- data
  virtual SessionId sessionOpen(const std::string& name) = 0;
  virtual void sessionAddPassword(SessionId s, const std::string& password) = 0;
  virtual void sessionClose(SessionId s) = 0;
  virtual DatabaseId databaseOpen(const std::string& alias, SessionId s) = 0;
  virtual void databaseClose(DatabaseId d) = 0;
  /// db may be 0: the host's default session.
  virtual CursorId cursorOpen(const std::string& table, DatabaseId db) = 0;
  virtual void cursorClose(CursorId c) = 0;
  /// Moves to the first record of the range; false when there is none.
  virtual bool cursorHome(CursorId c) = 0;
  /// Moves to the next record; false at the end.
  virtual bool cursorNext(CursorId c) = 0;
  virtual Value cursorField(CursorId c, int pos) = 0;
  virtual Value cursorField(CursorId c, const std::string& name) = 0;
  /// The field's text, as valueText of cursorField gives it: the record's own, good until
  /// the cursor moves, starts a walk or closes. Raises as cursorField does.
  virtual const std::string& cursorText(CursorId c, std::string_view name) = 0;
  virtual void cursorSetRange(CursorId c, const std::string& low, const std::string& high) = 0;
  virtual bool cursorLocate(CursorId c, const std::string& field, const std::string& value) = 0;
  virtual long cursorRecords(CursorId c) = 0;
  virtual std::vector<std::string> cursorFieldNames(CursorId c) = 0;
  virtual void cursorBatch(CursorId c, bool on) = 0;
  virtual bool isFile(const std::string& name) = 0;
  virtual std::vector<std::string> aliasNames() = 0;
  virtual std::vector<std::string> fileList(const std::string& pattern) = 0;
  virtual void writeRTLConstants(const std::string& table) = 0;
  virtual void writeRTLClassNames(const std::string& table) = 0;
  virtual LibraryId libraryOpen(const std::string& name) = 0;
  virtual std::string libraryCall(LibraryId l, const std::string& method,
                                  std::vector<std::string>& args) = 0;
  virtual void libraryClose(LibraryId l) = 0;

  // --- the clipboard and memory functions
  virtual Platform& platform() = 0;

  /// A setting of the suite's configuration (configuration file or environment); "" when
  /// unset. Secrets read here are never shown or logged by the host.
  virtual std::string configSetting(const std::string& key) = 0;
};

namespace detail {
/// setHost's; read through host().
extern Host* runningHost;
}  // namespace detail

/// The host the tools run in. One thread, one host at a time. Inline: every host call of
/// every handle asks for it.
inline Host& host() {
  assert(detail::runningHost && "no host is running");
  return *detail::runningHost;
}
/// Makes h the running host; returns the one it replaces.
Host* setHost(Host* h);

}  // namespace deskside
