#include "coords/Posimark.h"

#include "coords/PosimarkLayout.h"
#include "frame/Clipboard.h"
#include "frame/HostError.h"
#include "frame/Reported.h"
#include "frame/Text.h"

namespace deskside::coords {

namespace {
/// A coordinates line starts with five blanks; the clipboard entry takes it from the sixth
/// character on.
constexpr const char* kIndent = "     ";
constexpr long kNumbersStart = 6;
}  // namespace

ToolWindow Posimark::build() {
  PosimarkLayout p = posimarkLayout();
  ToolWindow w;
  w.layout = std::move(p.layout);
  FrameConfig cfg;
  cfg.startupMessage = "Posimark loaded.";
  installFrame(w, cfg);
  w.on("positionsField", EventKind::open, [this](Event& e) {
    page_.listObject = e.target().first();
    page_.listObject.setCount(0);
  });
  w.on(firstPageName, EventKind::timer, [this](Event&) { timer(); });
  w.on(firstPageName, EventKind::close, [this](Event&) { pageClose(); });
  w.on(p.copyButton, EventKind::pushButton, [this](Event&) { copyPushButton(); });
  // "Clear" has no handler: the list is emptied only when the window opens.
  return w;
}

void Posimark::writeToClip(const std::string& s) const { deskside::writeToClip(s); }

std::string Posimark::readFromClip() const { return deskside::readFromClip(); }

void Posimark::timer() {
  if (minimizedHide()) return;
  pollSubject(page_.f_PAGE_FORM, page_.deskTopWindowNames_PAGE_ARRAY, page_.deskTopFormNames_PAGE_ARRAY,
              FirstPage_PAGE::propertyTitle_PAGE_CONST, [this] { showSubject(); });
}

void Posimark::showSubject() {
  const Form& f = page_.f_PAGE_FORM;
  setText("SearchText", "Coordinates for " + f.title());
  f.getPosition(page_.x, page_.y, page_.w, page_.h);
  setText("XColumn", std::to_string(page_.x));
  setText("YRow", std::to_string(page_.y));
  setText("Width", std::to_string(page_.w));
  setText("Height", std::to_string(page_.h));
  showIfHidden();
}

void Posimark::setText(const std::string& object, const std::string& text) const {
  // A tick that finds nothing changed repaints nothing.
  UIObject o = thisForm(object);
  if (o.getPropertyAsString("Text") != text) o.set("Text", Value{text});
}

void Posimark::copyPushButton() {
  const UIObject& list = page_.listObject;
  // Read before the list is touched: when the subject has gone, its error stack is shown and
  // the list keeps no half of a pair.
  std::string title;
  try {
    title = page_.f_PAGE_FORM.title();
  } catch (const HostError&) {
    errorShow();
    return;
  }
  auto shown = [this](const char* name) { return thisForm(name).getPropertyAsString("Text"); };
  const std::string coordinates = std::string(kIndent) + "(" + shown("XColumn") + "," + shown("YRow") + "," +
                                  shown("Width") + "," + shown("Height") + ")";
  list.setSelection(list.count() + 1);
  list.setValue(title);
  list.setSelection(list.selection() + 1);
  list.setValue(coordinates);

  std::string clip;
  for (long i = 2; i <= list.count(); i += 2) {
    list.setSelection(i - 1);
    const std::string formTitle = list.value();
    list.setSelection(i);
    clip += ".setPosition" + substr(list.value(), kNumbersStart) + "  ;  " + formTitle + "  ";
  }
  writeToClip(clip);
}

void Posimark::pageClose() {
  // No subject, a subject that has closed, or an object without a table: nothing to undo.
  trappedLeftOnStack([&] {
    UIObject active = page_.f_PAGE_FORM.active();
    active.setGenFilter({});
    active.home();
  });
}

}  // namespace deskside::coords

namespace deskside {

std::unique_ptr<Tool> makePosimark() { return std::make_unique<coords::Posimark>(); }

}  // namespace deskside
