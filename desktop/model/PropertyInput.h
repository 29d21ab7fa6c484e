// What a property write is given: the text of setProperty, or the value of setPropertyValue,
// which the host takes exactly as it would take the value's text. A value is read as a number,
// logical or point directly where that gives what its text would, so that a list's selection
// set from a number is not written out and parsed back.
#pragma once
#include <optional>
#include <string>

#include "frame/Value.h"

namespace deskside {

class PropertyInput {
 public:
  explicit PropertyInput(const std::string& text) : text_(&text) {}
  explicit PropertyInput(const Value& value);

  /// The text the host takes: the one given, or the value's text (made once, when asked).
  const std::string& text() const;
  bool blank() const;
  std::optional<double> number() const;
  /// A whole number that fits a long integer.
  std::optional<long> whole() const;
  std::optional<bool> logical() const;
  std::optional<Point> point() const;

 private:
  const std::string* text_ = nullptr;
  const Value* value_ = nullptr;  ///< when the value is no text
  mutable std::optional<std::string> made_;
};

}  // namespace deskside
