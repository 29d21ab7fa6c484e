// Plain-text transfer between a tool window and the clipboard, over the platform functions.
#pragma once
#include <string>

namespace deskside {

/// Puts s on the clipboard in the text format, replacing every format it held. Failures show
/// a "Prob" stop box naming the function that failed; the caller cannot tell them apart.
void writeToClip(const std::string& s);
/// The clipboard's text; "" when it holds none or cannot be read. Shows nothing.
std::string readFromClip();

}  // namespace deskside
