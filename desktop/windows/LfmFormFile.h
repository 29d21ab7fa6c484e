// Lazarus form files (.lfm) as forms of the embedded desktop: the form-file layer's other format
// (docs/lfm-files.md). The file is read and mapped by formats/lfm; this makes the window and its
// objects of the mapped form, and gives the mapping the window's form to write back.
//
// A window opened from an .lfm file keeps the document it was read from, so that saving it as
// .lfm changes only what changed in the desktop and keeps the rest of the file as it was; a
// window from elsewhere is written as a new file.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/windows/AtomicFile.h"
#include "formats/lfm/Changes.h"
#include "formats/lfm/Document.h"
#include "frame/Host.h"
#include "frame/Ids.h"

namespace deskside {

class Desktop;
struct Window;

/// What a window opened from an .lfm file keeps of it: the document, the block each object was
/// made from, and, when the file gives its form no place (a frame, an inherited form, whose
/// place comes from elsewhere), the place the window took instead.
struct LfmOrigin {
  lfm::Document doc;
  std::unordered_map<ObjId, int> blocks;
  std::optional<WindowPlace> placeTaken;
};

/// Whether a path names an .lfm file (by its extension, whatever its case).
bool isLfmPath(const std::filesystem::path& file);

/// As loadFormFile, for an .lfm file.
WinId loadLfmFile(Desktop& desk, const std::filesystem::path& file, const std::optional<std::string>& title);

/// As saveFormFile, into an .lfm file: the text goes to an AtomicFile under guard, whose
/// refusals and failures it lets through. Returns the file written, its links followed. A last
/// save (a batch command's, after which the window is not used) takes the window's document
/// and frees its objects as soon as they are read, instead of keeping both while it writes.
std::filesystem::path saveLfmFile(Desktop& desk, WinId window, const std::filesystem::path& file, SaveGuard guard,
                                  bool last = false);

/// What saving the window as that .lfm file would change, property by property, without
/// writing anything. Throws FormFileError as saveLfmFile does.
std::vector<lfm::Change> lfmChanges(Desktop& desk, WinId window, const std::filesystem::path& file);

}  // namespace deskside
