#include "winlist/Classification.h"

#include <utility>

#include "frame/Text.h"

namespace deskside::winlist {

std::optional<std::string> formClassText(const std::string& cls) {
  static const std::pair<const char*, const char*> texts[] = {
      {"Report", "Report in Design Mode"},
      {"ReportPrint", "Report in Run|Print Mode"},
      {"ReportData", "Report in Run|Data Mode"},
      {"Form", "Form in Design Mode"},
      {"FormData", "Form in Run Mode"},
  };
  for (const auto& [c, text] : texts)
    if (cls == c) return text;
  return std::nullopt;
}

// The windows that cannot be attached as forms are told apart by their titles alone. The
// shapes the desktop gives them:
//   "Project Viewer"                      the project viewer
//   "NAME : #Script1::run"                a script's method being edited
//   "Query : NAME"                        a query
//   "SQL Editor NAME"                     an SQL editor
//   "Table : :ALIAS:FILE"                 a table in view
//   "FORM : OBJECT::METHOD"               any other method editor ("Orders : #Button3::pushButton")
// A script's editor is a method editor too, so its title also matches "..::.."; the script
// rule is tried first and wins. None of the other titles holds "::".
std::string windowTitleText(const std::string& title) {
  if (title == "Project Viewer") return "Project Viewer";
  if (search(title, "#Script1::") > 0) return "Script in Design Mode";
  if (search(title, "Query :") == 1) return "Query in Design Mode";
  if (search(title, "SQL Editor ") == 1) return "SQL Editor in Design Mode";
  // "Table : X" is not a table in view: the rule needs the colon that starts an alias.
  if (search(title, "Table : :") == 1) return "Table in View Mode";
  if (advMatch(title, "..::..")) return "Method Editor";
  return "No objects on desktop";
}

}  // namespace deskside::winlist
