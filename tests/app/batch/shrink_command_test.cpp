// `deskside shrink`: form files rescaled by the Shrinkle tool in a headless desktop, with the
// same result as the tool gives on the desktop; its lines, its errors and its exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/batch/ShrinkCommand.h"
#include "desktop/windows/FormFile.h"
#include "downscale/Shrinkle.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;

using deskside::testing::readAll;

// DESKSIDE_SOURCE_DIR is a macro the build has to define as a string. The forms under this
// directory are read as inputs, and results go to the test's own directory.
const fs::path kSamples = fs::path(DESKSIDE_SOURCE_DIR) / "samples";

// Tests build a form on the fixture's desktop, save it and close it, then run the command on the
// file and load the result again to read its properties. The command therefore meets the form
// through its file, not through an open window.
class ShrinkCommandTest : public testing::DesktopTest {
 protected:
  fs::path file(const std::string& name) { return dir.path() / name; }

  /// A form file "Fonts" with a box, and two fields of which one is in a fixed font.
  fs::path fontsForm(const std::string& name = "fonts.form.json") {
    // The form counts four objects: the page that comes with it and the three added here. That is
    // the 4 in the "4 of 4 objects" lines below.
    const WinId id = desk.openDocument("form", "Fonts");
    desk.addObject("Fonts", "Box", "box", "", {{"Position", "(1000,1000)"}, {"Size", "(2000,1000)"}});
    // The single object with a fixed font, hence "1 font replaced". It lies in the box, so notices
    // call it #Page2.box.fixed.
    desk.addObject("Fonts", "Field", "fixed", "box", {{"Font.Typeface", "MS Sans Serif"}});
    desk.addObject("Fonts", "Field", "arial", "", {{"Position", "(100,100)"}});
    const fs::path p = file(name);
    saveFormFile(desk, id, p);
    // Closing the window lets one test call this helper several times, although the form is named
    // "Fonts" each time.
    desk.close("Fonts");
    return p;
  }

  // Runs the command and returns its exit status: 0 for success, 1 when a file failed, 2 for bad
  // usage. Both streams are emptied first, so a test can compare the whole text of its latest run.
  int shrink(app::ShrinkOptions o) {
    out.str("");
    err.str("");
    return app::runShrink(o, out, err);
  }
  // The factor stays text because the command itself parses and refuses it. No output is chosen
  // here, so a test that wants a file written must set output or inPlace.
  app::ShrinkOptions byFactor(std::vector<fs::path> files, const std::string& f) {
    app::ShrinkOptions o;
    o.files = std::move(files);
    o.factor = f;
    return o;
  }
  /// A property of an object in a form file, read by loading it.
  std::string propIn(const fs::path& p, const std::string& obj, const std::string& property) {
    const WinId id = loadFormFile(desk, p, "loaded");
    Window& w = desk.window(id);
    // The value is copied before the close, since w refers to the window that is about to go.
    // Closing also frees the name "loaded" for the next call.
    const std::string v = desk.getPropertyAsString(id, desk.object(w, obj).id, property);
    desk.close("loaded");
    return v;
  }

  std::ostringstream out, err;
};

