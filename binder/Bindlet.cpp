/*
 * Builds the tool's window and routes its events to the browsing and binding methods, which share
 * their state through page_. Handlers are only registered here and run when their events arrive.
 * They capture this, so the Bindlet must outlive the window that holds them.
 */
#include "binder/Bindlet.h"

#include "binder/BindletLayout.h"
#include "frame/Actions.h"

namespace deskside::binder {

ToolWindow Bindlet::build() {
  ToolWindow w;
  w.layout = bindletLayout();
  FrameConfig cfg;
  cfg.startupMessage = "Bindlet loaded.";
  cfg.actionFilter = true;
  cfg.closeStopsTimer = true;
  installFrame(w, cfg);

  w.on(firstPageName, EventKind::open, [this](Event&) { pageOpen(); });
  w.on(firstPageName, EventKind::timer, [this](Event&) { timer(); });

  // The names are the ones bindletLayout() gives its objects, so a rename has to be made in both
  // places.
  w.on("aliasField", EventKind::open, [this](Event& e) { aliasOpen(e); });
  w.on("aliasField", EventKind::newValue, [this](Event& e) { aliasNewValue(e); });
  w.on("fileField", EventKind::open, [this](Event& e) { fileOpen(e); });
  w.on("fileField", EventKind::mouseClick, [this](Event&) { listFields(); });

  // The three lists without opening steps of their own open empty.
  for (auto [name, list] : {std::pair{"sourceField", &page_.sourceField},
                            std::pair{"destinationField", &page_.destinationField},
                            std::pair{"SelectedField", &page_.SelectedField}}) {
    // The init-capture copies the pointer, so each handler keeps its own list after the loop
    // variable is gone.
    w.on(name, EventKind::open, [field = list](Event& e) {
      field->open(e);
      field->empty();
    });
  }
  // Picking: a click moves a field to the end of the picked list, or back into the table's
  // fields in sorted place.
  w.on("sourceField", EventKind::mouseClick,
       [this](Event&) { page_.sourceField.moveClickedTo(page_.destinationField, false); });
  w.on("destinationField", EventKind::mouseClick,
       [this](Event&) { page_.destinationField.moveClickedTo(page_.sourceField, true); });
  w.on("SelectedField", EventKind::newValue, [this](Event& e) { selectedNewValue(e); });

  w.on("AssignButton", EventKind::pushButton, [this](Event&) { assignPushButton(); });
  w.on("unAssignButton", EventKind::pushButton, [this](Event&) { unAssignPushButton(); });
  return w;
}

void Bindlet::pageOpen() {
  // While the count is zero, unassignContainer() returns before it reads the object array, so no
  // container is asked about.
  page_.numberSelectedObjectsInForm_PAGE_SI = 0;
  killTimer();
  thisForm.action(act::dataBeginEdit);
}

}  // namespace deskside::binder

namespace deskside {

std::unique_ptr<Tool> makeBindlet() { return std::make_unique<binder::Bindlet>(); }

}  // namespace deskside
