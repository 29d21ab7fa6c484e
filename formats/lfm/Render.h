// Text written anew: a value, a property or a whole block, in the layout the format's own writer
// uses (two spaces per level; a list's items and a collection's items one a line).
#pragma once
#include <string>

#include "formats/lfm/Document.h"

namespace deskside::lfm {

/// A string as quoted pieces, with codes (#13) for control characters; UTF-8 is kept as it is.
std::string renderString(const std::string& s);
/// The shortest text that reads back as the same number, always with a fraction or exponent.
std::string renderNumber(double d);
/// A value whose property line is indented by indent; lines after the first end with eol.
std::string renderValue(const Value& v, const std::string& indent, const std::string& eol);
/// "object Name: TClass [n]".
std::string renderHeader(const Object& o);
/// A whole block at that indentation, every line (the last too) ending with eol.
std::string renderObject(const Object& o, const std::string& indent, const std::string& eol);

}  // namespace deskside::lfm