TEST_F(ShrinkCommandTest, BadUsageIsRefusedBeforeAnyFileIsRead) {
  const fs::path f = fontsForm();
  const std::string before = readAll(f);
  // Empty strings stand for options not given, and says is a part of the message, not all of it.
  // 1e400 is past the range of a double; 1e-308 is greater than 0 but under the lower limit of
  // 0.000001, so it gets a message of its own.
  const struct {
    const char* why;
    const char* factor;
    const char* from;
    const char* to;
    bool output;
    bool inPlace;
    const char* says;
  } cases[] = {
      {"no factor", "", "", "", false, true, "give either --factor F or --from SIZE --to SIZE"},
      {"both", "0.5", "1024x768", "800x600", false, true, "give either --factor F or --from SIZE --to SIZE"},
      {"letters", "abc", "", "", false, true, "--factor takes a number greater than 0 and not greater than 1, not \"abc\""},
      {"zero", "0", "", "", false, true, "not \"0\""},
      {"negative", "-0.5", "", "", false, true, "not \"-0.5\""},
      {"above 1", "1.01", "", "", false, true, "not \"1.01\""},
      {"past any number", "1e400", "", "", false, true, "not greater than 1, not \"1e400\""},
      {"too small to show", "1e-308", "", "", false, true, "--factor takes a number of at least 0.000001 (a smaller one shrinks every object to nothing), not \"1e-308\""},
      {"no such step", "", "1024x768", "320x200", false, true, "there is no step from \"1024x768\" to \"320x200\""},
      {"upwards", "", "800x600", "1024x768", false, true, "the steps are 1024x768 -> 800x600, 1024x768 -> 640x480"},
      {"two outputs", "0.5", "", "", true, true, "give -o OUT or --in-place, not both"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    app::ShrinkOptions o = byFactor({f}, c.factor);
    o.from = c.from;
    o.to = c.to;
    // Every row asks for in-place writing, so a factor or step accepted by mistake would alter the
    // input and show in the comparison after the loop.
    o.inPlace = c.inPlace;
    if (c.output) o.output = file("out.json");
    EXPECT_EQ(shrink(o), 2);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_EQ(readAll(f), before);
  EXPECT_FALSE(fs::exists(file("out.json")));
}

TEST_F(ShrinkCommandTest, SeveralFilesNeedAnOutputDirectory) {
  app::ShrinkOptions o = byFactor({fontsForm("a.json"), fontsForm("b.json")}, "0.5");
  // This path does not exist yet, so it cannot be the directory that two results need. That is bad
  // usage, status 2, rather than the failure of one file.
  o.output = file("out.json");
  EXPECT_EQ(shrink(o), 2);
  EXPECT_NE(err.str().find("with several files, -o names an existing directory"), std::string::npos) << err.str();
  fs::create_directory(file("out"));
  o.output = file("out");
  EXPECT_EQ(shrink(o), 0) << err.str();
  // Results keep the names of their inputs inside the directory. The box's size (2000,1000) times
  // 0.5 gives (1000,500).
  EXPECT_EQ(propIn(file("out") / "a.json", "box", "Size"), "(1000,500)");
  EXPECT_EQ(propIn(file("out") / "b.json", "box", "Size"), "(1000,500)");
}

TEST_F(ShrinkCommandTest, InPlaceRewritesTheFileWithOneLineOfWhatChanged) {
  const fs::path f = fontsForm();
  app::ShrinkOptions o = byFactor({f}, "0.5");
  o.inPlace = true;
  EXPECT_EQ(shrink(o), 0) << err.str();
  // The whole text is compared, so a second line or a stray notice would fail here too.
  EXPECT_EQ(out.str(), f.string() + ": 4 of 4 objects changed, 1 font replaced; written in place\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(propIn(f, "box", "Size"), "(1000,500)");
  EXPECT_EQ(propIn(f, "box", "Position"), "(500,500)");
  EXPECT_EQ(propIn(f, "fixed", "Font.Typeface"), "Arial");
  // fontsForm sets this field's typeface but not its font size, so the expected 5 starts from the
  // size a field has by default.
  EXPECT_EQ(propIn(f, "fixed", "Font.Size"), "5");
}

TEST_F(ShrinkCommandTest, AResultOnStandardOutputIsSaidToGoThere) {
  app::ShrinkOptions o = byFactor({fontsForm()}, "0.5");
  o.output = "-";
  EXPECT_EQ(shrink(o), 0) << err.str();
  const std::string said = "1 font replaced; written to standard output\n";
  // This must stop the test: with a shorter text the subtraction below would wrap around and
  // substr would throw. Comparing just the end leaves room for whatever precedes the report on the
  // same stream.
  ASSERT_GE(out.str().size(), said.size());
  EXPECT_EQ(out.str().substr(out.str().size() - said.size()), said) << out.str();
}

TEST_F(ShrinkCommandTest, WithoutAnOutputNothingIsWritten) {
  const fs::path f = fontsForm();
  const std::string before = readAll(f);
  // Built by hand because byFactor sets a factor, and a factor together with a pair of sizes is
  // refused.
  app::ShrinkOptions o;
  o.files = {f};
  o.from = "800x600";
  o.to = "640x480";
  EXPECT_EQ(shrink(o), 0) << err.str();
  EXPECT_EQ(out.str(), f.string() + ": 4 of 4 objects changed, 1 font replaced; nothing written (give -o OUT or --in-place)\n");
  EXPECT_EQ(readAll(f), before);
}

TEST_F(ShrinkCommandTest, NoticesAreShownAndPrintedOnlyWhenAskedFor) {
  const fs::path f = fontsForm();
  // Factor 1 is the upper limit and still allowed. It leaves positions and sizes alone, so the one
  // object changed is the field whose font is replaced.
  app::ShrinkOptions o = byFactor({f}, "1");
  EXPECT_EQ(shrink(o), 0);
  EXPECT_EQ(out.str().find("Typeface Change"), std::string::npos) << out.str();
  // The same options serve again: the first run wrote nothing, so the second meets the same file
  // with its fixed font still in place.
  o.notices = true;
  EXPECT_EQ(shrink(o), 0);
  EXPECT_EQ(out.str(), f.string() + ": Typeface Change: Changing fixed font MS Sans Serif to Arial on object #Page2.box.fixed\n" +
                           f.string() + ": 1 of 4 objects changed, 1 font replaced; nothing written (give -o OUT or --in-place)\n");
}

// A file that cannot be read is named with what is wrong (and its line); the other files are
// still rescaled, and the exit status tells that one failed.
TEST_F(ShrinkCommandTest, AFileThatCannotBeReadIsNamedAndTheOthersGoOn) {
  const fs::path good = fontsForm();
  const fs::path broken = file("broken.json");
  // The stray word stands on the fourth line of the file, which is the 4 expected after the file's
  // name in the error.
  std::ofstream(broken) << "{\n  \"format\": 1,\n  \"kind\": \"form\",\n  oops\n}\n";
  const fs::path missing = file("missing.json");
  fs::create_directory(file("out"));
  // The two bad files come first, so the good one is reached after failures.
  app::ShrinkOptions o = byFactor({missing, broken, good}, "0.5");
  o.output = file("out");
  EXPECT_EQ(shrink(o), 1);
  EXPECT_NE(err.str().find("deskside shrink: " + missing.string() + ": cannot be read"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("deskside shrink: " + broken.string() + ":4: "), std::string::npos) << err.str();
  // Standard output carries the good file's line alone; the failures are told on the error stream.
  EXPECT_EQ(out.str(), good.string() + ": 4 of 4 objects changed, 1 font replaced; written to " +
                           (file("out") / "fonts.form.json").string() + "\n");
  EXPECT_FALSE(fs::exists(file("out") / "broken.json"));
}

TEST_F(ShrinkCommandTest, AResultNeverOverwritesAnotherResultOrAnUnreadInput) {
  fs::create_directories(file("x"));
  fs::create_directories(file("y"));
  // Both inputs are called f.json, so with one output directory both results aim at the same path,
  // x/f.json.
  const fs::path a = fontsForm("x/f.json");
  const fs::path b = fontsForm("y/f.json");
  const std::string bBefore = readAll(b);
  app::ShrinkOptions o = byFactor({a, b}, "0.5");
  o.output = file("x");
  // a's result goes over a itself, which is read already; b's would go over a's result.
  EXPECT_EQ(shrink(o), 1);
  EXPECT_NE(err.str().find(b.string() + ": its result would overwrite the result at"), std::string::npos) << err.str();
  // Halved once: a's result was written and then kept, while b was refused and its file left as it
  // was.
  EXPECT_EQ(propIn(a, "box", "Size"), "(1000,500)");
  EXPECT_EQ(readAll(b), bBefore);

  // With the order turned round, b's result would land on x/f.json while that file is still
  // waiting to be read as the second input. The refusal thus protects an input here, where above
  // it protected a result.
  o = byFactor({b, a}, "0.5");
  o.output = file("x");
  EXPECT_EQ(shrink(o), 1);
  EXPECT_NE(err.str().find(b.string() + ": its result would overwrite " + (file("x") / "f.json").string() + " before"),
            std::string::npos)
      << err.str();
}

// Files rescaled side by side give what they give one after another: the same lines in the
// order of the files, the same failures, the same files written.
TEST_F(ShrinkCommandTest, ManyFilesAtOnceGiveWhatOneAtATimeGives) {
  const fs::path broken = file("broken.json");
  std::ofstream(broken) << "{\n  oops\n}\n";
  // The bad files stand between good ones, so lines or errors put out in order of finishing could
  // differ from the one-job run.
  std::vector<fs::path> files = {fontsForm("a.json"), broken, fontsForm("b.json"), file("missing.json"),
                                 fontsForm("c.json")};
  std::string lines[2], errors[2];
  for (unsigned jobs : {1u, 4u}) {
    const fs::path into = file("out" + std::to_string(jobs));
    fs::create_directory(into);
    app::ShrinkOptions o = byFactor(files, "0.5");
    o.output = into;
    o.jobs = jobs;
    EXPECT_EQ(shrink(o), 1);
    const std::size_t at = jobs == 1 ? 0 : 1;
    lines[at] = out.str();
    errors[at] = err.str();
    // The two runs write to out1 and out4, so the directory's path is replaced by OUT before the
    // lines are compared. The loop ends because each replacement removes one occurrence.
    for (std::size_t p; (p = lines[at].find(into.string())) != std::string::npos;) lines[at].replace(p, into.string().size(), "OUT");
  }
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(errors[1], errors[0]);
  // One line for each of the three good files; broken.json and missing.json add none here.
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\n'), 3) << lines[0];
  for (const char* f : {"a.json", "b.json", "c.json"})
    EXPECT_EQ(readAll(file("out4") / f), readAll(file("out1") / f)) << f;
}

// A large form is looked at and compared across cores when it has the machine to itself, and
// on one thread beside other files: the counts are the same either way, and right.
TEST_F(ShrinkCommandTest, ALargeFormIsCountedTheSameOnOneThreadAndAcrossCores) {
  const WinId id = desk.openDocument("form", "Large");
  const int boxes = 4500, fixed = 700;
  for (int i = 0; i < boxes; ++i) {
    std::vector<std::pair<std::string, std::string>> props = {{"Position", "(" + std::to_string(100 + i) + ",200)"}};
    desk.addObject("Large", "Box", "b" + std::to_string(i), "", props);
    // The first 700 boxes get a field in a fixed font, which gives 700 fonts to replace.
    if (i < fixed) desk.addObject("Large", "Field", "f" + std::to_string(i), "b" + std::to_string(i), {{"Font.Typeface", "MS Sans Serif"}});
  }
  const fs::path a = file("large-a.json"), b = file("large-b.json");
  saveFormFile(desk, id, a);
  // Two equal files are needed for the second run to have something to work on side by side; with
  // one job they go one after the other.
  fs::copy_file(a, b);
  desk.close("Large");
  std::string lines[2];
  for (unsigned jobs : {1u, 2u}) {
    const fs::path into = file("out" + std::to_string(jobs));
    fs::create_directory(into);
    app::ShrinkOptions o = byFactor({a, b}, "0.5");
    o.output = into;
    o.jobs = jobs;  // two jobs leave each file's desktop one thread
    ASSERT_EQ(shrink(o), 0) << err.str();
    lines[jobs - 1] = out.str();
    for (std::size_t p; (p = lines[jobs - 1].find(into.string())) != std::string::npos;)
      lines[jobs - 1].replace(p, into.string().size(), "OUT");
  }
  EXPECT_EQ(lines[1], lines[0]);
  // 4500 boxes, 700 fields and 1 page make 5201 objects, all of which must count as changed.
  const std::string objects = std::to_string(boxes + fixed + 1);  // and the page
  EXPECT_NE(lines[0].find(": " + objects + " of " + objects +
                          " objects changed, " + std::to_string(fixed) + " fonts replaced"),
            std::string::npos)
      << lines[0];
}

TEST_F(ShrinkCommandTest, AnUnwritableOutputIsReportedAndLeavesNothingBehind) {
  const fs::path f = fontsForm();
  app::ShrinkOptions o = byFactor({f}, "0.5");
  // The parent directories do not exist and the command does not make them. The options themselves
  // are in order, so this is a failed file with status 1, not bad usage.
  o.output = file("no/such/dir/out.json");
  EXPECT_EQ(shrink(o), 1);
  EXPECT_NE(err.str().find("its result cannot be saved: "), std::string::npos) << err.str();
  // No summary line may appear, as it would claim a result that was not written.
  EXPECT_EQ(out.str(), "");
}

TEST_F(ShrinkCommandTest, LongWorkSaysWhatItIsDoing) {
  const fs::path f = fontsForm();
  app::ShrinkOptions o = byFactor({f}, "0.5");
  o.output = file("out.json");
  // The form has exactly four objects, so reaching the limit is enough to bring the progress
  // lines.
  o.progressObjects = 4;
  EXPECT_EQ(shrink(o), 0);
  // Progress goes to the error stream, which keeps it out of the report on standard output.
  EXPECT_EQ(err.str(), f.string() + ": rescaling 4 objects\n" + f.string() + ": writing " + file("out.json").string() + "\n");
}

// The command's file is what the developer gets from the tool on the desktop and then saving.
TEST_F(ShrinkCommandTest, TheSampleFormsComeOutAsTheToolMakesThemOnTheDesktop) {
  for (const char* sample : {"orders.form.json", "invoice.report.json"}) {
    SCOPED_TRACE(sample);
    const fs::path input = kSamples / sample;
    const fs::path byCommand = file(std::string("command-") + sample);
    const fs::path byHand = file(std::string("hand-") + sample);
    app::ShrinkOptions o;
    o.files = {input};
    o.from = "1024x768";
    o.to = "640x480";
    o.output = byCommand;
    ASSERT_EQ(shrink(o), 0) << err.str();

    // A fresh desktop for each sample, apart from the fixture's, so nothing left from the other
    // sample or from the command can affect the result.
    Desktop hand(DesktopOptions{});
    const WinId id = loadFormFile(hand, input);
    hand.openTool("SHRINKLE", makeShrinkle());
    // The choice has to name the same step as from and to above, and has to come before the button
    // is pressed. The rescaled form is then saved from its open window.
    hand.choose("SHRINKLE", "resolutionChoice", "1024x768 -> 640x480");
    hand.wait(500);
    hand.press("SHRINKLE", "Change Resolution");
    saveFormFile(hand, id, byHand);
    EXPECT_EQ(readAll(byCommand), readAll(byHand));
    // Without this the test would also pass if both ways left the form unchanged.
    EXPECT_NE(readAll(byCommand), readAll(input));
  }
}

}  // namespace
}  // namespace deskside
