// The reference tables behind :PROP:, opened when the page opens. The two host catalogues
// (constants and class names) are written by the host the first time they are missing; the
// class tables, the constant groups and the rest ship with the suite.
#include "frame/Interaction.h"
#include "inspector/PropertyInspector.h"

namespace deskside::inspector {

namespace {

void openOrShow(TCursor& tc, const char* table, const Database& db) {
  if (!tc.open(table, db)) errorShow();
}

}  // namespace

void PropertyInspector::openReferenceTables() {
  if (!isFile(":PROP:UICONST.DB")) {
    msgInfo("Create Constants List", "Create Constants table (takes about 30 seconds on a fast machine).");
    // A catalogue the host cannot write leaves its entry for the failed open to show.
    enumRTLConstants(":PROP:UICONST.DB");
  }
  openOrShow(page_.tcRTLConst_PAGE_TCURSOR, ":PROP:UICONST.DB", myDB);
  if (!isFile(":PROP:UICLASS.DB")) enumRTLClassNames(":PROP:UICLASS.DB");
  openOrShow(page_.tcClasses_PAGE_TCURSOR, ":PROP:UICLASS.DB", myDB);
  openOrShow(page_.tcClassProperties_PAGE_TCURSOR, ":PROP:COMMCLAS.DB", myDB);
  openOrShow(page_.tcExclusive45_PAGE_TCURSOR, ":PROP:EXCLUS45.DB", myDB);
  openOrShow(page_.tcExclusive50_PAGE_TCURSOR, ":PROP:EXCLUS50.DB", myDB);
  openOrShow(page_.tcMatches_PAGE_TCURSOR, ":PROP:MATCHES.DB", myDB);
}

}  // namespace deskside::inspector
