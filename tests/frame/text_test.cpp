// The host's search and advMatch, as the window lister's title rules use them.
#include <gtest/gtest.h>

#include <optional>

#include "frame/Text.h"

namespace deskside {
namespace {

TEST(Text, AdvMatchPatternLanguage) {
  struct Row {
    const char* text;
    const char* pattern;
    bool matches;
  };
  const Row rows[] = {
      // "..::.." holds "::" anywhere: a method editor's title, and a script's, which the
      // script rule claims first; none of the other titles the lister tells apart.
      {"Orders : #Button3::pushButton", "..::..", true},
      {"Nightly : #Script1::run", "..::..", true},
      {"::", "..::..", true},
      {"Orders : #Button3:pushButton", "..::..", false},
      {"Project Viewer", "..::..", false},
      {"Query : Orders", "..::..", false},
      {"SQL Editor Orders", "..::..", false},
      {"Table : :WORK:CUSTOMER.DB", "..::..", false},
      {"Table : :", "..::..", false},
      // `.` is one character, `\c` the character itself, everything else itself, case counts,
      // and the pattern covers the whole text.
      {"ab", "a.", true},
      {"a", "a.", false},
      {"abc", "a.", false},
      {"a.b", "a\\.b", true},
      {"axb", "a\\.b", false},
      {"ABC", "abc", false},
      {"xab", "ab", false},
      {"a::b::c", "..::c", true},
      {"a::b::c", "..::b", false},
      {"", "...", false},  // a run, then one character
      {"x", "...", true},
      {"a\\", "a\\", true},  // a backslash that ends the pattern stands for itself
  };
  for (const Row& r : rows)
    EXPECT_EQ(advMatch(r.text, r.pattern), r.matches) << '"' << r.text << "\" against \"" << r.pattern << '"';
}

// A small integer's text is read the same whether it is a plain whole number, read where it
// stands, or anything else the host's numbers take, read as a number and rounded; nothing
// past the 16-bit range, and no text that is no number, is one.
TEST(Text, SmallIntegersAreReadFromEveryNumberText) {
  const std::pair<const char*, std::optional<SmallInt>> rows[] = {
      {"1440", 1440},   {"-300", -300},   {"0", 0},           {"-0", 0},          {"007", 7},
      {"32767", 32767}, {"-32768", -32768}, {"32768", std::nullopt}, {"-32769", std::nullopt},
      {"99999", std::nullopt}, {"123456", std::nullopt}, {"12.5", 13}, {"-12.5", -13},
      {"781.25", 781},  {" 5", 5},         {"5 ", 5},          {"+5", 5},          {"1e3", 1000},
      {"", std::nullopt}, {"-", std::nullopt}, {"--5", std::nullopt}, {"12a", std::nullopt},
      {"1-2", std::nullopt}, {"-a", std::nullopt},
  };
  for (const auto& [text, value] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(trySmallInt(text), value);
    if (value) EXPECT_EQ(toSmallInt(text), *value);
  }
}

TEST(Text, SearchCountsFromOneCaseCounting) {
  EXPECT_EQ(search("Query : Orders", "Query :"), 1);
  EXPECT_EQ(search("x #Script1::run", "#Script1::"), 3);
  EXPECT_EQ(search("query : Orders", "Query :"), 0);
  EXPECT_EQ(search("Table : X", "Table : :"), 0);
}

// Compared a word at a time up to 32 characters: a difference at any place of any length,
// the first and last words overlapping or not, must show, and a prefix must not pass.
TEST(Text, SameTextFindsADifferenceAtEveryPlaceOfEveryLength) {
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::string a(n, 'a');
    SCOPED_TRACE(n);
    EXPECT_TRUE(sameText(a, std::string(n, 'a')));
    EXPECT_FALSE(sameText(a, a + "a"));
    EXPECT_FALSE(sameText(a + "a", a));
    for (std::size_t p = 0; p < n; ++p) {
      std::string b = a;
      b[p] = 'b';
      EXPECT_FALSE(sameText(a, b)) << "differing at " << p;
      b[p] = char(0x80 | 'a');  // only the top bit apart
      EXPECT_FALSE(sameText(b, a)) << "differing at " << p;
    }
  }
}

}  // namespace
}  // namespace deskside
