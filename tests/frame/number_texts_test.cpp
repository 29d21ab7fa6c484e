// Number texts both ways, as host scripts read and write them: plain decimal notation only, and
// whole numbers without a point, others with up to 15 significant digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/Text.h"
#include "frame/Value.h"

namespace deskside {
namespace {

TEST(NumberTexts, ATextIsANumberOnlyInPlainDecimalNotation) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"781.25", true, 781.25},  {" -12 ", true, -12},      {"+5", true, 5},         {"5.", true, 5},
      {".5", true, 0.5},         {"-.5", true, -0.5},       {"1e3", true, 1000},     {"0.1", true, 0.1},
      {"12345678901234567890", true, 12345678901234567890.0},
      {"1440", true, 1440},      {"-30", true, -30},        {"007", true, 7},        {"0", true, 0},
      {"999999999999999", true, 999999999999999.0},       {"1234567890123456", true, 1234567890123456.0},
      {"-999999999999999", true, -999999999999999.0},     {"12a", false, 0},       {"-1-", false, 0},
      {"-", false, 0},           {".", false, 0},           {"", false, 0},          {"  ", false, 0},
      {"--5", false, 0},         {"5-", false, 0},          {"1.2.3", false, 0},     {"+-5", false, 0},
      {"0x10", false, 0},        {"inf", false, 0},         {"nan", false, 0},       {"1e999", false, 0},
      {"1 2", false, 0},
  };
  for (const auto& c : cases) {
    double d = -1;
    EXPECT_EQ(toNumber(c.text, d), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(d, c.value) << c.text;
  }
  double z = 1;
  ASSERT_TRUE(toNumber("-0", z));
  EXPECT_TRUE(z == 0 && std::signbit(z));
}

TEST(NumberTexts, ANumberIsWrittenWithUpTo15SignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {781.25, "781.25"},       {0.78125, "0.78125"},           {11.71875, "11.71875"},
      {-3, "-3"},               {0.1 + 0.2, "0.3"},             {1.0 / 3, "0.333333333333333"},
      {1e15, "1e+15"},          {123456789.123456789, "123456789.123457"}, {2.5e-7, "2.5e-07"},
      {1e300, "1e+300"},        {-0.5, "-0.5"},
  };
  for (const auto& [d, text] : cases) EXPECT_EQ(numberText(d), text) << text;
}

// What printf's %.15g writes, its trailing zeros dropped, for every size and place a rescaling
// run makes of a small integer, and for numbers near the ends of the short decimals.
TEST(NumberTexts, ANumberIsWrittenAsPrintfsFifteenDigitsWriteIt) {
  auto printed = [](double d) {
    char buf[64];
    std::string s(buf, std::snprintf(buf, sizeof buf, "%.15g", d));
    if (s.find('e') == std::string::npos && s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    return s;
  };
  std::vector<double> numbers;
  for (const double factor : {0.78125, 0.625, 0.8, 0.5, 0.9999, 1e-6})
    for (int n = -32768; n <= 32767; n += 7) numbers.push_back(n * factor);
  for (const double edge : {1e-4, 1.0 / 256, 1.0 / 512, 999999999.5, 999999999.99609375, 123456789.123046875,
                            1234567.00390625, 1e9 - 1.0 / 256, 1e9 + 0.5, 0.5e-4, 7.0 / 1024,
                            // whole numbers about where they stop being written digit by digit
                            1e15 - 1, 1e15, 1e15 + 2, 4503599627370496.0})
    numbers.insert(numbers.end(), {edge, -edge});
  for (const double d : numbers) ASSERT_EQ(numberText(d), printed(d)) << d;
}

}  // namespace
}  // namespace deskside
