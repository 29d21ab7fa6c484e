// Lazarus form files through the form-file layer and the batch commands: a round trip gives the
// file back byte for byte, a shrink changes only the lines of what it rescales, the mapping's
// values survive a JSON form file, and what cannot be read or written is refused whole.
#include <gtest/gtest.h>

#include "app/batch/ConvertCommand.h"
#include "app/batch/ShrinkCommand.h"
#include "desktop/windows/FormFile.h"
#include "frame/HostError.h"
#include "tests/formats/lfm/LfmTestSupport.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;

using deskside::testing::readAll;

class LfmFilesTest : public testing::DesktopTest {
 protected:
  fs::path file(const std::string& name) { return dir.path() / name; }
  static fs::path corpus(const std::string& name) { return lfm::test::corpusDir() / name; }
  int convert(const fs::path& in, const fs::path& to) {
    err.str("");
    return app::runConvert(in, to, err);
  }
  int shrink(const fs::path& in, const fs::path& to, bool dryRun = false) {
    app::ShrinkOptions o;
    o.files = {in};
    o.factor = "0.8";
    if (!to.empty()) o.output = to;
    o.dryRun = dryRun;
    out.str("");
    err.str("");
    return app::runShrink(o, out, err);
  }
  /// A property's text, or what reading it raised.
  std::string readable(WinId w, ObjId o, const std::string& p) {
    try {
      return desk.getPropertyAsString(w, o, p);
    } catch (const HostError& e) {
      desk.errorClear();
      return "raised: " + e.text();
    }
  }
  void write(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
  }
  std::ostringstream out, err;
};

TEST_F(LfmFilesTest, ConvertingEveryCorpusFileToLfmGivesItBackByteForByte) {
  for (const fs::path& f : lfm::test::corpusFiles()) {
    ASSERT_EQ(convert(f, file("same.lfm")), 0) << f << ": " << err.str();
    EXPECT_EQ(readAll(file("same.lfm")), readAll(f)) << f;
  }
}

/// The property a changed line writes: its name, or "(item)" for an item of a list.
std::string propertyOf(std::string line) {
  line.erase(0, line.find_first_not_of(" +-"));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const auto eq = line.find(" = ");
  if (eq != std::string::npos) return line.substr(0, eq);
  return line.find_first_not_of("0123456789") == std::string::npos ? "(item)" : line;
}

// What a rescaling may touch: places and sizes, fonts (a control that showed its parent's font
// takes over all of its lines before one changes), the size to fit, line and column widths.
// Everything else of the file stays as it was.
TEST_F(LfmFilesTest, AShrinkChangesOnlyGeometryFontAndSizeToFitLines) {
  const std::set<std::string> allowed{"Left", "Top", "Width", "Height", "ClientWidth", "ClientHeight", "Font.Name",
                                      "Font.Size", "Font.Height", "Font.Style", "Font.Color", "ParentFont", "AutoSize", "Pen.Width",
                                      "DefaultColWidth", "(item)"};
  for (const fs::path& f : lfm::test::corpusFiles()) {
    ASSERT_EQ(shrink(f, file("small.lfm")), 0) << f << ": " << err.str();
    const auto diff = lfm::test::lineDiff(readAll(f), readAll(file("small.lfm")));
    EXPECT_FALSE(diff.empty()) << f;
    for (const std::string& line : diff) EXPECT_TRUE(allowed.count(propertyOf(line))) << f << ": " << line;
  }
}

