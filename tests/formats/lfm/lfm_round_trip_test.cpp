// Writing back what was read: byte for byte when nothing changed, only the changed lines after a
// change.
#include <gtest/gtest.h>

#include "formats/lfm/Reader.h"
#include "formats/lfm/Writer.h"
#include "LfmTestSupport.h"

namespace deskside::lfm {
namespace {

using test::lineDiff;
using Lines = std::vector<std::string>;

// The corpus is every construct the format has; each file must come back exactly.
TEST(LfmRoundTrip, EveryCorpusFileIsWrittenBackByteForByte) {
  const auto files = test::corpusFiles();
  // With no files found, the loop below would pass without checking anything.
  ASSERT_GE(files.size(), 5u);
  for (const auto& f : files) {
    const std::string text = test::readBytes(f);
    const Document doc = readLfmFile(f);
    EXPECT_EQ(writeLfm(doc), text) << f;
  }
}

Document read(const std::string& text) { return readLfm(text, "test.lfm"); }

// The comment after Left and the blanks after "Columns = <" and the first item's "end" are there
// to be kept: a writer that dropped them would show extra lines in the diffs below.
const std::string kForm =
    "object Form1: TForm1\n"
    "  Left = 10 // where it opens\n"
    "  Width = 320\n"
    "  Caption = 'One'\n"
    "  object Label1: TLabel\n"
    "    Left = 8\n"
    "    Caption = 'Hello'\n"
    "  end\n"
    "  object Grid: TDBGrid\n"
    "    Columns = <    \n"
    "      item\n"
    "        Width = 80\n"
    "      end    \n"
    "      item\n"
    "        Title.Caption = 'Two'\n"
    "      end>\n"
    "  end\n"
    "end\n";

TEST(LfmRoundTrip, AChangedValueTouchesOnlyItsLine) {
  Document doc = read(kForm);
  // Values are given decoded, and the writer does the quoting: It's comes out as 'It''s'.
  doc.root.findObject("Label1")->set("Caption", Value::ofString("It's"));
  doc.root.set("Left", Value::ofInteger(12));
  // The diff follows the order of the text, not of the edits, so Left comes first although it was
  // set last.
  EXPECT_EQ(lineDiff(kForm, writeLfm(doc)),
            (Lines{"-  Left = 10 // where it opens", "+  Left = 12 // where it opens", "-    Caption = 'Hello'",
                   "+    Caption = 'It''s'"}));
}

TEST(LfmRoundTrip, SettingTheValueAPropertyHasChangesNothing) {
  Document doc = read(kForm);
  doc.root.set("Width", Value::ofInteger(320));
  doc.root.set("Caption", Value::ofString("One"));
  EXPECT_EQ(writeLfm(doc), kForm);
}

TEST(LfmRoundTrip, ANewPropertyGoesOnALineAfterTheLastOfItsObject) {
  Document doc = read(kForm);
  doc.root.findObject("Label1")->set("Font.Name", Value::ofString("Arial"));
  doc.root.set("Font.Style", Value::ofSet({"fsBold"}));
  EXPECT_EQ(lineDiff(kForm, writeLfm(doc)), (Lines{"+  Font.Style = [fsBold]", "+    Font.Name = 'Arial'"}));
  const std::string out = writeLfm(doc);
  // The diff shows which lines were added but not where. This pins the place: after the root's
  // last property and before its first child.
  EXPECT_NE(out.find("  Caption = 'One'\n  Font.Style = [fsBold]\n  object Label1"), std::string::npos) << out;
}

TEST(LfmRoundTrip, APropertyOfACollectionItemChangesOrIsAddedInPlace) {
  Document doc = read(kForm);
  Property* cols = doc.root.findObject("Grid")->find("Columns");
  ASSERT_NE(cols, nullptr);
  cols->value.entries[0].set("Width", Value::ofInteger(64));
  // The second item has only Title.Caption, so this adds a line, while the same call on the first
  // item replaces 80 with 64.
  cols->value.entries[1].set("Width", Value::ofInteger(48));
  EXPECT_EQ(lineDiff(kForm, writeLfm(doc)),
            (Lines{"-        Width = 80", "+        Width = 64", "+        Width = 48"}));
}

TEST(LfmRoundTrip, ARemovedPropertyOrObjectTakesItsLinesWithIt) {
  Document doc = read(kForm);
  doc.root.remove("Width");
  // The object is only marked here; the writer then leaves out its whole block, from header to
  // end.
  doc.root.findObject("Label1")->removed = true;
  EXPECT_EQ(lineDiff(kForm, writeLfm(doc)), (Lines{"-  Width = 320", "-  object Label1: TLabel", "-    Left = 8",
                                                   "-    Caption = 'Hello'", "-  end"}));
}

TEST(LfmRoundTrip, ANewObjectGoesBeforeItsParentsEnd) {
  Document doc = read(kForm);
  Object& o = doc.root.addChild("Source", "TDataSource");
  o.set("DataSet", Value::ofIdentifier("Table1"));
  EXPECT_EQ(lineDiff(kForm, writeLfm(doc)),
            (Lines{"+  object Source: TDataSource", "+    DataSet = Table1", "+  end"}));
  // Reading the result back shows that the new block parses and landed inside Form1, beside Label1
  // and Grid.
  const Document again = read(writeLfm(doc));
  EXPECT_EQ(again.root.children.size(), 3u);
}

TEST(LfmRoundTrip, ARenamedObjectChangesItsHeaderLineAlone) {
  Document doc = read(kForm);
  doc.root.findObject("Label1")->rename("Greeting");
  EXPECT_EQ(lineDiff(kForm, writeLfm(doc)), (Lines{"-  object Label1: TLabel", "+  object Greeting: TLabel"}));
}

// Found by the fuzz target: a string followed at once by the next property's name.
TEST(LfmRoundTrip, AValueWrittenAnewDoesNotRunIntoWhatFollowsIt) {
  // The string #0 ends where r begins, since r is no digit. Once the value is 5 nothing marks that
  // border, so the writer must put a blank between them, or the text would hold 5r.
  Document doc = read("object F: T  Left =#0r  = 1\nend\n");
  doc.root.set("Left", Value::ofInteger(5));
  EXPECT_EQ(writeLfm(doc), "object F: T  Left =5 r  = 1\nend\n");
  Document sets = read("object F: T\n  A = []B = 1\nend\n");
  sets.root.props[0].value = Value::ofSet({"x"});
  // The value was assigned directly and not through set, so the flag that has it written anew is
  // raised by hand.
  sets.root.props[0].changed = true;
  sets.root.set("C", Value::ofInteger(2));
  // The three are A, B and C: B, which stood right against the old [], must survive both the
  // longer set before it and the added property.
  EXPECT_EQ(read(writeLfm(sets)).root.props.size(), 3u) << writeLfm(sets);
}

TEST(LfmRoundTrip, LinesAddedToACrLfFileEndInCrLf) {
  // A line added with a bare \n would leave the file with two kinds of line end.
  const std::string text = "object F: TForm\r\n  Left = 1\r\nend\r\n";
  Document doc = read(text);
  doc.root.set("Top", Value::ofInteger(2));
  EXPECT_EQ(writeLfm(doc), "object F: TForm\r\n  Left = 1\r\n  Top = 2\r\nend\r\n");
}

TEST(LfmRoundTrip, ADocumentMadeFromNothingReadsBackTheSame) {
  Document doc = newDocument("new.lfm", "Form1", "TForm1");
  // The tab is written as a code between two quoted pieces, 'Tab'#9'here', and must come back as
  // one string.
  doc.root.set("Caption", Value::ofString("Tab\there"));
  doc.root.set("Lines", Value::ofList({Value::ofString("a"), Value::ofInteger(2)}));
  Value cols;
  // A collection is put together by hand: the kind is set, and each entry then takes properties
  // through set as an object does.
  cols.kind = ValueKind::collection;
  cols.entries.resize(1);
  cols.entries[0].set("Width", Value::ofInteger(5));
  doc.root.set("Columns", cols);
  doc.root.set("Data", Value::ofBinary(std::string("\x01\xFF", 2)));
  // Written as 2.0, because a plain 2 would read back as an integer, like the one in Lines, and no
  // longer be the same value.
  doc.root.set("Scale", Value::ofNumber(2));
  // With an empty name the header holds the class alone, without a colon.
  doc.root.addChild("", "TMenuItem").set("Caption", Value::ofString("-"));
  const std::string text = writeLfm(doc);
  EXPECT_EQ(text,
            "object Form1: TForm1\n"
            "  Caption = 'Tab'#9'here'\n"
            "  Lines = (\n"
            "    'a'\n"
            "    2\n"
            "  )\n"
            "  Columns = <\n"
            "    item\n"
            "      Width = 5\n"
            "    end>\n"
            "  Data = {\n"
            "    01FF}\n"
            "  Scale = 2.0\n"
            "  object TMenuItem\n"
            "    Caption = '-'\n"
            "  end\n"
            "end\n");
  const Document back = read(text);
  // Compares the values themselves, so a mistake that writer and expected text share would still
  // show when read back.
  for (const char* p : {"Caption", "Lines", "Columns", "Data", "Scale"})
    EXPECT_TRUE(back.root.find(p)->value.same(doc.root.find(p)->value)) << p;
}

}  // namespace
}  // namespace deskside::lfm
