// The row of picture buttons at the top of the window, left to right: printer, copy, magnifying
// glass, question mark, card-file drawer, object tree. The first two say on the status line what
// they are while the mouse is over them. In the 1024x768 layout the first five show a notice of
// what they are for; elsewhere they do nothing when pushed. The object tree opens the object
// selecter beside the inspector, which keeps polling.
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

struct ButtonNotice {
  const char* hover;  ///< status line while the mouse is over the button; nullptr for none
  const char* title;
  const char* text;
};

constexpr ButtonNotice notices[] = {
    {"Locate field value", "Print Properties Sheet", "This button will print the live properties sheet for the object"},
    {"Copy to Clipboard", "Copy", "This option will copy a property to the clipboard"},
    {nullptr, "Constants", "This button will display a popuplist of constants for the property"},
    {nullptr, "Definition", "This button will display a dialog box containing the property's definition"},
    {nullptr, "Options", "This button will bring up the options Dialog"},
};
constexpr std::size_t noticeButtons = sizeof notices / sizeof notices[0];
constexpr std::size_t objectTreeButton = 5;

}  // namespace

void PropertyInspector::button_mouseEnter(std::size_t i) {
  if (i < noticeButtons && notices[i].hover) message(notices[i].hover);
}

void PropertyInspector::button_mouseExit(std::size_t i) {
  if (i < noticeButtons && notices[i].hover) message("");
}

void PropertyInspector::button_pushButton(std::size_t i) {
  if (i == objectTreeButton) {
    // One object selecter at a time; it runs beside the inspector, nothing is waited for, and
    // a selecter that cannot be opened is not reported.
    Form selecter;
    if (selecter.attach("Object Selecter")) return;
    errorClear();
    if (!selecter.open(":PROP:SELECTER")) errorClear();
    return;
  }
  if (i >= noticeButtons || !window_.buttonNotices) return;
  PausedTimer paused(*this);
  msgInfo(notices[i].title, notices[i].text);
}

}  // namespace deskside::inspector
