// `deskside render`: a form file drawn to SVG by the page's rules, written whole or not at all.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/web/RenderCommand.h"
#include "app/web/SvgWriter.h"
#include "desktop/windows/FormFile.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::web {
namespace {

namespace fs = std::filesystem;

using deskside::testing::readAll;

class SvgTest : public testing::DesktopTest {
 protected:
  void buildSmall() {
    desk.openDocument("form", "Small <&>");
    desk.move("Small <&>", 0, 0, 3000, 1500);
    desk.addObject("Small <&>", "Box", "frame", "", {{"Position", "(150,150)"}, {"Size", "(1500,750)"}, {"Color", "Red"},
                                                      {"Frame.Style", "DashedFrame"}, {"Frame.Thickness", "30"}});
    desk.addObject("Small <&>", "Text", "label", "frame", {{"Position", "(150,150)"}, {"Text", "Total \"net\" < 5"}});
    desk.addObject("Small <&>", "Button", "secret", "", {{"LabelText", "Hidden"}, {"Visible", "False"}});
  }
};

TEST_F(SvgTest, DrawsObjectsAtTheirPixelPlacesWithEscapedTexts) {
  buildSmall();
  std::string svg = windowSvg(desk, desk.window("Small <&>"));
  EXPECT_NE(svg.find("width=\"200\" height=\"100\""), std::string::npos) << svg;  // 3000 x 1500 twips
  EXPECT_NE(svg.find("<title>Small &lt;&amp;&gt;</title>"), std::string::npos);
  // The box: 150 twips is 10 pixels; red fill; a dashed frame two pixels wide.
  EXPECT_NE(svg.find("<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" fill=\"#ff0000\" stroke=\"#000000\" "
                     "stroke-width=\"2\" stroke-dasharray=\"4 2\"/>"),
            std::string::npos)
      << svg;
  // The text inside the box, at (150,150) + (150,150) = 20 pixels.
  EXPECT_NE(svg.find("<svg x=\"20\" y=\"20\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("Total &quot;net&quot; &lt; 5"), std::string::npos) << svg;
  // In design a hidden object is drawn faded; in run it is left out.
  EXPECT_NE(svg.find("opacity=\"0.4\""), std::string::npos);
  EXPECT_NE(svg.find(">Hidden<"), std::string::npos);
  desk.setMode("Small <&>", "run");
  svg = windowSvg(desk, desk.window("Small <&>"));
  EXPECT_EQ(svg.find(">Hidden<"), std::string::npos);
}

TEST_F(SvgTest, RenderWritesTheFileAndLeavesNothingBehindOnFailure) {
  buildSmall();
  fs::path form = dir.path() / "small.json";
  saveFormFile(desk, desk.window("Small <&>").id, form);
  desk.close("Small <&>");

  fs::path out = dir.path() / "small.svg";
  EXPECT_EQ(deskside::runRender(form, out), 0);
  std::string svg = readAll(out);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg;
  EXPECT_NE(svg.find("fill=\"#ff0000\""), std::string::npos);

  // A broken form file: an error, and the old drawing is left as it was.
  fs::path bad = dir.path() / "bad.json";
  std::ofstream(bad) << "{\n  \"format\": 1,\n  \"kind\": 7\n}\n";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(deskside::runRender(bad, out), 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bad.json:"), std::string::npos) << err;
  EXPECT_EQ(readAll(out), svg);
  // An output that cannot be written.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(deskside::runRender(form, dir.path() / "no-such-dir" / "x.svg"), 1);
  ::testing::internal::GetCapturedStderr();
  for (auto& e : fs::directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename().string().rfind(".small", 0), 0u) << e.path();
}

// A drawing is no form file: it never goes over one of the files given (a forgotten .svg in
// -o), and two files of one name draw into one directory only once, the second refused.
TEST_F(SvgTest, ADrawingNeverReplacesAFormFileOrAnotherDrawing) {
  buildSmall();
  const fs::path form = dir.path() / "small.json", other = dir.path() / "other" / "small.json";
  fs::create_directories(other.parent_path());
  saveFormFile(desk, desk.window("Small <&>").id, form);
  fs::copy_file(form, other);
  desk.close("Small <&>");
  const std::string before = readAll(form);
  fs::create_directories(dir.path() / "out");
  const struct {
    std::vector<fs::path> files;
    fs::path out;
    std::string says;
  } cases[] = {
      {{form}, form, form.string() + ": its drawing would overwrite the form file " + form.string()},
      {{form, other}, dir.path() / "out",
       other.string() + ": its drawing would overwrite the drawing at " + (dir.path() / "out" / "small.svg").string()},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(deskside::runRenderEach(c.files, c.out, 2, err), 1);
    EXPECT_NE(err.str().find("deskside render: " + c.says + "\n"), std::string::npos) << err.str();
    EXPECT_EQ(readAll(form), before);
  }
  EXPECT_EQ(readAll(dir.path() / "out" / "small.svg").rfind("<svg", 0), 0u);
}

}  // namespace
}  // namespace deskside::web
