// The quick JSON reader against the library's parser (tests/fuzz/JsonAgree.h) over every fuzz
// corpus file, the samples, a generated big form, a table of awkward texts and the damaged
// copies of all of them; and a file read whole at once against the same file read in pieces.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "desktop/windows/JsonTree.h"
#include "tests/fuzz/JsonAgree.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using jsonagree::Outcome;
using jsonagree::Record;

/// Holds both ways to agreeing on text; whether the quick one took it.
bool agree(const std::string& text, int maxDepth = 200) {
  const jsonagree::Agreement a = jsonagree::compare(text, maxDepth);
  EXPECT_EQ(a.parting, "") << "reading " << jsonagree::Record::shown(text.substr(0, 200));
  return a.took;
}

/// Agreement on the text and on copies of it cut short and with one byte changed.
void agreeDamaged(const std::string& text) {
  const std::size_t step = std::max<std::size_t>(1, text.size() / 300);
  for (std::size_t n = 0; n < text.size(); n += step) agree(text.substr(0, n));
  static const std::string kBytes = std::string("\"\\,:}]{[\n 0-.eEu\x01\x7f") + '\0' + "\x80\xc3\xed\xf4";
  for (std::size_t at = 0; at < text.size(); at += step * 5)
    for (char b : kBytes) {
      std::string changed = text;
      changed[at] = b;
      agree(changed);
    }
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<fs::path> filesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

/// A form of about n objects, written as a person's tools write one: indented, every kind of
/// value, texts with escapes and letters beyond ASCII.
std::string bigForm(int n, unsigned seed) {
  std::mt19937 rng(seed);
  static const char* kTexts[] = {"Label", "Gr\xc3\xb6\xc3\x9f" "e", "\\\"quoted\\\"", "tab\\there", "\\u00e9t\\u00E9",
                                 "\\ud83d\\ude00", "\xe2\x82\xac 5", "a/b\\/c", "\xf0\x9f\x98\x80", ""};
  static const char* kNumbers[] = {"0", "-0", "12", "-7", "3.25", "1e3", "-2.5E-3", "9223372036854775807",
                                   "-9223372036854775808", "9223372036854775808", "18446744073709551616", "0.1",
                                   "123456789012345678901234567890", "1E+2", "5e-324"};
  std::string out = "{\n \"format\": 1,\n \"kind\": \"form\",\n \"object\": {\"class\": \"Form\", \"children\": [\n";
  for (int i = 0; i < n; ++i) {
    out += i ? ",\n" : "";
    out += "  {\n   \"class\": \"Field\",\n   \"properties\": {\"Position\": \"(" + std::to_string(120 * (i % 80)) + "," +
           std::to_string(60 * (i / 80)) + ")\", \"Text\": \"" + kTexts[rng() % 10] + "\", \"n\": " + kNumbers[rng() % 15] +
           ", \"on\": " + (rng() % 2 ? "true" : "false") + ", \"none\": null},\r\n   \"children\": [" +
           (rng() % 3 ? "" : "[], {}, [1,2,[3]]") + "]\n  }";
  }
  return out + "\n ]}\n}\n";
}

TEST(JsonRead, TheCorpusFilesAndSamplesReadTheSameAndDamagedCopiesFailTheSame) {
  const fs::path tests = DESKSIDE_TEST_DATA;
  std::vector<fs::path> files = filesUnder(tests / "fuzz");
  std::erase_if(files, [](const fs::path& f) { return f.parent_path().parent_path().filename() != "corpus"; });
  for (const fs::path& f : filesUnder(tests / "formats/lfm/corpus")) files.push_back(f);
  for (const fs::path& f : filesUnder(tests.parent_path() / "samples")) files.push_back(f);
  ASSERT_GT(files.size(), 20u);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    const std::string text = contents(f);
    const bool took = agree(text);
    const bool formFile = f.string().find("corpus/form_file") != std::string::npos || f.parent_path().filename() == "samples";
    if (formFile && f.extension() == ".json") {
      EXPECT_TRUE(took) << "a form file is the quick reader's to read";
    }
    agreeDamaged(text);
  }
}

