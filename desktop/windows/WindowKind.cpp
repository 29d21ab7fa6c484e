// One table of the window kinds and their names, read both ways.
#include "desktop/windows/WindowKind.h"

#include <array>
#include <utility>

namespace deskside {

namespace {

// The array's size is written out, so a new WindowKind needs both a row here and a larger count.
// Without its row kindName gives empty text for it and kindNamed can't return it.
constexpr std::array<std::pair<WindowKind, std::string_view>, 8> kKinds{{
    {WindowKind::form, "form"},
    {WindowKind::report, "report"},
    {WindowKind::library, "library"},
    {WindowKind::window, "window"},
    {WindowKind::dialogform, "dialogform"},
    {WindowKind::toplevel, "toplevel"},
    {WindowKind::tool, "tool"},
    {WindowKind::outside, "outside"},
}};

}  // namespace

std::string_view kindName(WindowKind kind) {
  for (const auto& [k, name] : kKinds)
    if (k == kind) return name;
  return "";
}

// The whole name must match, case included: "tool" is found, "Tool" gives nullopt.
std::optional<WindowKind> kindNamed(std::string_view name) {
  for (const auto& [k, n] : kKinds)
    if (n == name) return k;
  return std::nullopt;
}

}  // namespace deskside
