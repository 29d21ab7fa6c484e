// The Property Inspector: a live property sheet for the object the developer is working on in
// the front form or report. It ships in three layouts, one per screen size; all three run the
// same behaviour in a document window titled "Properties".
#pragma once
#include <memory>

#include "frame/Tool.h"

namespace deskside {

enum class InspectorLayout { insp1024, insp800, insp640 };

/// The inspector in one of its layouts (deliverables INSP1024, INSP800, INSP640).
std::unique_ptr<Tool> makeInspector(InspectorLayout);

}  // namespace deskside