TEST(JsonRead, ABigGeneratedFormIsTakenQuicklyAndReadTheSame) {
  const std::string text = bigForm(3000, 7);
  EXPECT_TRUE(agree(text));
  EXPECT_FALSE(agree(text, 3)) << "nesting too deep is the library's to refuse";
  agreeDamaged(bigForm(40, 11));
}

TEST(JsonRead, AwkwardTextsReadTheSame) {
  const std::vector<std::string> kTexts = {
      "", " ", "\n\n", "0", "-", "-0", "01", "1.", ".5", "1e", "1e+", "1E-2", "-1.5e300", "1e400", "-1e400", "1e-400",
      "4.9e-324", "2.2250738585072011e-308", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
      "-9223372036854775809", "18446744073709551615", "18446744073709551616", "0.30000000000000004",
      "123456789012345678901234567890123456789", "1" + std::string(400, '0'), "true", "tru", "truex", "nul", "null ",
      "false\n", "\"\"", "\"abc", "\"a\nb\"", "\"a\tb\"", "\"\\u\"", "\"\\u12\"", "\"\\u0000\"", "\"\\uD83D\\uDE00\"",
      "\"\\ud83d\"", "\"\\ud83dx\"", "\"\\ud83d\\u0041\"", "\"\\ude00\"", "\"\\uDBFF\\uDFFF\"", "\"\\x\"", "\"\\/\\b\\f\"",
      "\"\x7f\"", "\"\xc3\xa9\"", "\"\xc3\"", "\"\xc0\x80\"", "\"\xc1\xbf\"", "\"\xe0\x80\xaf\"", "\"\xe0\xa0\x80\"",
      "\"\xed\xa0\x80\"", "\"\xed\x9f\xbf\"", "\"\xef\xbf\xbf\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xf0\x90\x80\x80\"",
      "\"\xf4\x8f\xbf\xbf\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xff\"", "\xef\xbb\xbf{}", "\xef\xbb{}",
      "{}", "[]", "{ }", "[ ]", "{\"a\":1,}", "[1,]", "[,1]", "{\"a\" 1}", "{\"a\":}", "{1:2}", "{\"a\":1 \"b\":2}", "[1 2]",
      "[1}", "{\"a\":1]", "[[[]]]", "[[[[[[]]]]]]", "{\"a\":{\"b\":{\"c\":{\"d\":{}}}}}", "{}{}", "{} x", "[]\n\n ",
      "\n[\n1\n,\n\"a\"\n,\ntrue\n]\n", "{\n\"k\"\n:\n\n-3.5\n}", "[1,\r\n2]\r\n", "[\f1]", "[\v1]", "[1\f]",
      std::string("[\"a\0b\"]", 7), std::string("[1]\0", 4), "{\"dup\":1,\"dup\":2}", "[-]", "[--1]", "[+1]", "[0x10]",
      "[1.5e3.2]", "[Infinity]", "[NaN]", "{\"\":\"\"}", "[\"\\\\\\\"\"]", "  [  1  ,  2  ]  ",
  };
  for (const std::string& text : kTexts) {
    agree(text);
    agree(text, 2);
    agree(text, 0);
  }
  EXPECT_TRUE(agree("{\n \"a\": [1, -2, 3.5, \"\\u00e9\\ud83d\\ude00\", true, null],\n \"b\": {}\n}\n"));
}

