// What the five tool windows share at form level: start-up, the inspector's session and
// settings table, the action filter, closing, the timer discipline and the polling frame.
#pragma once
#include <functional>
#include <string>

#include "frame/Data.h"
#include "frame/Form.h"
#include "frame/HostArray.h"
#include "frame/Interaction.h"
#include "frame/Tool.h"

namespace deskside {

/// How one tool's frame differs from the others'.
struct FrameConfig {
  bool inspector = false;        ///< session, settings, library, tracer, focus at the end
  std::string startupMessage;
  std::function<void()> beforeOpen;   ///< extra step before the host's built-in open
  std::function<void()> beforeTimer;  ///< extra step before the timer starts
  bool actionFilter = false;     ///< the filter of action events (inspector and Bindlet)
  bool closeStopsTimer = false;  ///< pre-filtered close events stop the timer
  std::string focusAfterStart;   ///< object that takes the focus once the timer runs
};

inline constexpr const char* firstPageName = "FirstPage#PAGE";

class ToolFrame : public Tool {
 public:
  /// Registers the form-level handlers of the config on the window.
  void installFrame(ToolWindow& w, FrameConfig cfg);

  /// Reads :PROP:SAVEOPT into the settings below: fields by position, keys compared exactly,
  /// the last record of a key wins, unknown keys skipped. Any error ends the reading with the
  /// host's error stack; settings already read keep their new values.
  void loadControlPanelParams();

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
  // Inspector only.
  Session ses;
  Database myDB;
  Library utilsLib;
  bool displayConstantName_FORM_LOGICAL = false;
  bool testSelect_FORM_LOGICAL = false;
  String arrivedClass_FORM_STRING;
  String RGB_FORM_STRING;
  String positionStatus_FORM_STRING;
  String learningMode_FORM_STRING;
  bool pollingFrequencySet = false;

 private:
  void inspectorOpen(Event& e);
  void toolOpen(Event& e);
  void filterAction(Event& e);
  FrameConfig cfg_;
};

/// The tools' database password, from the suite's configuration; "" when none is set.
std::string toolsPassword();

}  // namespace deskside
