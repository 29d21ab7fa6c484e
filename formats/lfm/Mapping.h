// A Lazarus form file as the host's form, and the host's form written back into the file.
//
// Reading makes one host object of every block: the form's Caption the window's title and its
// Left/Top/Width/Height the window's place; its client area the page; every component below it
// by the class table (MappingTable.cpp), a class the table lacks as an object of its own class
// with its place and size. Places and sizes in pixels become twips at the file's pixels per
// inch (Units.h); fonts follow ParentFont down from the form (Fonts.h); a data-aware control's
// table is the one behind its data source (DataLinks.h).
//
// Writing compares the host's form with what reading the file gives and changes only what
// differs: a property changed in the host is written in the form the file had it in (Font.Height
// stays Font.Height, a colour's name stays a name), one the file lacked gets a line of its own,
// an object made in the host a block, one deleted loses its lines. Everything else of the file is
// kept as it was.
#pragma once
#include <string>
#include <vector>

#include "formats/lfm/Changes.h"
#include "formats/lfm/Document.h"
#include "formats/lfm/HostForm.h"
#include "formats/lfm/LfmError.h"

namespace deskside::lfm {

HostForm toHost(const Document& doc);

/// The host's properties the mapping reads back from an object of that host class (foreign
/// classes: their place and size), for the desktop to give in HostForm when writing.
std::vector<std::string> mappedHostProperties(const std::string& hostClass, bool foreign);

struct Written {
  Document doc;
  std::vector<Change> changes;
};

/// The document with the host's form written into it. Throws LfmError (naming the file and the
/// block's line) for a change the format cannot hold: a field bound to a table on a control
/// that is not data-aware, an object moved to another container, an object of a host class
/// without a counterpart, differing widths for a data grid's columns that come from its data
/// set. doc itself is left as it was either way.
Written fromHost(const Document& doc, const HostForm& now);
/// The document fromHost gives, byte for byte when written, made in doc itself and without the
/// record of each change: what a save needs. Throws as fromHost does.
Document writtenDocument(Document doc, const HostForm& now);

}  // namespace deskside::lfm
