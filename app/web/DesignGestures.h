// The page's design gestures, carried out on the desktop's designer (desktop/Desktop.h):
//
//   draw {title, cls, x, y, w, h}   delete {title}   copy {title}   cut {title}
//   paste {title}   duplicate {title}   align {title, how}   nudge {title, dx, dy}
//   undo {title}   redo {title}   reset {title, obj, prop}
//   newForm {kind: form|report}   saveAs {title, path}
//
// delete, copy, cut, duplicate, align and nudge act on the window's design selection.
#pragma once
#include <nlohmann/json.hpp>

#include "app/web/Gestures.h"

namespace deskside::web {

/// Carries out g when it is a design gesture; false when its op is none of these.
bool runDesignGesture(Desktop& desk, const nlohmann::json& g, GestureContext& ctx);

/// What the page draws the designer from, for a window: its palette, its history's steps,
/// whether it is modified, and the properties set on each selected object (for Reset).
nlohmann::json designJson(Desktop& desk, Window& w);

}  // namespace deskside::web
