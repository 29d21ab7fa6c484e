#include "downscale/Shrinkle.h"

#include "downscale/FactorText.h"
#include "downscale/ShrinkleLayout.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Reported.h"
#include "frame/Text.h"

namespace deskside::downscale {

ToolWindow ShrinkleTool::build() {
  ToolWindow w;
  w.layout = shrinkleLayout();
  FrameConfig cfg;
  cfg.startupMessage = "Shrinkle loaded.";
  cfg.beforeOpen = [this] { fillFixedFonts(); };
  installFrame(w, cfg);

  // While the host opens the window: font notices start switched off, and the first step is
  // chosen, which puts its factor into the factor field.
  w.on("SkipFontField", EventKind::open, [](Event& e) {
    e.doDefault();
    e.target().setValue("True");
  });
  w.on("resolutionChoice", EventKind::open, [](Event& e) {
    e.doDefault();
    e.target().setValue(kResolutionSteps[0].label);
  });
  w.on("resolutionChoice", EventKind::newValue, [this](Event& e) { resolutionNewValue(e.target()); });
  // The factor field opens after the choice has given it its value; like any field it shows the
  // value it opens with under the same rules as a changed one.
  w.on("posimarkField", EventKind::open, [this](Event& e) {
    e.doDefault();
    factorNewValue(e.target());
  });
  w.on("posimarkField", EventKind::changeValue, [this](Event& e) { factorChangeValue(e); });
  w.on("posimarkField", EventKind::newValue, [this](Event& e) { factorNewValue(e.target()); });
  w.on(kChangeButton, EventKind::pushButton, [this](Event&) { changeResolution(); });
  w.on(firstPageName, EventKind::timer, [this](Event&) { timer(); });
  w.on(firstPageName, EventKind::close, [this](Event&) { pageClose(); });
  return w;
}

void ShrinkleTool::timer() {
  if (minimizedHide()) return;
  pollSubject(page_.f_PAGE_FORM, page_.deskTopWindowNames_PAGE_ARRAY, page_.deskTopFormNames_PAGE_ARRAY,
              FirstPage_PAGE::propertyTitle_PAGE_CONST, [this] { showSubject(); });
}

void ShrinkleTool::showSubject() {
  const std::string title = page_.f_PAGE_FORM.title();
  UIObject searchText = thisForm("SearchText");
  if (searchText.getPropertyAsString("Text") != title) searchText.setProperty("Text", title);
  showIfHidden();
}

void ShrinkleTool::changeResolution() {
  // No tick may change the subject during the run, notices included.
  killTimer();
  try {
    // The field refuses such factors, but a refused value stays in it while the cursor does,
    // and a typed text reaches the field's rules only when the cursor leaves it.
    const FactorReading factor = readFactor(thisForm("posimarkField").value());
    if (factorRefused_) message(factorRefused_);
    else if (factor.refusal || !factor.value) message(factor.refusal ? factor.refusal : kNoNumber);
    else Shrinkle(*factor.value);
  } catch (const HostError&) {
    // The subject went after the last tick: its error stack is shown, and polling goes on.
    errorShow();
  }
  startTimer();
}

void ShrinkleTool::pageClose() {
  // Leaves the subject's active object unfiltered and on its first record; it may be gone.
  UIObject active;
  try {
    active = page_.f_PAGE_FORM.active();
  } catch (const HostError&) {
    return;
  }
  trappedLeftOnStack([&] { active.setGenFilter({}); });
  trappedLeftOnStack([&] { active.home(); });
}

}  // namespace deskside::downscale

namespace deskside {

std::unique_ptr<Tool> makeShrinkle() { return std::make_unique<downscale::ShrinkleTool>(); }

}  // namespace deskside