// Blanks and plain runs of texts are passed over a block of bytes at a time: a byte that ends
// a run, or the end of the text, at every place within a block and across two.
TEST(JsonRead, WhatEndsARunReadsTheSameWhereverItFallsInABlock) {
  static const std::vector<std::string> kEnds = {
      "\"", "\\\"", "\\n", "\\u00e9", "\\", "\x01", "\x1f", "\n", "\t", " ", "\x7f", "\x80", "\xbf",
      "\xc3\xa9", "\xc3", "\xc0\x80", "\xe2\x82\xac", "\xed\xa0\x80", "\xf0\x9f\x98\x80", "\xf4\x90\x80\x80", "\xff"};
  for (std::size_t before = 0; before <= 34; ++before) {
    SCOPED_TRACE(before);
    const std::string run(before, 'a');
    for (const std::string& end : kEnds) {
      for (const std::string& after : {std::string(), std::string("bcdefghijklmnopqrstu")}) {
        agree("\"" + run + end + after + "\"");
        agree("[\"" + run + end + after + "\", 1]");
        agree("{\"" + run + end + after + "\": \"" + after + end + run + "\"}");
      }
    }
    const std::string blanks(before, ' ');
    for (const char* next : {"1", "\"x\"", "]", ",", "\t1", "\n1", "\r\n1", "\f1", "x"}) {
      agree("[" + blanks + next + blanks + "]");
      agree("{\n" + blanks + "\"k\":" + blanks + next + "\n" + blanks + "}" + blanks);
      agree("[1]" + blanks + next);
    }
  }
}

// A big text damaged far into it, where the quick reader stops short: the events it told
// before the damage, and those the library tells after them, are the library's own, and a
// number only the library reads lets it read on to the end.
TEST(JsonRead, ATextTheQuickReaderLeavesLateReadsAsTheLibraryReadsIt) {
  const std::string text = bigForm(3000, 5);
  const std::size_t late = text.rfind("\"Position\"");
  const struct {
    const char* what;
    std::string damage;
    bool libraryReadsIt;
  } kCases[] = {
      {"a number that rounds to 0", "\"n\": 1e-400, ", true},
      {"a control character in a text", "\"t\": \"a\x01\", ", false},
      {"broken UTF-8 in a key", "\"\xc3(\": 1, ", false},
      {"a missing colon", "\"t\" 1, ", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string damaged = text;
    damaged.insert(late, c.damage);
    const Outcome library = jsonagree::outcome([&](Record& r) {
      json::Source s(damaged);
      json::readByLibrary(s, r, 200);
    });
    const Outcome read = jsonagree::outcome([&](Record& r) {
      json::Source s(damaged);
      json::read(s, r, 200);
    });
    EXPECT_EQ(jsonagree::parting(library, read), "");
    EXPECT_EQ(library.error == "none", c.libraryReadsIt) << library.error;
    Record quick;
    json::Source s(damaged);
    std::size_t told = 0;
    EXPECT_FALSE(json::readQuickly(s, quick, 200, told));
    EXPECT_GT(told, 50000u) << "the quick reader told what came before the damage";
  }
}

/// A file read through a source of its descriptor, the library's way and read's.
Outcome fromFile(const fs::path& file, std::uintmax_t limit, bool quickAllowed, bool& endedEarly) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  json::Source s(fd, limit);
  Outcome o = jsonagree::outcome([&](Record& r) {
    if (quickAllowed) json::read(s, r, 200);
    else json::readByLibrary(s, r, 200);
  });
  endedEarly = s.endedEarly();
  ::close(fd);
  return o;
}

TEST(JsonRead, AFileReadWholeAtOnceGivesWhatItsPiecesGave) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "big.form.json";
  const std::string text = bigForm(4000, 3);
  ASSERT_GT(text.size(), 3u * 64 * 1024) << "more than one piece of the library's way";
  std::ofstream(file, std::ios::binary) << text;
  for (const std::uintmax_t limit : {text.size(), text.size() + 100, text.size() - 100, std::uintmax_t(70000)}) {
    SCOPED_TRACE(limit);
    bool libraryEarly = false, readEarly = false;
    const Outcome library = fromFile(file, limit, false, libraryEarly);
    const Outcome read = fromFile(file, limit, true, readEarly);
    EXPECT_EQ(jsonagree::parting(library, read), "");
    EXPECT_EQ(libraryEarly, readEarly);
    EXPECT_EQ(readEarly, limit > text.size());
  }
}

}  // namespace
}  // namespace deskside
