// A component's font: its own lines (Font.Name, Font.Size or Font.Height, Font.Style,
// Font.Color), or, while ParentFont holds, the font of its parent, up to the form's.
#pragma once
#include <optional>
#include <string>

#include "formats/lfm/Changes.h"
#include "formats/lfm/Document.h"
#include "formats/lfm/MappingTable.h"
#include "formats/lfm/Units.h"

namespace deskside::lfm {

/// Whether the block has a font of its own: a Font line, or ParentFont = False.
bool ownFont(const Object& o);

/// The block whose font lines a component shows: itself when it has its own font, else what
/// its parent shows (parentFont); nullptr for the default font.
inline const Object* fontBlock(const Object& o, const Object* parentFont) { return ownFont(o) ? &o : parentFont; }

/// The host's text of a font property from the lines of block (nullptr: the default font, which
/// gives none): the typeface, the size in points (from Font.Size, else Font.Height), the style
/// bits, the colour number.
std::optional<std::string> fontText(const Object* block, Conv conv, const Scale& scale);

/// Gives o the lines of the font it shows from block, and ParentFont = False, so that a change
/// of one font property keeps the others as they were.
void takeOverFont(Object& o, const Object* block, ChangeLog& log);

}  // namespace deskside::lfm