TEST_F(LfmFilesTest, ADryRunListsEachValueWithItsRoundingAndWritesNothing) {
  ASSERT_EQ(shrink(corpus("customers.lfm"), file("never.lfm"), true), 0) << err.str();
  EXPECT_FALSE(fs::exists(file("never.lfm")));
  const std::string lines = out.str();
  const std::string prefix = file("never.lfm").string();
  EXPECT_NE(lines.find(prefix + ":24: NameEdit.Left: 96 -> 77 (1152 twips at 96 ppi = 76.80 px, rounded to 77)\n"),
            std::string::npos) << lines;
  EXPECT_NE(lines.find(prefix + ":15: NameLabel.Font.Name: (none) -> 'Arial'\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find(prefix + ":15: NameLabel.Font.Height: (none) -> -9 (7 pt at 96 ppi = 9.33 px, rounded to 9)\n"),
            std::string::npos) << lines;
  EXPECT_NE(lines.find("customers.lfm: 17 of 17 objects changed, 8 fonts replaced; nothing written (--dry-run)"),
            std::string::npos) << lines;
}

// Blocks written without a name are listed by their class: two of one class are still two
// blocks, each with its own changes at its own lines.
TEST_F(LfmFilesTest, ADryRunListsTwoUnnamedBlocksOfOneClassApart) {
  write(file("two.lfm"),
        "object Form1: TForm1\n  Left = 0\n  Top = 0\n  Width = 640\n  Height = 480\n"
        "  object TLabel\n    Left = 100\n    Top = 20\n  end\n"
        "  object TLabel\n    Left = 100\n    Top = 60\n  end\nend\n");
  ASSERT_EQ(shrink(file("two.lfm"), {}, true), 0) << err.str();
  const std::string lines = out.str(), prefix = file("two.lfm").string();
  for (const char* line : {":7: TLabel.Left: 100 -> 80", ":8: TLabel.Top: 20 -> 16", ":11: TLabel.Left: 100 -> 80",
                           ":12: TLabel.Top: 60 -> 48"})
    EXPECT_NE(lines.find(prefix + line), std::string::npos) << line << "\n" << lines;
}

// The mapped values of each object are the same read from the .lfm file and from the JSON form
// file it converts to; what the mapping does not know stays in the .lfm file alone.
TEST_F(LfmFilesTest, TheMappedValuesSurviveAJsonFormFile) {
  for (const fs::path& f : lfm::test::corpusFiles()) {
    ASSERT_EQ(convert(f, file("f.form.json")), 0) << f << ": " << err.str();
    const WinId a = loadFormFile(desk, f, "from lfm");
    const WinId b = loadFormFile(desk, file("f.form.json"), "from json");
    const auto names = desk.objectNames(a);
    EXPECT_EQ(names, desk.objectNames(b)) << f;
    for (const std::string& n : names) {
      const Object& x = desk.object(desk.window(a), n);
      const Object& y = desk.object(desk.window(b), n);
      EXPECT_EQ(x.cls, y.cls) << n;
      for (const PropDef& p : x.classDef->props)
        if (p.access == Access::ReadWrite && p.type != PropType::ObjRef)
          EXPECT_EQ(readable(a, x.id, p.name), readable(b, y.id, p.name)) << f << " " << n << "." << p.name;
      EXPECT_EQ(x.columnWidths, y.columnWidths) << n;
    }
    desk.closeWindow(a);
    desk.closeWindow(b);
  }
}

TEST_F(LfmFilesTest, AClassOfItsOwnIsMarkedForeignInAJsonFormFile) {
  ASSERT_EQ(convert(corpus("values.lfm"), file("v.form.json")), 0) << err.str();
  const std::string json = readAll(file("v.form.json"));
  EXPECT_NE(json.find("\"class\": \"TCheckBox\",\n"), std::string::npos);
  EXPECT_NE(json.find("\"foreign\": true"), std::string::npos);
  std::string host = json;
  host.replace(host.find("\"TCheckBox\""), 11, "\"Box\"");
  write(file("box.form.json"), host);
  EXPECT_EQ(convert(file("box.form.json"), file("x.lfm")), 1);
  EXPECT_NE(err.str().find("Box is a class of the host, not a foreign one"), std::string::npos) << err.str();
  std::string unmarked = json;
  unmarked.erase(unmarked.find("\"foreign\": true,"), 16);
  write(file("unmarked.form.json"), unmarked);
  EXPECT_EQ(convert(file("unmarked.form.json"), file("x.lfm")), 1);
  EXPECT_NE(err.str().find("there is no class \"TCheckGroup\""), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(file("x.lfm")));
}

TEST_F(LfmFilesTest, ABadFileIsRefusedNamingItsLineAndLeavesNoWindow) {
  write(file("bad.lfm"), "object F: TForm\n  object B: TButton\n    Caption = 'x\n  end\nend\n");
  const auto before = desk.windowNames().size();
  try {
    loadFormFile(desk, file("bad.lfm"));
    FAIL() << "no error";
  } catch (const FormFileError& e) {
    EXPECT_EQ(std::string(e.what()), file("bad.lfm").string() + ":3: a string is not closed before the end of its line");
  }
  EXPECT_EQ(desk.windowNames().size(), before);
  EXPECT_EQ(convert(file("bad.lfm"), file("out.lfm")), 1);
  EXPECT_FALSE(fs::exists(file("out.lfm")));
}

// A frame gives its form no place (its place comes from the form that holds it): the file stays
// without one until the window is really moved, and then it says where the window is.
TEST_F(LfmFilesTest, AFormWithoutAPlaceIsGivenOneOnlyOnceItsWindowMoves) {
  fs::copy_file(corpus("frame.lfm"), file("frame.lfm"));
  const WinId id = loadFormFile(desk, file("frame.lfm"));
  saveFormFile(desk, id, file("frame.lfm"));
  EXPECT_EQ(readAll(file("frame.lfm")), readAll(corpus("frame.lfm")));
  desk.setWindowPosition(id, WindowPlace{150, 300, 4500, 3000});
  saveFormFile(desk, id, file("frame.lfm"));
  EXPECT_EQ(lfm::test::lineDiff(readAll(corpus("frame.lfm")), readAll(file("frame.lfm"))),
            (std::vector<std::string>{"+  Left = 10", "+  Top = 20", "+  Width = 300", "+  Height = 200"}));
}

// A label and a single-line edit size to fit in a Lazarus form unless their AutoSize line says
// otherwise: a new file made from a JSON form must say so for the objects the host does not size
// to fit, or they read back (and lay out in the program) sized to fit.
TEST_F(LfmFilesTest, ANewLfmFileKeepsWhichObjectsSizeToFit) {
  write(file("fit.form.json"),
        R"j({"format": 1, "kind": "form", "title": "Fit", "object": {"class": "Form", "children": [
             {"class": "Page", "children": [
               {"class": "Text", "name": "Fixed", "properties": {"Text": "a", "Size": "(1500,600)"}},
               {"class": "Text", "name": "Fits", "properties": {"Text": "b", "Design.SizeToFit": "True"}},
               {"class": "Field", "name": "Tall", "properties": {"Size": "(3000,1200)"}},
               {"class": "Button", "name": "Press", "properties": {"LabelText": "c"}}]}]}})j");
  ASSERT_EQ(convert(file("fit.form.json"), file("fit.lfm")), 0) << err.str();
  const WinId a = loadFormFile(desk, file("fit.form.json"), "from json");
  const WinId b = loadFormFile(desk, file("fit.lfm"), "from lfm");
  for (const char* name : {"Fixed", "Fits", "Tall", "Press"})
    EXPECT_EQ(readable(b, desk.object(desk.window(b), name).id, "Design.SizeToFit"),
              readable(a, desk.object(desk.window(a), name).id, "Design.SizeToFit"))
        << name << "\n" << readAll(file("fit.lfm"));
}

// A change the format cannot hold stops the save, and the old file stays as it was.
TEST_F(LfmFilesTest, ASaveTheFormatCannotHoldWritesNothing) {
  fs::copy_file(corpus("plain.lfm"), file("plain.lfm"));
  const WinId id = loadFormFile(desk, file("plain.lfm"));
  Window& w = desk.window(id);
  desk.setProperty(id, desk.object(w, "Edit1").id, "FieldName", "Name");
  EXPECT_THROW(saveFormFile(desk, id, file("plain.lfm")), FormFileError);
  EXPECT_EQ(readAll(file("plain.lfm")), readAll(corpus("plain.lfm")));
  desk.setProperty(id, desk.object(w, "Edit1").id, "FieldName", "");
  desk.setProperty(id, desk.object(w, "Label1").id, "Text", "Your full name");
  saveFormFile(desk, id, file("plain.lfm"));
  EXPECT_EQ(lfm::test::lineDiff(readAll(corpus("plain.lfm")), readAll(file("plain.lfm"))),
            (std::vector<std::string>{"-    Caption = 'Your name'", "+    Caption = 'Your full name'"}));
}

}  // namespace
}  // namespace deskside
