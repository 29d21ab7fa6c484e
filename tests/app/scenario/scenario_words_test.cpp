// The scenario reader: how a line is cut into words.
#include <gtest/gtest.h>

#include "app/scenario/ScenarioWords.h"

namespace deskside::scenario {
namespace {

struct WordsCase {
  const char* line;
  std::vector<std::string> words;
};

class SplitWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SplitWords, GivesTheWords) { EXPECT_EQ(splitWords(GetParam().line), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(Cases, SplitWords, ::testing::Values(
    WordsCase{"", {}},
    WordsCase{"   \t ", {}},
    WordsCase{"form Orders", {"form", "Orders"}},
    WordsCase{"  select   Orders\t#Field3  ", {"select", "Orders", "#Field3"}},
    // Quotes group blanks and may begin anywhere in a word.
    WordsCase{"press INSP1024 \"Copy all\"", {"press", "INSP1024", "Copy all"}},
    WordsCase{"add F Field Font.Typeface=\"MS Sans Serif\" x", {"add", "F", "Field", "Font.Typeface=MS Sans Serif", "x"}},
    WordsCase{"a\"b c\"d", {"ab cd"}},
    WordsCase{"type T f \"\"", {"type", "T", "f", ""}},
    WordsCase{"\"\"\"\"", {""}},
    // The three escapes, in quotes and out.
    WordsCase{"x \"say \\\"hi\\\"\"", {"x", "say \"hi\""}},
    WordsCase{"x a\\\\b", {"x", "a\\b"}},
    WordsCase{"x \"one\\ntwo\"", {"x", "one\ntwo"}},
    WordsCase{"x \\\"", {"x", "\""}},
    // A lone # outside quotes starts a comment; # inside a word or quoted does not.
    WordsCase{"# a comment", {}},
    WordsCase{"wait 500 # let the tick run", {"wait", "500"}},
    WordsCase{"wait 500 #", {"wait", "500"}},
    WordsCase{"select F #Field3 #Box4", {"select", "F", "#Field3", "#Box4"}},
    WordsCase{"expect text T o \"#\"", {"expect", "text", "T", "o", "#"}},
    WordsCase{"x a# b", {"x", "a#", "b"}},
    WordsCase{"x \"a # b\" # c", {"x", "a # b"}},
    WordsCase{"line\r", {"line"}}));

struct BadCase {
  const char* line;
  long column;
};

class SplitWordsRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SplitWordsRefuses, NamesTheColumn) {
  try {
    splitWords(GetParam().line);
    FAIL() << "accepted: " << GetParam().line;
  } catch (const SyntaxError& e) {
    EXPECT_EQ(e.column, GetParam().column) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitWordsRefuses, ::testing::Values(
    BadCase{"type T f \"open", 10},      // unclosed quote: where it opened
    BadCase{"x \"a\" \"b", 7},
    BadCase{"x a\\d", 4},                // unknown escape
    BadCase{"x \"\\t\"", 4},
    BadCase{"x \\#", 3},                // no escape: a lone # as a word is written "#"
    BadCase{"x a\\", 4}));               // a backslash ending the line

TEST(AsWord, ReadsBackAsTheSameWord) {
  for (std::string text : {"plain", "", "two words", " lead", "#", "#Field3", "say \"hi\"", "a\\b", "one\ntwo", "x=\"y z\""}) {
    auto words = splitWords("w " + asWord(text));
    ASSERT_EQ(words.size(), 2u) << text;
    EXPECT_EQ(words[1], text);
  }
  EXPECT_EQ(asWord("plain"), "plain");
  EXPECT_EQ(asWord(" #Form1  Form"), "\" #Form1  Form\"");
}

}  // namespace
}  // namespace deskside::scenario
