// Form: a handle to a host window (form, report, library, dialog form, outside form).
#pragma once
#include <string>
#include <vector>

#include "frame/HostArray.h"
#include "frame/Ids.h"
#include "frame/UIObject.h"

namespace deskside {

class Form {
 public:
  Form() = default;
  explicit Form(WinId w) : win_(w) {}

  /// Binds the tool's own window.
  bool attach();
  /// Binds the window with this title. Result-reporting: false (handle left unattached) and an
  /// error entry when no window has the title, when it is no form, report or library, or
  /// while the developer is drawing a new object on it; raises under errorTrapOnWarnings(Yes).
  bool attach(const std::string& title);
  void unAssign() { win_ = 0; }
  bool isAssigned() const { return win_ != 0; }

  /// Raises when the handle is unattached or the window has gone.
  std::string title() const;
  std::string getTitle() const { return title(); }
  void setTitle(const std::string& t) const;
  /// "Form", "FormData", "Report", "ReportPrint", "ReportData", "Library" or "Script".
  std::string className() const;
  void show() const;
  void hide() const;
  bool isVisible() const;
  void getPosition(long& x, long& y, long& w, long& h) const;
  void setPosition(long x, long y, long w, long h) const;
  /// Fills the selection in the host's order; returns its size.
  long getSelectedObjects(Array<UIObject>& out) const;
  /// Full names of every object but the form object, containers before their contents.
  void enumObjectNames(Array<String>& out) const;
  /// `Form.(name)`: an object by full name or own name. Raises when there is none.
  UIObject operator()(const std::string& name) const;
  UIObject formObject() const;
  /// The object that is active (holds the focus) on a running form.
  UIObject active() const;
  std::uint16_t windowHandle() const;
  void action(int action) const;
  bool dmHasTable(const std::string& table) const;
  /// Result-reporting: false and an error entry on failure.
  bool dmAddTable(const std::string& table) const;

  /// Opens a form by name into this handle. Result-reporting.
  bool open(const std::string& name);
  /// Waits for the form to close or set its result; the result text.
  std::string wait() const;
  void close();
  /// Calls a custom method of the form, parameters passed by reference.
  void callMethod(const std::string& method, std::vector<std::string>& parms) const;

  WinId id() const { return win_; }
  bool operator==(const Form&) const = default;

 private:
  void check() const;
  WinId win_ = 0;
};

/// The host application.
class Application {
 public:
  bool isMinimized() const;
};

}  // namespace deskside
