// The factor as text: reading it, the values a run refuses, and the format it is shown in.
#pragma once
#include <optional>
#include <string>

namespace deskside::downscale {

inline constexpr const char* kTooLarge = "Value cannot be greater than 1.";
/// A factor of 0 would collapse every object to a point and a negative one mirror it, so they
/// are refused as a factor above 1 is.
inline constexpr const char* kNotPositive = "Value must be greater than 0.";
inline constexpr const char* kNoNumber = "Invalid character. Number expected";
/// The field shows six decimals: a smaller factor would show as 0 and shrink every object to
/// nothing.
inline constexpr double kSmallestFactor = 0.000001;
inline constexpr const char* kTooSmall = "Value cannot be less than 0.000001.";

/// What a text says as a factor.
struct FactorReading {
  bool isNumber = false;          ///< a number in decimal notation, however large or small
  std::optional<double> value;    ///< the number, when it is one the field can hold
  const char* refusal = nullptr;  ///< the status text that refuses it; nullptr when a run may use it
};

/// Reads a text as a factor; never raises. A number too large or too close to 0 for the
/// field is refused for that, not as no number.
FactorReading readFactor(const std::string& text);

/// The number a text holds; raises peInvalidParameter when it holds none.
double factorValue(const std::string& text);
/// The status text that refuses a factor, or nullptr when a run may use it.
const char* factorRefusal(double factor);
/// "W.6,ET" (up to six decimals, no trailing zeros), or "W.2" (exactly two) when the value
/// would show one decimal or none that way.
std::string factorFormat(double factor);

}  // namespace deskside::downscale
