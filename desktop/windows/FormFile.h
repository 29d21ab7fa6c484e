// Form files: a form or report of the embedded desktop kept as JSON (docs/form-files.md).
//
// A file holds the window (kind, title, mode, position, the tables of its data model) and its
// objects as a tree: class, name, the properties set on it that differ from the class's
// defaults as the texts getPropertyAsString gives, and the contents. Both ways go one object
// at a time, so that neither holds the whole document: reading makes each object as soon as
// its keys are read and checks everything on the way, naming the line of what is wrong; a
// failure once the window is open closes it again, so a failed load leaves nothing behind.
// Writing streams into a temporary file in the same directory that is renamed over the old
// one only when it is whole, so a failed save leaves the old file as it was.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "frame/Ids.h"

namespace deskside {

class Desktop;

/// Largest form file read: a bigger one is refused before it is read.
inline constexpr std::uintmax_t kFormFileMaxBytes = std::uintmax_t(64) << 20;
/// Deepest nesting of objects below the form object.
inline constexpr int kFormFileMaxDepth = 64;
/// The format number written to and expected in every file.
inline constexpr int kFormFileFormat = 1;

/// A form file that cannot be read or written. what() is "FILE:LINE: reason" (or
/// "FILE: reason" when no line applies); bytes that are no text (control characters, broken
/// UTF-8) are shown escaped, as \xNN, in the file name and the reason.
struct FormFileError : std::runtime_error {
  FormFileError(std::filesystem::path f, long l, const std::string& reason);
  std::filesystem::path file;
  long line;  ///< 0 when the error is not on a line
  std::string reason;
};

/// A save refused because another program wrote the file after this desktop read it.
struct FormFileChanged : FormFileError {
  using FormFileError::FormFileError;
};

/// A file whose name ends in .lfm is a Lazarus form file (docs/lfm-files.md), any other a JSON
/// form file, both ways.

/// Opens the form or report of a file as a new window, titled as the file says or as title.
/// Throws FormFileError for anything wrong with the file (one that is no regular file is
/// refused before it is opened), and DesktopError when a window of that title is open already;
/// either way no window is left open. The window keeps the file's stamp as it was read.
WinId loadFormFile(Desktop& desk, const std::filesystem::path& file,
                   const std::optional<std::string>& title = std::nullopt);

/// Writes a form or report window to a file, atomically, by the rules of AtomicFile.h. Throws
/// FormFileError (the old file untouched) when the window is no form or report or the file
/// cannot be written, and FormFileChanged when the file is the one the window was read from
/// and another program has written it since, unless force. The form then counts as saved: no
/// longer modified, and the file written is the one it was read from from now on.
void saveFormFile(Desktop& desk, WinId window, const std::filesystem::path& file, bool force = false);
/// saveFormFile for a form that is not saved again (a batch command's last step), written and
/// refused alike. It keeps no stamp of the file written: taking one reads a file written a
/// moment ago back whole, which for a large form costs about as much as a fifth of writing it.
/// A later save of the window finds no file it was read from. The window has no objects left
/// after it, saved or refused once they were read: they are freed while the file is written or
/// goes to the disk (and a Lazarus form's window gives up the document it was read from).
void saveFormFileLastTime(Desktop& desk, WinId window, const std::filesystem::path& file, bool force = false);
/// saveFormFile without marking the form saved (a copy written elsewhere).
void writeFormFile(Desktop& desk, WinId window, const std::filesystem::path& file, bool force = false);

}  // namespace deskside
