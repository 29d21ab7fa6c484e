/*
 * Turns a PropertyFault into what the host reports: a numeric code and a sentence. Both methods
 * switch on kind alone and build their result on each call from the fields the fault already
 * holds, changing nothing.
 */
#include "desktop/model/PropertyFault.h"

#include "frame/HostError.h"

namespace deskside {

namespace {
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

// Several kinds share a code, so a caller that must tell readOnly from setByHost has to look at
// kind. The return after the switch serves only a value outside the enum; a new kind needs a case
// here and in text().
int PropertyFault::code() const {
  switch (kind) {
    case Kind::notAProperty:
    case Kind::noList: return err::peInvalidProperty;
    case Kind::writeOnly: return err::peWriteOnlyProperty;
    case Kind::internal: return err::peInternalError;
    case Kind::noAccessInDesign:
    case Kind::readOnly:
    case Kind::setByHost: return err::peCantAccessProperty;
    case Kind::refused: return err::peRefused;
    case Kind::invalidValue:
    case Kind::noCurrentColumn: return err::peInvalidParameter;
    case Kind::noLineSelected:
    case Kind::cannotSelectLine: return err::peListSelection;
  }
  return err::peInternalError;
}

// The value and why fields appear only for invalidValue, and line only for cannotSelectLine. A
// notAProperty fault for Width on Box1 reads: "Width" is not a property of Box1.
std::string PropertyFault::text() const {
  switch (kind) {
    case Kind::notAProperty: return quoted(property) + " is not a property of " + object;
    case Kind::noList: return quoted(object) + " has no list";
    case Kind::writeOnly: return quoted(property) + " can only be written";
    case Kind::internal: return "Reading " + quoted(property) + " failed inside the host";
    case Kind::noAccessInDesign: return quoted(property) + " cannot be accessed in design";
    case Kind::readOnly: return quoted(property) + " of " + object + " is read-only";
    case Kind::setByHost: return quoted(property) + " is set by the host";
    case Kind::refused: return "The host refuses to change " + quoted(property) + " of " + object;
    case Kind::invalidValue: return quoted(value) + " is not a valid value for " + quoted(property) + ": " + why;
    case Kind::noLineSelected: return "The list " + quoted(object) + " has no line selected";
    case Kind::cannotSelectLine: return "The list " + quoted(object) + " cannot select line " + std::to_string(line);
    case Kind::noCurrentColumn: return "No current column";
  }
  return {};
}

}  // namespace deskside
