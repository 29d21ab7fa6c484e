// A window drawn as SVG, by the same rules as the web page (Drawing.h): `deskside render`.
#pragma once
#include <string>

#include "desktop/Desktop.h"

namespace deskside::web {

/// The window's client area with its objects, one SVG user unit per screen pixel (15 twips).
/// In design every object is drawn, the hidden ones faded; in run the hidden ones are left out.
std::string windowSvg(Desktop& desk, Window& w);

/// Text made safe inside SVG/XML content and attribute values.
std::string xmlEscape(const std::string& s);

}  // namespace deskside::web
