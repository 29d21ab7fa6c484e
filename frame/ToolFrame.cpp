#include "frame/ToolFrame.h"

#include <cmath>

#include "frame/Actions.h"
#include "frame/Host.h"
#include "frame/HostError.h"
#include "frame/Text.h"

namespace deskside {

std::string toolsPassword() { return host().configSetting("toolsPassword"); }

void ToolFrame::installFrame(ToolWindow& w, FrameConfig cfg) {
  cfg_ = std::move(cfg);
  w.on("", EventKind::open, [this](Event& e) {
    if (cfg_.inspector) inspectorOpen(e);
    else toolOpen(e);
  });
  if (cfg_.actionFilter) w.on("", EventKind::action, [this](Event& e) { filterAction(e); });
  if (cfg_.inspector || cfg_.closeStopsTimer) {
    w.on("", EventKind::close, [this](Event& e) {
      if (e.isPreFilter()) {
        // The first object to close stops the timer; later ones find it stopped.
        killTimer();
        return;
      }
      if (cfg_.inspector) {
        myDB.close();
        ses.close();
      }
    });
  }
}

UIObject ToolFrame::firstPage() const { return thisForm(firstPageName); }

void ToolFrame::killTimer() const { firstPage().killTimer(); }

void ToolFrame::startTimer() const { firstPage().setTimer(timer_FORM_SI); }

void ToolFrame::inspectorOpen(Event& e) {
  tracerOff();
  if (e.isPreFilter()) return;
  if (!ses.open("QkvgpyUdobhzdi")) errorShow();
  if (!myDB.open(":PROP:", ses)) errorShow();
  // The password is added before any table is opened; it comes from the configuration and
  // is never shown.
  std::string pw = toolsPassword();
  if (!pw.empty() && ses.isAssigned() && !ses.addPassword(pw)) errorShow();
  loadControlPanelParams();
  thisForm.attach();
  killTimer();
  thisForm.hide();
  e.doDefault();
  thisForm.action(act::editEnterPersistFieldView);
  if (!utilsLib.open(":PROP:UTILS")) errorShow();
  message(cfg_.startupMessage);
  sleep(1000);
  startTimer();
  if (!cfg_.focusAfterStart.empty()) {
    try {
      thisForm(cfg_.focusAfterStart).moveTo();
    } catch (const HostError&) {
    }
  }
}

void ToolFrame::toolOpen(Event& e) {
  if (e.isPreFilter()) return;
  delayScreenUpdates(Yes);
  timer_FORM_SI = 500;
  thisForm.attach();
  killTimer();
  thisForm.hide();
  if (cfg_.beforeOpen) cfg_.beforeOpen();
  e.doDefault();
  thisForm.action(act::editEnterPersistFieldView);
  message(cfg_.startupMessage);
  sleep(1000);
  if (cfg_.beforeTimer) cfg_.beforeTimer();
  startTimer();
}

void ToolFrame::filterAction(Event& e) {
  if (!e.isPreFilter()) return;
  if (cfg_.inspector && utilsLib.isAssigned()) {
    std::vector<std::string> info{e.targetName(), actionName(e.id())};
    try {
      utilsLib.call("fieldAppearance", info);
    } catch (const HostError&) {
      errorShow();
    }
  }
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

namespace {

// A polling interval is a whole number of milliseconds that a 16-bit signed integer holds; a
// zero or negative one would make the timer spin or never fire.
bool pollingInterval(const std::string& text, SmallInt& out) {
  double d;
  if (!toNumber(text, d) || d != std::floor(d) || d < 1 || d > 32767) return false;
  out = static_cast<SmallInt>(d);
  return true;
}

}  // namespace

void ToolFrame::loadControlPanelParams() {
  TCursor tcCP_FORM;
  if (!tcCP_FORM.open("SAVEOPT", myDB)) {
    errorShow();
    return;
  }
  try {
    tcCP_FORM.scan([&] {
      const std::string key = tcCP_FORM.text(1);
      const std::string value = tcCP_FORM.text(2);
      if (key == "PollingFrequency") {
        SmallInt ms;
        if (pollingInterval(value, ms)) {
          timer_FORM_SI = ms;
          pollingFrequencySet = true;
        }
      } else if (key == "DisplayConstants") {
        displayConstantName_FORM_LOGICAL = value == "Name";
      } else if (key == "ObjectPolled") {
        testSelect_FORM_LOGICAL = value == "Selected";
      } else if (key == "ArrivedList") {
        arrivedClass_FORM_STRING = value;
      } else if (key == "Colors") {
        RGB_FORM_STRING = value;
      } else if (key == "PositionStatus") {
        positionStatus_FORM_STRING = value;
      } else if (key == "LearningMode") {
        learningMode_FORM_STRING = value;
      }
    });
  } catch (const HostError&) {
    errorShow();
  }
  tcCP_FORM.close();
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
  bool failed = false;
  try {
    f.attach(deskTopWindowNames[1]);
    display();
  } catch (const HostError&) {
    failed = true;
  }
  if (failed) formNamesAttach(f, deskTopFormNames, ownTitle, display);
  errorTrapOnWarnings(No);
}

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
