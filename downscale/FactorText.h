// The factor as text: reading it, the values a run refuses, and the format it is shown in.
#pragma once
#include <string>

namespace deskside::downscale {

inline constexpr const char* kTooLarge = "Value cannot be greater than 1.";
/// A factor of 0 would collapse every object to a point and a negative one mirror it, so they
/// are refused as a factor above 1 is.
inline constexpr const char* kNotPositive = "Value must be greater than 0.";
inline constexpr const char* kNoNumber = "Invalid character. Number expected";

/// The number a text holds; raises peInvalidParameter when it holds none.
double factorValue(const std::string& text);
/// The status text that refuses a factor, or nullptr when a run may use it.
const char* factorRefusal(double factor);
/// "W.6,ET" (up to six decimals, no trailing zeros), or "W.2" (exactly two) when the value
/// would show one decimal or none that way.
std::string factorFormat(double factor);

}  // namespace deskside::downscale
