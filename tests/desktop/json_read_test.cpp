// The quick JSON reader against the library's parser: over every fuzz corpus file, the samples,
// a generated big form, a table of awkward texts and the damaged copies of all of them, the
// quick one must either tell the very events the library tells (values, keys, lines) or leave
// the document to the library having told nothing; and read must end as the library does,
// refusals worded and placed the same.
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
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using json::Node;
using Kind = Node::Kind;

/// Each event as a line of text that shows every part of it, a double by its bits.
struct Record : json::Handler {
  std::vector<std::string> events;
  static std::string shown(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += c >= 0x20 && c < 0x7f && c != '\\' ? std::string(1, char(c)) : std::string(hex);
    }
    return out;
  }
  void value(Node&& n) override {
    std::uint64_t bits;
    std::memcpy(&bits, &n.number, sizeof bits);
    events.push_back(std::string(n.kindName()) + " @" + std::to_string(n.line) + " b" + std::to_string(n.boolean) +
                     " i" + std::to_string(n.integer) + " n" + std::to_string(bits) + " '" + shown(n.text) + "' " +
                     std::to_string(n.items.size() + n.members.size()));
  }
  void open(Kind kind, long line) override {
    events.push_back(std::string(kind == Kind::object ? "{" : "[") + " @" + std::to_string(line));
  }
  void key(std::string&& k, long line) override { events.push_back("key '" + shown(k) + "' @" + std::to_string(line)); }
  void close() override { events.push_back("close"); }
};

struct Outcome {
  std::vector<std::string> events;
  std::string error = "none";
  long line = 0;
};

template <class Read>
Outcome outcome(Read&& read) {
  Outcome o;
  Record r;
  try {
    read(r);
  } catch (const json::SyntaxError& e) {
    o.error = e.what();
    o.line = e.line;
  }
  o.events = std::move(r.events);
  return o;
}

/// The first place two runs part, or "".
std::string parting(const Outcome& want, const Outcome& got) {
  for (std::size_t i = 0; i < std::max(want.events.size(), got.events.size()); ++i) {
    const std::string w = i < want.events.size() ? want.events[i] : "(no more)";
    const std::string g = i < got.events.size() ? got.events[i] : "(no more)";
    if (w != g) return "event " + std::to_string(i) + ": library " + w + ", quick " + g;
  }
  if (want.error != got.error || want.line != got.line)
    return "library: " + want.error + " @" + std::to_string(want.line) + "; quick: " + got.error + " @" +
           std::to_string(got.line);
  return "";
}

/// Holds both ways to agreeing on text; whether the quick one took it.
bool agree(const std::string& text, int maxDepth = 200) {
  const Outcome library = outcome([&](Record& r) {
    json::Source s(text);
    json::readByLibrary(s, r, maxDepth);
  });
  const Outcome read = outcome([&](Record& r) {
    json::Source s(text);
    json::read(s, r, maxDepth);
  });
  EXPECT_EQ(parting(library, read), "") << "reading " << Record::shown(text.substr(0, 200));
  Record quick;
  json::Source s(text);
  const bool took = json::readQuickly(s, quick, maxDepth);
  if (took) {
    EXPECT_EQ(library.error, "none") << "the quick reader took what the library refuses: " << Record::shown(text);
  } else {
    EXPECT_TRUE(quick.events.empty()) << "the quick reader told events of a text it left: " << Record::shown(text);
  }
  return took;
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

/// A file read through a source of its descriptor, the library's way and read's.
Outcome fromFile(const fs::path& file, std::uintmax_t limit, bool quickAllowed, bool& endedEarly) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  json::Source s(fd, limit);
  Outcome o = outcome([&](Record& r) {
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
    EXPECT_EQ(parting(library, read), "");
    EXPECT_EQ(libraryEarly, readEarly);
    EXPECT_EQ(readEarly, limit > text.size());
  }
}

}  // namespace
}  // namespace deskside
