// What the five tool windows share at form level: start-up, the action filter, closing, the
// timer discipline and the polling frame. The inspector's own form-level state (its session,
// settings table and library) is the inspector's (inspector/InspectorFrame.h).
#pragma once
#include <functional>
#include <string>

#include "frame/Form.h"
#include "frame/HostArray.h"
#include "frame/Interaction.h"
#include "frame/Tool.h"

namespace deskside {

/// How one tool's frame differs from the others'.
struct FrameConfig {
  std::string startupMessage;
  std::function<void()> beforeOpen;   ///< extra step before the host's built-in open
  std::function<void()> beforeTimer;  ///< extra step before the timer starts
  bool actionFilter = false;     ///< the filter of action events (Bindlet; the inspector adds to it)
  bool closeStopsTimer = false;  ///< pre-filtered close events stop the timer
};

/// Every tool window's page. Each tool keeps the page's state in a struct of the page's name,
/// FirstPage_PAGE, in the tool's own namespace beside the tool's class: one name in every tool,
/// and no clash between two tools linked into one program.
inline constexpr const char* firstPageName = "FirstPage#PAGE";

class ToolFrame : public Tool {
 public:
  /// Registers the form-level handlers of the config on the window.
  void installFrame(ToolWindow& w, FrameConfig cfg);

  /// `firstPage#PAGE.killTimer()` and `firstPage#PAGE.setTimer(timer$FORM$SI)`.
  void killTimer() const;
  void startTimer() const;
  UIObject firstPage() const;

  /// Step 1 of every tick: when the host is minimized, hides the window (if shown) and returns
  /// true: the tick ends.
  bool minimizedHide();
  void showIfHidden() const;
  void hideIfShown() const;

  /// The polling pattern with the form-list fallback that Bindlet, Shrinkle and Posimark
  /// share. Fills both title arrays, attaches f to the front desktop window and runs display;
  /// on any failure (or with no desktop window) takes the first open form that is not the
  /// tool itself (grabThatForm) and runs display for it, or hides the window. display shows
  /// the window itself, at the point its tool wants.
  void pollSubject(Form& f, Array<String>& deskTopWindowNames, Array<String>& deskTopFormNames,
                   const std::string& ownTitle, const std::function<void()>& display);
  /// `FormNamesAttach`.
  void formNamesAttach(Form& f, const Array<String>& deskTopFormNames, const std::string& ownTitle,
                       const std::function<void()>& display);
  /// `grabThatForm(n)`.
  void grabThatForm(Form& f, const Array<String>& deskTopFormNames, long n,
                    const std::function<void()>& display);

  // Form-level state.
  Form thisForm;
  Application thisApp;
  SmallInt timer_FORM_SI = 500;

 protected:
  /// The window's own part of the host's open: attached to itself, its timer stopped and kept
  /// hidden while the host opens its objects (the config's beforeOpen just before), then in
  /// the persistent field view.
  void openWindow(Event& e);
  /// The start-up message, left on the status line for a second.
  static void announce(const std::string& startupMessage);
  /// The action filter's common part, on pre-filtered actions: leaving edit mode is refused
  /// with a message, and records are neither inserted nor deleted.
  void filterAction(Event& e);

 private:
  void toolOpen(Event& e);
  FrameConfig cfg_;
};

}  // namespace deskside
