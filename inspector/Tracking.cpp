// The tracking loop: every tick takes the front document window as the subject, finds the
// object the developer is working on, and hands it to the property sheet.
//
// Everything the tick does to the subject may fail, because the developer changes or closes
// it at any moment: those steps run in one protected block with warnings trapped as errors,
// and a failure decides between holding the display (the subject is still in front), and
// hiding and clearing the inspector (something else is in front now).
#include <algorithm>

#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Reported.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

bool isTitle(const Array<String>& titles, const String& title) {
  return std::find(titles.begin(), titles.end(), title) != titles.end();
}

}  // namespace

void PropertyInspector::timer(Event&) {
  if (minimizedHide()) return;
  enumDesktopWindowNames(page_.deskTopWindowNames_PAGE_ARRAY);
  errorTrapOnWarnings(Yes);
  bool tracked = false;
  try {
    tracked = trackSubject();
  } catch (const HostError&) {
    tracked = false;
  }
  if (!tracked) failurePath();
  errorTrapOnWarnings(No);
}

bool PropertyInspector::trackSubject() {
  const Array<String>& titles = page_.deskTopWindowNames_PAGE_ARRAY;
  Form& f = page_.f_PAGE_FORM;

  // Probe the front window; a window that cannot be attached leaves the probe unattached.
  Form probe;
  probe.unAssign();
  try {
    if (titles.size() >= one_CONST) probe.attach(titles[one_CONST]);
  } catch (const HostError&) {
    probe.unAssign();
    errorClear();
  }

  // The window held since the last tick: reading its title fails when it has closed.
  if (f.isAssigned()) {
    const String title = f.title();
    if (title != propertyTitle_PAGE_CONST) page_.savedFormTitle_PAGE_STRING = title;
  }

  if (!probe.isAssigned()) return false;
  // With the inspector itself in front, the subject stays the window it was.
  if (probe.title() != propertyTitle_PAGE_CONST) f.attach(titles[one_CONST]);

  if (f.title() == propertyTitle_PAGE_CONST) {
    if (!isTitle(titles, page_.savedFormTitle_PAGE_STRING)) {
      hideIfShown();
      ClearPropertyInspector();
    }
    return true;
  }
  validFormCM();
  showIfHidden();
  return true;
}

void PropertyInspector::failurePath() {
  const Array<String>& titles = page_.deskTopWindowNames_PAGE_ARRAY;
  trappedLeftOnStack([&] {
    // The subject still in front only cannot be attached for the moment (the developer is
    // drawing a new object on it): the display stays as it is.
    if (titles.size() >= one_CONST && titles[one_CONST] != page_.savedFormTitle_PAGE_STRING) {
      hideIfShown();
      ClearPropertyInspector();
    }
  });
  errorClear();
}

void PropertyInspector::validFormCM() {
  const String cls = page_.f_PAGE_FORM.className();
  if (cls == "Form") formDesignCM();
  else if (cls == "FormData") formRunCM();
  else if (cls == "Report") reportDesignCM();
  else if (cls == "ReportPrint") ReportPrintCM();
  else if (cls == "ReportData") ReportDataCM();
  else if (cls == "Library") LibraryCM();
  else return unknownClass(cls);
  unknownClassShown_.clear();
}

void PropertyInspector::unknownClass(const String& cls) {
  // Shown once for a subject, not on every tick while it stays in front: a box every polling
  // interval would leave the developer no way to work.
  const String subject = page_.f_PAGE_FORM.title() + "\n" + cls;
  if (unknownClassShown_ == subject) return;
  unknownClassShown_ = subject;
  killTimer();
  msgInfo("Unknown class", cls);
  if (page_.timerActive) startTimer();
}

void PropertyInspector::examineSubject(bool running, bool report) {
  // A subject being designed is inspected by its selection; a running one by the
  // "ObjectPolled" setting.
  if (running && !testSelect_FORM_LOGICAL) followArrivedObject();
  else chooseSelectedCM();
  examinePropertiesCM();
  RunLightColor();
  if (report) reportNotice();
  else formNotice();
}

void PropertyInspector::formDesignCM() { examineSubject(false, false); }
void PropertyInspector::formRunCM() { examineSubject(true, false); }
void PropertyInspector::reportDesignCM() { examineSubject(false, true); }
void PropertyInspector::ReportPrintCM() { examineSubject(true, true); }
void PropertyInspector::ReportDataCM() { examineSubject(true, true); }
void PropertyInspector::LibraryCM() { examineSubject(false, false); }

void PropertyInspector::chooseSelectedCM() {
  const long n = page_.f_PAGE_FORM.getSelectedObjects(page_.uiObjects_PAGE_ARRAY);
  page_.numberSelectedObjectsInForm_PAGE_SI = static_cast<SmallInt>(std::min<long>(n, 32767));
  isTheFormSelected();
}

bool PropertyInspector::isTheFormSelected() {
  if (page_.numberSelectedObjectsInForm_PAGE_SI != 0) return false;
  page_.numberSelectedObjectsInForm_PAGE_SI = 1;
  page_.uiObjects_PAGE_ARRAY.setSize(1);
  page_.uiObjects_PAGE_ARRAY[one_CONST].attach(page_.f_PAGE_FORM);
  return true;
}

void PropertyInspector::followArrivedObject() {
  const Form& f = page_.f_PAGE_FORM;
  Array<String> names;
  f.enumObjectNames(names);
  page_.uiObjects_PAGE_ARRAY.setSize(1);
  page_.numberSelectedObjectsInForm_PAGE_SI = 1;
  UIObject& inspected = page_.uiObjects_PAGE_ARRAY[one_CONST];
  if (names.size() == 0) {
    inspected.attach(f);
    return;
  }
  // Containers come before their contents, so from the end the innermost arrived object is
  // met first. When none matches, the walk ends on the object of the first name.
  for (long i = names.size(); i >= 1; --i) {
    inspected.attach(f, names[i]);
    bool match = false;
    try {
      // The class first: not every class has an Arrived property to read.
      if (inspected.className() == arrivedClass_FORM_STRING) {
        const Value arrived = inspected.getProperty("Arrived");
        match = std::holds_alternative<bool>(arrived) && std::get<bool>(arrived);
      }
    } catch (const HostError&) {
      errorPop();
    }
    if (match) break;
  }
}

}  // namespace deskside::inspector
