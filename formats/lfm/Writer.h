// Writing a Document back to text.
//
// What was read and not changed is copied byte for byte from the source; a changed value is
// rendered in place of the old one after the name and = as they were written; a new property goes
// on a line of its own after the last of its object's, a new block before its parent's end; a
// removed property or block takes its lines with it. So an unchanged document gives its source
// exactly, and a change touches only its own lines.
#pragma once
#include <string>

#include "formats/lfm/Document.h"

namespace deskside::lfm {

std::string writeLfm(const Document& doc);

}  // namespace deskside::lfm
