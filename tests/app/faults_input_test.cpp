// Bad and outsized input under the tools: a selection of more than 1000 objects, form files
// cut short at every byte, a huge form file loaded while every tool polls. Each is answered
// by the tools' own rules or a clear refusal; no error escapes and nothing is left half-open.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "desktop/windows/FormFile.h"
#include "tests/app/CommandRun.h"
#include "tests/app/FaultsFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using testing::everyTool;
using testing::Lines;

using deskside::testing::readAll;

class InputFaults : public testing::FaultsTest {
 protected:
  void openEveryTool() {
    for (const std::string& t : everyTool())
      if (!testing::isInspector(t) || t == "INSP1024") openTool(t);
  }
};

// More objects selected than the remembered selection holds: the inspector inspects the first,
// Bindlet lists every field at its place, and both follow when the selection shrinks again.
TEST_F(InputFaults, ASelectionOfMoreThan1000Objects) {
  desk.openDocument("form", "Orders");
  for (int i = 0; i < 1100; ++i) desk.addObject("Orders", "Field", "", "", {});
  openTool("INSP1024");
  openTool("BIND800");
  desk.selectAll("Orders");
  tick(2);
  EXPECT_EQ(escaped(), Lines{});
  EXPECT_EQ(text("INSP1024", "currentObject#TEXT"), " #Field3  Field");
  Lines listed = lines("BIND800", "SelectedField");
  ASSERT_EQ(listed.size(), 1100u);
  EXPECT_EQ(listed.front(), "#Field3   Field");
  EXPECT_EQ(listed.back(), "#Field1102   Field");
  desk.select("Orders", {"#Field1000", "#Field1102"});
  tick();
  EXPECT_EQ(text("INSP1024", "currentObject#TEXT"), " #Field1000  Field");
  EXPECT_EQ(lines("BIND800", "SelectedField"), (Lines{"#Field1000   Field", "#Field1102   Field"}));
  desk.select("Orders", {});
  tick();
  EXPECT_EQ(text("INSP1024", "currentObject#TEXT"), " #Form1  Form");
  EXPECT_TRUE(lines("BIND800", "SelectedField").empty());
  EXPECT_EQ(escaped(), Lines{});
  for (const char* tool : {"INSP1024", "BIND800"}) EXPECT_TRUE(timer(tool).has_value()) << tool;
}

// A sample form file cut anywhere is refused with the file's name (and a line when it has
// one); no window is opened, and the tools polling beside go on undisturbed.
TEST_F(InputFaults, AFormFileCutShortAnywhereIsRefusedAndOpensNothing) {
  const std::string whole = readAll(fs::path(DESKSIDE_SOURCE_DIR) / "samples" / "orders.form.json");
  ASSERT_GT(whole.size(), 1000u);
  openEveryTool();
  tick();
  const std::vector<std::string> before = desk.formNames();
  const fs::path cut = dir.path() / "cut.form.json";
  long lines = std::count(whole.begin(), whole.end(), '\n') + 1;
  // Every byte of the head, where the structure opens, then every seventh.
  for (std::size_t n = 0; n < whole.size(); n += n < 1024 ? 1 : 7) {
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << whole.substr(0, n);
    try {
      loadFormFile(desk, cut);
      // Cutting away only the trailing blanks leaves a whole form.
      EXPECT_EQ(whole.substr(n).find_first_not_of(" \n\r\t"), std::string::npos) << "loaded at " << n << " bytes";
      desk.close(desk.formNames().front());
    } catch (const FormFileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(cut.string(), 0), 0u) << e.what();
      EXPECT_LE(e.line, lines) << e.what();
    }
    if (desk.formNames() != before) {
      ADD_FAILURE() << "a window was left open at " << n << " bytes";
      break;
    }
  }
  tick();
  EXPECT_EQ(escaped(), Lines{});
}

// A form file of thousands of objects (made and saved here, far below the size limit) loads
// while every tool polls, and each tool takes it as its subject.
TEST_F(InputFaults, AHugeFormFileLoadsUnderEveryTool) {
  desk.openDocument("form", "Big");
  for (int box = 0; box < 50; ++box) {
    desk.addObject("Big", "Box", "b" + std::to_string(box), "", {});
    for (int i = 0; i < 100; ++i)
      desk.addObject("Big", "Field", "", "b" + std::to_string(box), {{"Position", "(" + std::to_string(i * 10) + ",0)"}});
  }
  const fs::path file = dir.path() / "big.form.json";
  saveFormFile(desk, desk.window("Big").id, file);
  desk.close("Big");
  openEveryTool();
  loadFormFile(desk, file);
  desk.selectAll("Big");
  tick(2);
  EXPECT_EQ(desk.objectOrder(desk.window("Big")).size(), 5051u);  // the page, the boxes, the fields
  EXPECT_EQ(escaped(), Lines{});
  for (const std::string& t : everyTool()) {
    if (!desk.findWindow(t)) continue;
    EXPECT_TRUE(visible(t)) << t;
    EXPECT_TRUE(timer(t).has_value()) << t;
  }
  EXPECT_EQ(text("POSIMARK", "SearchText"), "Coordinates for Big");
  EXPECT_EQ(text("SHRINKLE", "SearchText"), "Big");
  EXPECT_EQ(text("INSP1024", "currentObject#TEXT"), " b0  Box");
}

// A form file's texts and names reach the terminal through `sheet` and `shrink --dry-run`: a
// control character in them (an escape sequence that recolours or retitles the terminal, a
// line break that starts a line of its own) is written as \xNN, like the errors' bytes.
TEST_F(InputFaults, AFormFilesControlCharactersReachNoTerminal) {
  const fs::path form = dir.path() / "escapes.form.json";
  std::ofstream(form) << R"j({"format": 1, "kind": "form", "title": "Escapes", "object": {"class": "Form", "children": [
      {"class": "Page", "children": [
        {"class": "Text", "name": "ti\u001b]0;owned\u0007tle",
         "properties": {"Text": "red\u001b[31m\nnext", "Size": "(1440,360)"}}]}]}})j";
  const struct {
    std::vector<std::string> args;
    const char* shows;
  } cases[] = {
      {{"sheet", form.string(), "--all"}, "red\\x1B[31m\\x0Anext"},
      {{"shrink", form.string(), "--factor", "0.5", "--dry-run"}, "ti\\x1B]0;owned\\x07tle.Size: (1440,360) -> (720,180)"},
  };
  for (const auto& c : cases) {
    auto [status, said] = testing::deskside(c.args);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find(c.shows), std::string::npos) << said;
    const auto control = [](char ch) { return ch != '\n' && static_cast<unsigned char>(ch) < 0x20; };
    EXPECT_TRUE(std::none_of(said.begin(), said.end(), control)) << c.args[0] << ": " << said;
  }
}

}  // namespace
}  // namespace deskside
