#include "inspector/InspectorFrame.h"

#include <cmath>

#include "frame/Actions.h"
#include "frame/Host.h"
#include "frame/HostError.h"
#include "frame/Reported.h"
#include "frame/Text.h"

namespace deskside::inspector {

void InspectorFrame::installInspectorFrame(ToolWindow& w, std::string startupMessage) {
  startupMessage_ = std::move(startupMessage);
  w.on("", EventKind::open, [this](Event& e) { open(e); });
  w.on("", EventKind::action, [this](Event& e) { filterInspectorAction(e); });
  w.on("", EventKind::close, [this](Event& e) { close(e); });
}

void InspectorFrame::open(Event& e) {
  tracerOff();
  if (e.isPreFilter()) return;
  openSettings();
  openWindow(e);
  if (!utilsLib.open(":PROP:UTILS")) errorShow();
  announce(startupMessage_);
  startTimer();
  trappedLeftOnStack([&] { thisForm("propertiesField#FIELD").moveTo(); });
}

void InspectorFrame::openSettings() {
  if (!ses.open("QkvgpyUdobhzdi")) errorShow();
  if (!myDB.open(":PROP:", ses)) errorShow();
  // The password is added before any table is opened; it comes from the suite's configuration
  // and is never shown.
  const std::string pw = host().configSetting("toolsPassword");
  if (!pw.empty() && ses.isAssigned() && !ses.addPassword(pw)) errorShow();
  loadControlPanelParams();
}

void InspectorFrame::filterInspectorAction(Event& e) {
  if (!e.isPreFilter()) return;
  if (utilsLib.isAssigned()) {
    std::vector<std::string> info{e.targetName(), actionName(e.id())};
    try {
      utilsLib.call("fieldAppearance", info);
    } catch (const HostError&) {
      errorShow();
    }
  }
  filterAction(e);
}

void InspectorFrame::close(Event& e) {
  if (e.isPreFilter()) {
    // The first object to close stops the timer; later ones find it stopped.
    killTimer();
    return;
  }
  myDB.close();
  ses.close();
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

void InspectorFrame::loadControlPanelParams() {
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

}  // namespace deskside::inspector
