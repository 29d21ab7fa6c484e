// The kinds of window on the desktop, and the names scenarios, form files and the web page
// give them.
#pragma once
#include <optional>
#include <string_view>

namespace deskside {

enum class WindowKind {
  form,        ///< a form, attachable
  report,      ///< a report, attachable
  library,     ///< a library, attachable
  window,      ///< a table, query, editor or project viewer; attachable only with a class
  dialogform,  ///< a dialog form
  toplevel,    ///< another program's top-level window
  tool,        ///< a tool's window, built from its layout
  outside,     ///< an outside form behind :PROP:
};

/// The kind's name as scenarios, form files and the page write it ("dialogform").
std::string_view kindName(WindowKind kind);
/// The kind a name means; nullopt for a name that is no kind.
std::optional<WindowKind> kindNamed(std::string_view name);

}  // namespace deskside
