// What a window's kind says about it: its class, whether a form handle attaches to it (and so
// whether formNames lists it), and whether it is a document window.
#include "desktop/windows/Window.h"

namespace deskside {

std::string Window::windowClass() const {
  switch (kind) {
    case WindowKind::form:
    case WindowKind::dialogform:
    case WindowKind::tool:
    case WindowKind::outside: return mode == "run" ? "FormData" : "Form";
    case WindowKind::report: return mode == "print" ? "ReportPrint" : mode == "data" ? "ReportData" : "Report";
    case WindowKind::library: return "Library";
    case WindowKind::window:
    case WindowKind::toplevel: break;
  }
  return cls;
}

bool Window::attachable() const {
  if (kind == WindowKind::window) return !cls.empty();
  return kind != WindowKind::toplevel;
}

bool Window::isDocument() const {
  switch (kind) {
    case WindowKind::form:
    case WindowKind::report:
    case WindowKind::library:
    case WindowKind::window: return true;
    case WindowKind::tool: return !dialog;
    case WindowKind::dialogform:
    case WindowKind::toplevel:
    case WindowKind::outside: return false;
  }
  return false;
}

}  // namespace deskside
