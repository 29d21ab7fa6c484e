// What a shrink would change, one line per value: `deskside shrink --dry-run`.
//
// For a Lazarus form file the lines are the file's: each property the run would write, as the
// file has it and as it would be, with how the pixels were reached from the host's twips and
// rounded ("FILE:LINE: NameEdit.Left: 96 -> 77 (1152 twips at 96 ppi = 76.80 px, rounded to
// 77)"). For a JSON form file they are the host's values, before and after.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frame/Ids.h"

namespace deskside {

class Desktop;
struct Window;

namespace app {

/// The values set on every object of a window, taken before a run.
class ValuesBefore {
 public:
  ValuesBefore(Desktop& desk, Window& w);
  /// "FILE: OBJECT.PROPERTY: BEFORE -> AFTER" for each value the run changed.
  std::vector<std::string> changes(Desktop& desk, Window& w, const std::string& file) const;

 private:
  std::map<ObjId, std::map<std::string, std::string>> values_;
};

/// The lines of what saving the window as target (an .lfm file) would change. Throws
/// FormFileError when it could not be saved.
std::vector<std::string> lfmChangeLines(Desktop& desk, WinId window, const std::filesystem::path& target);

}  // namespace app
}  // namespace deskside
