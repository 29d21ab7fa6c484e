/*
 * Runs the form-level life of a tool window: handlers registered on the window route its open,
 * action and close events here. An open goes through openWindow, the start-up message and the
 * config's steps before the page's timer starts. For a tick, pollSubject tries the first desktop
 * window, then falls back through formNamesAttach and grabThatForm, which hide the tool when no
 * subject can be shown.
 */
#include "frame/ToolFrame.h"

#include "frame/Actions.h"
#include "frame/Host.h"
#include "frame/HostError.h"

namespace deskside {

// The handlers capture this, so the frame must outlive every event the window delivers.
void ToolFrame::installFrame(ToolWindow& w, FrameConfig cfg) {
  cfg_ = std::move(cfg);
  w.on("", EventKind::open, [this](Event& e) { toolOpen(e); });
  if (cfg_.actionFilter) w.on("", EventKind::action, [this](Event& e) { filterAction(e); });
  if (cfg_.closeStopsTimer) {
    w.on("", EventKind::close, [this](Event& e) {
      // The first object to close stops the timer; later ones find it stopped.
      if (e.isPreFilter()) killTimer();
    });
  }
}

// Looked up through thisForm at each call, so thisForm must be attached before the timer is
// touched.
UIObject ToolFrame::firstPage() const { return thisForm(firstPageName); }

void ToolFrame::killTimer() const { firstPage().killTimer(); }

void ToolFrame::startTimer() const { firstPage().setTimer(timer_FORM_SI); }

// Pre-filtered opens belong to the window's objects; without the return the start-up would run
// again for each of them.
void ToolFrame::toolOpen(Event& e) {
  if (e.isPreFilter()) return;
  delayScreenUpdates(Yes);
  timer_FORM_SI = 500;
  openWindow(e);
  announce(cfg_.startupMessage);
  if (cfg_.beforeTimer) cfg_.beforeTimer();
  startTimer();
}

// Attaching comes first because killTimer finds the page through thisForm.
void ToolFrame::openWindow(Event& e) {
  thisForm.attach();
  killTimer();
  thisForm.hide();
  if (cfg_.beforeOpen) cfg_.beforeOpen();
  e.doDefault();
  thisForm.action(act::editEnterPersistFieldView);
}

void ToolFrame::announce(const std::string& startupMessage) {
  message(startupMessage);
  sleep(1000);
}

void ToolFrame::filterAction(Event& e) {
  if (!e.isPreFilter()) return;
  if (e.id() == act::dataEndEdit) {
    message("Form must be in edit mode");
    sleep(1000);
    try {
      thisForm.active().edit();
    } catch (const HostError&) {
      errorShow();
    }
  } else if (e.id() == act::dataInsertRecord || e.id() == act::dataDeleteRecord) {
    e.disableDefault();
  }
}

bool ToolFrame::minimizedHide() {
  if (!thisApp.isMinimized()) return false;
  hideIfShown();
  return true;
}

void ToolFrame::showIfHidden() const {
  if (!thisForm.isVisible()) thisForm.show();
}

void ToolFrame::hideIfShown() const {
  if (thisForm.isVisible()) thisForm.hide();
}

void ToolFrame::pollSubject(Form& f, Array<String>& deskTopWindowNames,
                            Array<String>& deskTopFormNames, const std::string& ownTitle,
                            const std::function<void()>& display) {
  enumDesktopWindowNames(deskTopWindowNames);
  enumFormNames(deskTopFormNames);
  if (deskTopWindowNames.size() == 0) {
    formNamesAttach(f, deskTopFormNames, ownTitle, display);
    return;
  }
  errorTrapOnWarnings(Yes);
  // The fallback waits until the handler is left, and so runs outside the catch.
  bool failed = false;
  try {
    f.attach(deskTopWindowNames[1]);
    display();
  } catch (const HostError&) {
    failed = true;
  }
  if (failed) formNamesAttach(f, deskTopFormNames, ownTitle, display);
  // Needed although grabThatForm also ends with No: a successful display, or a fallback that only
  // hides, never gets there.
  errorTrapOnWarnings(No);
}

// Names count from 1. With the tool's own title first and "Orders" second, entry 2 is taken; with
// "Orders" first, entry 1; with the own title alone, the window hides.
void ToolFrame::formNamesAttach(Form& f, const Array<String>& deskTopFormNames,
                                const std::string& ownTitle, const std::function<void()>& display) {
  if (deskTopFormNames.size() == 0) {
    hideIfShown();
  } else if (deskTopFormNames[1] == ownTitle) {
    if (deskTopFormNames.size() >= 2) grabThatForm(f, deskTopFormNames, 2, display);
    else hideIfShown();
  } else {
    grabThatForm(f, deskTopFormNames, 1, display);
  }
}

// The caller makes sure that n is within the array. A failing display hides the window just as a
// failing attach does.
void ToolFrame::grabThatForm(Form& f, const Array<String>& deskTopFormNames, long n,
                             const std::function<void()>& display) {
  errorTrapOnWarnings(Yes);
  try {
    f.attach(deskTopFormNames[n]);
    display();
  } catch (const HostError&) {
    hideIfShown();
  }
  errorTrapOnWarnings(No);
}

}  // namespace deskside
