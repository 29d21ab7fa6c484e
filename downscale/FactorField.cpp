// The factor field posimarkField and the resolution choice that sets it.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  if (factor < kSmallestFactor) return kTooSmall;
  return nullptr;
}

FactorReading readFactor(const std::string& text) {
  FactorReading r;
  double d;
  if (toNumber(text, d)) {
    r.isNumber = true;
    r.value = d;
    r.refusal = factorRefusal(d);
    return r;
  }
  // A number of decimal notation all the same, past what a double holds either way.
  std::size_t b = text.find_first_not_of(" \t\r\n");
  r.refusal = kNoNumber;
  if (b == std::string::npos) return r;
  const std::string t = text.substr(b, text.find_last_not_of(" \t\r\n") + 1 - b);
  if (t.find_first_not_of("0123456789.+-eE") == std::string::npos) {
    errno = 0;
    char* end = nullptr;
    const double far = std::strtod(t.c_str(), &end);
    if (end == t.c_str() + t.size() && errno == ERANGE) {
      r.isNumber = true;
      const bool negative = t[0] == '-';
      r.refusal = negative ? kNotPositive : std::fabs(far) > 1 ? kTooLarge : kTooSmall;
    }
  }
  return r;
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
  const FactorReading typed = readFactor(e.newValue());
  if (typed.value) {
    try {
      field.set("Value", Value{*typed.value});
    } catch (const HostError&) {
      factorRefused_ = nullptr;
      errorShow();
      return;
    }
  }
  // A number is judged as itself; a text that is no number by the value the field still holds.
  const char* why = typed.refusal;
  if (!typed.isNumber) {
    const FactorReading held = readFactor(field.value());
    if (held.isNumber && held.refusal) why = held.refusal;
  }
  // Until the field takes a factor, a run refuses to start with the field's own words.
  factorRefused_ = why;
  if (!why) return;
  message(why);
  e.setErrorCode(CanNotDepart);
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
  factorRefused_ = nullptr;
}

}  // namespace deskside::downscale
