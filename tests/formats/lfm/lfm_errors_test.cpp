// Bad input: one clear error naming the file and the line, for every kind of fault.
#include <gtest/gtest.h>

#include "formats/lfm/Reader.h"
#include "LfmTestSupport.h"

namespace deskside::lfm {
namespace {

// One row of the table. The message is compared with the whole of what(), so file name, line
// number and wording are all fixed by it, while the label serves only to tell the rows apart in a
// failure.
struct BadInput {
  const char* what;
  std::string text;
  const char* message;  ///< what() in full
};

const std::string kHead = "object Form1: TForm1\n  Left = 1\n";

const BadInput kBad[] = {
    {"empty", "", "bad.lfm:1: the file holds no object"},
    {"only a comment", "// nothing\n", "bad.lfm:1: the file holds no object"},
    {"truncated block", kHead + "  object B: TButton\n  end\n",
     "bad.lfm:1: object Form1: TForm1 is not closed: the file ends before its end"},
    {"truncated child", kHead + "  object B: TButton\n    Width = 3\n",
     "bad.lfm:3: object B: TButton is not closed: the file ends before its end"},
    {"unbalanced end", kHead + "end\nend\n", "bad.lfm:4: an end with no open object"},
    {"end first", "end\n", "bad.lfm:1: an end with no open object"},
    {"second object", kHead + "end\nobject F2: TForm\nend\n",
     "bad.lfm:4: a second object after the end of the first; a form file holds one"},
    {"text after", kHead + "end\n= 4\n", "bad.lfm:4: \"=\" after the end of the form"},
    {"unknown keyword at the top", "objekt Form1: TForm1\nend\n",
     "bad.lfm:1: unknown keyword \"objekt\": a form file starts with object, inherited or inline"},
    {"unknown keyword in a block", kHead + "  objet B: TButton\n  end\nend\n",
     "bad.lfm:3: unknown keyword \"objet\"; expected a property (Name = value), object, inherited, inline or end"},
    {"property without =", kHead + "  Caption 'x'\nend\n",
     "bad.lfm:3: unknown keyword \"Caption\"; expected a property (Name = value), object, inherited, inline or end"},
    {"property without value", kHead + "  Caption =\n  Top = 2\nend\n",
     "bad.lfm:3: the property Caption has no value after its ="},
    {"stray character", kHead + "  = 3\nend\n",
     "bad.lfm:3: unexpected \"=\" in Form1: TForm1; expected a property (Name = value), object, inherited, inline or end"},
    {"bad value", kHead + "  Top = ;\nend\n", "bad.lfm:3: unexpected \";\" where the value of Top should be"},
    {"file cut after =", kHead + "  Top = ", "bad.lfm:3: the file ends where the value of Top should be"},
    {"property after children", kHead + "  object B: TButton\n  end\n  Top = 2\nend\n",
     "bad.lfm:5: the property Top of Form1: TForm1 comes after its child objects; properties come first"},
    {"no class", "object\nend\n", "bad.lfm:1: object is followed by \"end\", not by a name or class"},
    {"name without class", "object F:\nend\n", "bad.lfm:1: \"F:\" is followed by \"end\", not by a class"},
    {"bad index", "object F: TF [x]\nend\n", "bad.lfm:1: the index of F: TF is \"x\", not an integer"},
    {"unclosed string", kHead + "  Caption = 'abc\nend\n", "bad.lfm:3: a string is not closed before the end of its line"},
    {"bad escape", kHead + "  Caption = 'a'#x\nend\n",
     "bad.lfm:3: a # is followed by \"x\", not by a character code"},
    {"bad hex escape", kHead + "  Caption = #$\nend\n",
     "bad.lfm:3: a #$ is followed by the control character 0x0A, not by a character code"},
    {"escape beyond Unicode", kHead + "  Caption = #1114112\nend\n",
     "bad.lfm:3: the character code #1114112 is beyond Unicode"},
    {"lone high surrogate", kHead + "  Caption = #55357'x'\nend\n",
     "bad.lfm:3: the character code #55357 is the first half of a UTF-16 pair without its second"},
    {"lone low surrogate", kHead + "  Caption = #56832\nend\n",
     "bad.lfm:3: the character code #56832 is the second half of a UTF-16 pair without its first"},
    {"plus without string", kHead + "  Caption = 'a'\n    + 3\nend\n", "bad.lfm:4: a + is followed by \"3\", not by a string"},
    {"not UTF-8", kHead + "  Caption = 'caf\xE9'\nend\n", "bad.lfm:3: a string is not valid UTF-8"},
    {"number into letters", kHead + "  Top = 12px\nend\n", "bad.lfm:3: the number 12 runs into \"px\""},
    {"huge integer", kHead + "  Top = 99999999999999999999\nend\n",
     "bad.lfm:3: the number 99999999999999999999 is too large"},
    {"empty hex", kHead + "  Top = $\nend\n", "bad.lfm:3: a $ is followed by no hex digits"},
    {"unclosed set", kHead + "  Anchors = [akTop akLeft]\nend\n",
     "bad.lfm:3: a set is not closed: \"akLeft\" where a , or ] should be"},
    {"set of strings", kHead + "  Anchors = ['a']\nend\n", "bad.lfm:3: a set holds names or integers, not \"'\""},
    {"unclosed list", kHead + "  Lines = (\n    'a'\n", "bad.lfm:3: a list is not closed: the file ends before its )"},
    {"unclosed collection", kHead + "  Columns = <\n    item\n    end\n",
     "bad.lfm:3: a collection is not closed: the file ends before its >"},
    {"collection without items", kHead + "  Columns = < Width = 3 >\nend\n",
     "bad.lfm:3: a collection holds items (item ... end), not \"Width\""},
    {"unclosed item", kHead + "  Columns = <\n    item\n      Width = 3\n",
     "bad.lfm:4: an item is not closed: the file ends before its end"},
    {"odd binary", kHead + "  Data = {\n    ABC\n  }\nend\n", "bad.lfm:3: binary data holds an odd number of hex digits"},
    {"bad binary", kHead + "  Data = {\n    AG\n  }\nend\n", "bad.lfm:4: binary data holds \"G\", which is no hex digit"},
    {"unclosed binary", kHead + "  Data = {\n    AB\n", "bad.lfm:3: binary data is not closed: the file ends before its }"},
    {"control character", kHead + "  \x01Top = 1\nend\n",
     "bad.lfm:3: unexpected control character 0x01 in Form1: TForm1; expected a property (Name = value), object, "
     "inherited, inline or end"},
};

// A row that throws nothing is recorded and the loop goes on, so one run shows every such row. An
// exception of another type is not caught here and ends the test at that row.
TEST(LfmErrors, EachBadInputGivesOneErrorNamingFileAndLine) {
  for (const BadInput& b : kBad) {
    try {
      // The text is handed over directly; the second argument is only the name that errors carry.
      readLfm(b.text, "bad.lfm");
      ADD_FAILURE() << b.what << ": no error";
    } catch (const LfmError& e) {
      // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
      EXPECT_STREQ(e.what(), b.message) << b.what;
      EXPECT_EQ(e.file, "bad.lfm") << b.what;
    }
  }
}

// A file nested past the limit is refused, not read into a deep recursion.
TEST(LfmErrors, NestingPastTheLimitIsRefused) {
  // The loop includes its upper bound and so opens kMaxDepth + 2 objects, 66 for a limit of 64.
  // None is closed, so the limit has to be checked on the way down: a reader that went on to the
  // end of the text would report an unclosed object instead.
  std::string text;
  for (int i = 0; i <= kMaxDepth + 1; ++i) text += "object O" + std::to_string(i) + ": T\n";
  try {
    readLfm(text, "deep.lfm");
    FAIL() << "no error";
  } catch (const LfmError& e) {
    // The 64 is written out, so a change of kMaxDepth needs a change here too. The reason is the
    // message without file and line.
    EXPECT_EQ(e.reason, "objects and values nest deeper than 64 levels");
  }
  // The same limit reached through values: one property whose lists open 10000 deep inside a
  // single object.
  std::string lists = "object F: T\n  L = " + std::string(10000, '(');
  EXPECT_THROW(readLfm(lists, "deep.lfm"), LfmError);
}

TEST(LfmErrors, AFileThatCannotBeReadIsNamed) {
  try {
    readLfmFile(test::corpusDir() / "nosuch.lfm");
    FAIL() << "no error";
  } catch (const LfmError& e) {
    EXPECT_EQ(e.line, 0);
    // Searched for and not compared in full, since the path before the file name depends on where
    // the test data lies.
    EXPECT_NE(std::string(e.what()).find("nosuch.lfm: cannot be read"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace deskside::lfm
