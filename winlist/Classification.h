// What the front desktop window holds, in the words shown under "Desktop Object with Focus".
#pragma once
#include <optional>
#include <string>

namespace deskside::winlist {

/// For a window that attaches as a form: the text for the class of its form object, or
/// nullopt for a class that has no text of its own (the display then keeps what it shows).
std::optional<std::string> formClassText(const std::string& cls);

/// For a window that does not attach as a form: the text for its title, by the first of the
/// title rules that holds, "No objects on desktop" when none does.
std::string windowTitleText(const std::string& title);

}  // namespace deskside::winlist
