// The host's search and advMatch, as the window lister's title rules use them.
#include <gtest/gtest.h>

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

TEST(Text, SearchCountsFromOneCaseCounting) {
  EXPECT_EQ(search("Query : Orders", "Query :"), 1);
  EXPECT_EQ(search("x #Script1::run", "#Script1::"), 3);
  EXPECT_EQ(search("query : Orders", "Query :"), 0);
  EXPECT_EQ(search("Table : X", "Table : :"), 0);
}

}  // namespace
}  // namespace deskside
