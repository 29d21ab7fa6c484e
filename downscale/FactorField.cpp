// The factor field posimarkField and the resolution choice that sets it.
#include <cstdio>

#include "downscale/FactorText.h"
#include "downscale/Shrinkle.h"
#include "frame/HostError.h"
#include "frame/Interaction.h"
#include "frame/Text.h"

namespace deskside::downscale {

double factorValue(const std::string& text) {
  double d;
  if (!toNumber(text, d)) raiseHostError(err::peInvalidParameter, "\"" + text + "\" is not a number");
  return d;
}

const char* factorRefusal(double factor) {
  if (factor > 1) return kTooLarge;
  if (factor <= 0) return kNotPositive;
  return nullptr;
}

std::string factorFormat(double factor) {
  // The host shows "W.6,ET" as six decimals with the trailing zeros cut.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", factor);
  std::string shown = buf;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  const auto dot = shown.find('.');
  if (dot == std::string::npos || shown.size() - dot - 1 == 1) return "W.2";
  return "W.6,ET";
}

namespace {

/// Only a field bound to no table takes a factor.
bool unbound(const UIObject& field) { return field.getPropertyAsString("FieldName").empty(); }

}  // namespace

void ShrinkleTool::factorChangeValue(Event& e) {
  const UIObject field = e.target();
  if (!unbound(field)) return;
  int failure = 0;
  try {
    field.set("Value", Value{factorValue(e.newValue())});
  } catch (const HostError& err) {
    failure = err.code;
  }
  // The value just stored, or the earlier one when the proposed text was no number.
  double current;
  const bool isNumber = toNumber(field.value(), current);
  if (const char* why = isNumber ? factorRefusal(current) : nullptr) {
    message(why);
    e.setErrorCode(CanNotDepart);
  } else if (failure == err::peInvalidParameter) {
    errorClear();
    message(kNoNumber);
    e.setErrorCode(CanNotDepart);
  } else if (failure != 0) {
    errorShow();
  }
}

void ShrinkleTool::factorNewValue(const UIObject& field) {
  if (!unbound(field)) return;
  double factor = 0;
  try {
    factor = factorValue(field.value());
  } catch (const HostError& err) {
    if (err.code != err::peInvalidParameter) {
      errorShow();
      return;
    }
    errorClear();
    // Shown as 0 from now on; the new value is told to this handler again.
    field.set("Value", Value{0.0});
  }
  const std::string format = factorFormat(factor);
  if (field.getPropertyAsString("Format.NumberFormat") != format) field.setProperty("Format.NumberFormat", format);
}

void ShrinkleTool::resolutionNewValue(const UIObject& choice) {
  const std::string step = choice.value();
  double factor = 1;
  for (const ResolutionStep& s : kResolutionSteps)
    if (step == s.label) factor = s.factor;
  thisForm("posimarkField").set("Value", Value{factor});
}

}  // namespace deskside::downscale
